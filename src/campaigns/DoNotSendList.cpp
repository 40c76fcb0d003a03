#include "campaigns/DoNotSendList.h"

#include "data/Database.h"

namespace tulipax {
namespace {

const QString lookup = QStringLiteral("SELECT tab_numeronaoenvio.Numero\n"
                                      "FROM tab_numeronaoenvio\n"
                                      "WHERE (((tab_numeronaoenvio.Numero)=:SNumero));");
const QString everyNumber = QStringLiteral("select Numero from tab_numeronaoenvio");

// Jet compares text ignoring case and trailing blanks; two numbers with equal keys may be
// equal to it, and numbers with different keys never are.
QString jetKey(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end).toCaseFolded();
}

} // namespace

DoNotSendList::DoNotSendList(Database& db)
    : m_db{&db}
    , m_version{db, QStringLiteral("PRAGMA data_version")} {}

DoNotSendList::~DoNotSendList() = default;

bool DoNotSendList::contains(const QString& chatId) {
    reloadIfChanged();
    if (!m_keys.contains(jetKey(chatId)))
        return false;
    return !m_db->select(lookup, {{QStringLiteral("SNumero"), chatId}}).isEmpty();
}

void DoNotSendList::reloadIfChanged() {
    const qint64 version = dataVersion();
    if (version == m_loadedVersion)
        return;
    const ResultSet rows = m_db->select(everyNumber);
    m_keys.clear();
    m_keys.reserve(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        m_keys.insert(jetKey(rows.text(row, QStringLiteral("Numero"))));
    m_loadedVersion = version;
}

qint64 DoNotSendList::dataVersion() {
    return m_version.integer();
}

} // namespace tulipax
