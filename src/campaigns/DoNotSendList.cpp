#include "campaigns/DoNotSendList.h"

#include "data/Database.h"

#include <QFile>
#include <QSqlError>

#include <sys/stat.h>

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
    , m_version{m_db->connection()}
    , m_log{QFile::encodeName(m_db->fileName()) + "-wal"} {
    m_version.setForwardOnly(true);
    if (!m_version.prepare(QStringLiteral("PRAGMA data_version")))
        throw DatabaseError(m_version.lastError().text());
}

DoNotSendList::~DoNotSendList() {
    m_version = QSqlQuery{};
}

bool DoNotSendList::contains(const QString& chatId) {
    reloadIfChanged();
    if (!m_keys.contains(jetKey(chatId)))
        return false;
    return !m_db->select(lookup, {{QStringLiteral("SNumero"), chatId}}).isEmpty();
}

// The stamp is taken before the version is read: a change that lands in between moves the
// stamp again, and the next lookup looks once more.
void DoNotSendList::reloadIfChanged() {
    const FileStamp now = stamp();
    if (now == m_stamp && m_loadedVersion >= 0)
        return;
    m_stamp = now;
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

DoNotSendList::FileStamp DoNotSendList::stamp() const {
    FileStamp result;
    struct stat info {};
    if (::stat(m_log.constData(), &info) == 0) {
        result.size = info.st_size;
        result.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    return result;
}

qint64 DoNotSendList::dataVersion() {
    if (!m_version.exec() || !m_version.next())
        throw DatabaseError(m_version.lastError().text());
    const qint64 version = m_version.value(0).toLongLong();
    // An open statement would hold its read snapshot and keep later reads in the past.
    m_version.finish();
    return version;
}

} // namespace tulipax
