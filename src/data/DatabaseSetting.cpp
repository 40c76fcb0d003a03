/*
 * Reads and writes the BancoDeDados group of the INI file that chooses between the local database
 * file and a PostgreSQL server, and opens whichever was chosen. read refuses a file holding any
 * password key before it looks at the kind. A missing file or the kind local means the local file.
 * For a server, the stored keys become name=value items for ServerAddress::parse. write takes its
 * keys from the same kItems table, so reading and writing share one spelling and order. Opening a
 * server database also checks that the installer has prepared it.
 */
#include "data/DatabaseSetting.h"

#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tulipax {
namespace {

const QString kGroup = QStringLiteral("BancoDeDados");
const QString kKind = QStringLiteral("Tipo");
const QString kLocal = QStringLiteral("local");
const QString kServer = QStringLiteral("postgresql");

// The stored names of the server's items, in the order ServerAddress::parse reads them.
struct Item {
    const char* key;
    const char* parseName;
};
const Item kItems[] = {
    {"Servidor", "host"}, {"Porta", "port"},      {"Banco", "dbname"},
    {"Usuario", "user"},  {"ModoTLS", "sslmode"},
};

// Any spelling a hand-edited file might use for a password.
bool isPasswordKey(const QString& key) {
    const QString k = key.toLower();
    return k == QLatin1String("senha") || k.startsWith(QLatin1String("pass")) ||
           k == QLatin1String("pwd");
}

[[noreturn]] void refuse(const QString& file, const QString& why) {
    throw DatabaseError(QStringLiteral("A configuração do banco de dados em %1 não pôde ser "
                                       "usada: %2")
                            .arg(QDir::toNativeSeparators(file), why));
}

// Empty values are left out rather than passed as empty items, so parse sees only what is set and
// reports what is missing through error. For example, Servidor=db1 and Banco=tulipax become
// host=db1 and dbname=tulipax.
ServerAddress serverOf(QSettings& ini, const QString& file) {
    QStringList items;
    for (const Item& item : kItems) {
        const QString value = ini.value(QString::fromLatin1(item.key)).toString().trimmed();
        if (!value.isEmpty())
            items << QString::fromLatin1(item.parseName) + QLatin1Char('=') + value;
    }
    QString error;
    const std::optional<ServerAddress> server = ServerAddress::parse(items, &error);
    if (!server)
        refuse(file, error);
    return *server;
}

// A database that exists but was never prepared would fail every action with a missing table.
void checkPrepared(Database& db, const ServerAddress& server) {
    // A prepared database is recognised by tab_chatbot in the current schema only; the count comes
    // from column N of the first row.
    const ResultSet found =
        db.select(QStringLiteral("select count(*) AS N from information_schema.tables where "
                                 "table_schema = current_schema() and table_name = 'tab_chatbot'"));
    if (found.integer(0, QStringLiteral("N")) == 0)
        throw DatabaseError(
            QStringLiteral("O banco de dados %1 ainda não foi preparado para o programa. Execute "
                           "uma vez \"tulipax-install --postgres host=%2 dbname=%3\".")
                .arg(server.describe(), server.host, server.database));
}

} // namespace

std::unique_ptr<Database> DatabaseSetting::open(const QString& localFile) const {
    if (!server)
        return Database::open(localFile);
    // A server database is checked right after it opens, so an unprepared one throws here rather
    // than on its first action; the unique_ptr then closes it.
    std::unique_ptr<Database> db = Database::open(*server);
    checkPrepared(*db, *server);
    return db;
}

QString DatabaseSetting::fileIn(const QString& dataRoot) {
    return QDir{dataRoot}.filePath(QStringLiteral("BDLOCAL/Conexao.ini"));
}

DatabaseSetting DatabaseSetting::read(const QString& file) {
    if (!QFileInfo::exists(file))
        return {};
    QSettings ini{file, QSettings::IniFormat};
    if (ini.status() != QSettings::NoError)
        refuse(file, QStringLiteral("o arquivo não pôde ser lido."));
    ini.beginGroup(kGroup);
    // Every key of the group is checked before the kind is read, so even a local setting with a
    // password line is refused.
    for (const QString& key : ini.childKeys()) {
        if (isPasswordKey(key))
            refuse(file, QStringLiteral("ele contém uma senha, e a senha nunca fica nos arquivos "
                                        "do programa. Apague a linha \"%1\" e guarde a senha no "
                                        "arquivo de senhas do PostgreSQL (~/.pgpass, com "
                                        "permissão 0600).")
                             .arg(key));
    }
    // A missing Tipo means local. The value is trimmed and lower-cased, so " PostgreSQL " is
    // accepted as the server kind.
    const QString kind = ini.value(kKind, kLocal).toString().trimmed().toLower();
    if (kind == kLocal)
        return {};
    if (kind != kServer)
        refuse(file, QStringLiteral("o tipo \"%1\" não existe (use \"%2\" ou \"%3\").")
                         .arg(kind, kLocal, kServer));
    return DatabaseSetting{serverOf(ini, file)};
}

// QSettings writes through a new file that takes the old one's place, so a crash never leaves
// half of each.
void DatabaseSetting::write(const QString& file) const {
    // Makes the folder first, so a data root without BDLOCAL can still take the file.
    QDir{}.mkpath(QFileInfo(file).absolutePath());
    QSettings ini{file, QSettings::IniFormat};
    // clear removes every key already in the file, other groups included, so any key not written
    // below is gone afterwards.
    ini.clear();
    ini.beginGroup(kGroup);
    ini.setValue(kKind, server ? kServer : kLocal);
    if (server) {
        const QString values[] = {server->host, QString::number(server->port), server->database,
                                  server->user, server->tlsMode};
        for (std::size_t i = 0; i < std::size(kItems); ++i)
            ini.setValue(QString::fromLatin1(kItems[i].key), values[i]);
    }
    ini.endGroup();
    // sync writes now, so a failure shows up in status() and is thrown here instead of passing
    // unseen when ini is destroyed.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw DatabaseError(
            QStringLiteral("Não foi possível gravar a configuração do banco de dados em %1.")
                .arg(QDir::toNativeSeparators(file)));
}

} // namespace tulipax
