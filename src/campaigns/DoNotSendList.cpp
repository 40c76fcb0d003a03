#include "campaigns/DoNotSendList.h"

#include "data/Database.h"
#include "data/PreparedStatement.h"

#include <QSqlDriver>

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

bool onServer(const Database& db) {
    return db.connection().driverName() == QLatin1String("QPSQL");
}

} // namespace

class DoNotSendList::Version {
public:
    virtual ~Version() = default;
    // Empty when nothing tells: the list is read again.
    virtual std::optional<qint64> current() = 0;
};

namespace {

// A pragma step on the worker's connection, prepared once.
class FileVersion final : public DoNotSendList::Version {
public:
    explicit FileVersion(Database& db)
        : m_version{db, QStringLiteral("PRAGMA data_version")} {}
    std::optional<qint64> current() override { return m_version.integer(); }

private:
    PreparedStatement m_version;
};

// One small read per lookup, which sees every change committed before it began.
class ServerVersion final : public DoNotSendList::Version {
public:
    explicit ServerVersion(Database& db)
        : m_db{db}
        , m_watched{!db.select(QStringLiteral("select tgname from pg_trigger where tgname = "
                                              "'tab_numeronaoenvio_versao' and tgrelid = "
                                              "to_regclass('tab_numeronaoenvio')"))
                         .isEmpty()} {
        if (!m_watched)
            qWarning("Lista de não envio: %s não avisa das mudanças da lista; ela será lida a "
                     "cada destinatário",
                     qUtf8Printable(db.fileName()));
    }
    std::optional<qint64> current() override {
        if (!m_watched)
            return std::nullopt;
        // No row until the table first changes.
        const ResultSet row = m_db.select(
            QStringLiteral("select Versao from tab_versao where Tabela = 'tab_numeronaoenvio'"));
        return row.isEmpty() ? 0 : row.integer(0, QStringLiteral("Versao"));
    }

private:
    Database& m_db;
    bool m_watched;
};

} // namespace

DoNotSendList::DoNotSendList(Database& db)
    : m_db{&db} {
    if (onServer(db))
        m_version = std::make_unique<ServerVersion>(db);
    else
        m_version = std::make_unique<FileVersion>(db);
}

DoNotSendList::~DoNotSendList() = default;

bool DoNotSendList::contains(const QString& chatId) {
    reloadIfChanged();
    if (!m_keys.contains(jetKey(chatId)))
        return false;
    return !m_db->select(lookup, {{QStringLiteral("SNumero"), chatId}}).isEmpty();
}

void DoNotSendList::reloadIfChanged() {
    const std::optional<qint64> version = m_version->current();
    if (version && version == m_loadedVersion)
        return;
    const ResultSet rows = m_db->select(everyNumber);
    m_keys.clear();
    m_keys.reserve(rows.count());
    for (int row = 0; row < rows.count(); ++row)
        m_keys.insert(jetKey(rows.text(row, QStringLiteral("Numero"))));
    m_loadedVersion = version;
}

} // namespace tulipax
