#include "data/Database.h"

#include "data/DatabaseMessages.h"
#include "data/JetDate.h"
#include "data/JetDialect.h"
#include "data/JetFunctions.h"
#include "data/JetLexer.h"
#include "data/TableCatalogue.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace tulipax {
namespace {

// A writer holds the file for a moment only; this is how long a reader waits for it.
constexpr int busyTimeoutMs = 5000;

QString newConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tulipax-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

// mode=rw: SQLite opens the file only if it exists, so the program never creates it.
QString uriFor(const QString& file) {
    const QByteArray path = QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/");
    return QStringLiteral("file:") + QString::fromLatin1(path) + QStringLiteral("?mode=rw");
}

int sqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code : SQLITE_ERROR;
}

DatabaseError statementError(const QSqlError& error) {
    const int code = sqliteCode(error);
    return DatabaseError(DatabaseMessages::statementFailure(code, error.databaseText()),
                         DatabaseMessages::faultOf(code));
}

sqlite3* rawHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

sqlite3_stmt* statementHandle(const QSqlQuery& query) {
    const QVariant h = query.result()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

enum class ColumnKind { Plain, Date, Flag };

ColumnKind kindOfDeclaredType(const char* declared) {
    const QString type = QString::fromUtf8(declared ? declared : "").toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return ColumnKind::Date;
    if (type == QLatin1String("BIT") || type == QLatin1String("YESNO") ||
        type.startsWith(QLatin1String("BOOL")))
        return ColumnKind::Flag;
    return ColumnKind::Plain;
}

QVariant shownValue(const QVariant& raw, ColumnKind kind) {
    if (raw.isNull() || kind == ColumnKind::Plain)
        return raw;
    if (kind == ColumnKind::Flag)
        return raw.toBool();
    const auto moment = JetDate::parse(raw.toString());
    return moment ? QVariant(*moment) : raw;
}

// Dates handed in as values take the stored form, so they compare and sort as moments.
QVariant boundValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QDateTime)
        return JetDate::toStored(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return JetDate::toStored(value.toDate().startOfDay());
    return value;
}

PGconn* serverHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    // The driver registers the handle under the library's own struct name.
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

// The server hands dates back as QDate or QDateTime; rows show both as moments.
QVariant shownServerValue(const QVariant& raw) {
    if (!raw.isNull() && raw.typeId() == QMetaType::QDate)
        return QDateTime(raw.toDate().startOfDay());
    return raw;
}

void addSpellings(QHash<QString, QString>& spellings, const QString& name) {
    if (!name.isEmpty() && !spellings.contains(name.toLower()))
        spellings.insert(name.toLower(), name);
}

// The columns of the program's tables as their definitions spell them.
const QHash<QString, QString>& catalogueSpellings() {
    static const QHash<QString, QString> spellings = [] {
        QHash<QString, QString> names;
        QList<TableDefinition> tables = TableCatalogue::installedTables();
        tables << TableCatalogue::configsGeral() << TableCatalogue::habilitasaida()
               << TableCatalogue::habilitarecursos() << TableCatalogue::envioestavel()
               << TableCatalogue::modelomsgs() << TableCatalogue::avaliacaoChatbot()
               << TableCatalogue::lease();
        for (const TableDefinition& table : tables) {
            for (const QString& line : table.lines) {
                const QString trimmed = line.trimmed();
                if (trimmed.startsWith(QLatin1Char('[')))
                    addSpellings(names, trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1));
            }
        }
        return names;
    }();
    return spellings;
}

// The server folds names to lower case; rows name their fields as the statement (an alias, a
// column it names) or the table's definition spells them, as they do on the local file.
QStringList fieldsAsWritten(const QSqlRecord& record, const QString& jetSql) {
    QHash<QString, QString> spellings;
    for (const JetToken& t : lexJet(jetSql)) {
        if (t.kind == JetToken::Kind::Word)
            addSpellings(spellings, t.text);
        else if (t.kind == JetToken::Kind::Bracketed && t.text.endsWith(QLatin1Char(']')))
            addSpellings(spellings, t.text.mid(1, t.text.size() - 2));
    }
    QStringList fields;
    for (int i = 0; i < record.count(); ++i) {
        const QString folded = record.fieldName(i);
        fields << spellings.value(folded, catalogueSpellings().value(folded, folded));
    }
    return fields;
}

bool isSchemaChange(const QString& sql) {
    const QString head = sql.trimmed().left(12).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER"));
}

} // namespace

DatabaseError::DatabaseError(const QString& message, DatabaseFault fault)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_fault(fault) {}

QString DatabaseError::message() const {
    return m_message;
}

DatabaseFault DatabaseError::fault() const {
    return m_fault;
}

struct Database::Private {
    QString file;
    QString name;
    QSqlDatabase db;
    std::optional<ServerAddress> server;
    // Nested transaction() calls join the outermost one.
    int transactionDepth{};
    // A statement found the server gone; the next one outside a transaction reconnects.
    mutable bool lost{};
    // The channels this connection listens on: a new connection must ask for them again.
    QStringList channels;

    ~Private() {
        close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    void close() {
        if (!db.isOpen())
            return;
        if (!server)
            checkpoint();
        db.close();
    }

    JetDialect::Target target() const {
        return server ? JetDialect::Target::Server : JetDialect::Target::LocalFile;
    }

    // Dates in statements and values are read day-first, as the local file reads them.
    void startServerSession() const {
        QSqlQuery query(db);
        for (const char* setting :
             {"SET DateStyle = 'ISO, DMY'", "SET client_min_messages = warning"}) {
            if (!query.exec(QString::fromLatin1(setting)))
                throw serverError(query.lastError());
        }
    }

    // Every error the server sends has a SQLSTATE; one without it comes from the client
    // library, which has lost the connection. Classes 08 and 57P say the same from the server.
    DatabaseError serverError(const QSqlError& error) const {
        const QString state = error.nativeErrorCode();
        if (connectionLost() || state.isEmpty() || state.startsWith(QLatin1String("08")) ||
            state.startsWith(QLatin1String("57P"))) {
            lost = true;
            return DatabaseError(DatabaseMessages::serverLost(file, error.databaseText()),
                                 DatabaseFault::ConnectionLost);
        }
        return DatabaseError(DatabaseMessages::serverStatementFailure(state, error.databaseText()),
                             DatabaseMessages::serverFaultOf(state));
    }

    // The server prepares only statements with values; the others (a CREATE, a BEGIN) run as
    // written.
    void runOnServer(QSqlQuery& query, const QString& sql, const QString& jetSql,
                     const SqlParams& params) const {
        const QStringList names = JetDialect::parameterNames(jetSql);
        if (names.isEmpty()) {
            if (!query.exec(sql))
                throw serverError(query.lastError());
            return;
        }
        if (!query.prepare(sql))
            throw serverError(query.lastError());
        for (const QString& name : names)
            query.bindValue(QLatin1Char(':') + name, boundValue(parameter(params, name)));
        if (!query.exec())
            throw serverError(query.lastError());
    }

    // TRUNCATE also empties the log file, so nothing is left beside the database file. A
    // reader on another connection can hold part of the log back; that connection's own close
    // finishes the job, and nothing is lost meanwhile: the log stays valid.
    void checkpoint() const {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
            qWarning("Falha ao gravar o registro de alterações em %s: %s", qUtf8Printable(file),
                     qUtf8Printable(query.lastError().databaseText()));
        else if (query.value(0).toInt() != 0)
            qWarning("Registro de alterações de %s ainda em uso por outra conexão",
                     qUtf8Printable(file));
    }

    void checkOpen() const {
        // A server connection whose reopening failed is tried again by the next statement.
        if (!db.isOpen() && !(server && lost))
            throw DatabaseError(DatabaseMessages::closedConnection(file));
    }

    bool connectionLost() const {
        const PGconn* conn = serverHandle(db);
        return lost || !conn || PQstatus(conn) == CONNECTION_BAD;
    }

    // A server that went away and came back is reached again by the next statement, but never
    // inside a transaction: the statements before the loss died with it, and the ones after
    // it must not be kept without them. The transaction's owner rolls back first.
    void reconnectIfLost() {
        if (!connectionLost())
            return;
        if (transactionDepth > 0)
            throw DatabaseError(DatabaseMessages::serverLost(
                                    file, QStringLiteral("a transação em andamento foi perdida")),
                                DatabaseFault::ConnectionLost);
        qWarning("Reconectando ao banco de dados %s", qUtf8Printable(file));
        db.close();
        if (!db.open())
            throw DatabaseError(
                DatabaseMessages::serverOpenFailure(file, db.lastError().databaseText()),
                DatabaseFault::ConnectionLost);
        lost = false;
        startServerSession();
        // The driver may still hold the lost connection's subscriptions and its watch on the
        // old socket: they are dropped on the new connection first, then asked for again.
        for (const QString& channel : std::as_const(channels))
            db.driver()->unsubscribeFromNotification(channel);
        for (const QString& channel : std::as_const(channels))
            if (!db.driver()->subscribeToNotification(channel))
                qWarning("Não foi possível voltar a acompanhar %s: %s", qUtf8Printable(channel),
                         qUtf8Printable(db.driver()->lastError().text()));
    }

    void runPlain(const char* sql) {
        QSqlQuery query(db);
        checkOpen();
        if (server)
            reconnectIfLost();
        if (!query.exec(QString::fromLatin1(sql)))
            throw server ? serverError(query.lastError()) : statementError(query.lastError());
    }

    // Ends a transaction that failed. On a lost connection there is nothing left to roll back:
    // the server has already dropped it.
    void rollBack() {
        QSqlQuery query(db);
        if (server && connectionLost())
            return;
        if (!query.exec(QStringLiteral("ROLLBACK")))
            qWarning("Falha ao desfazer a transação em %s: %s", qUtf8Printable(file),
                     qUtf8Printable(query.lastError().databaseText()));
    }

    [[noreturn]] void failOpen(const QSqlError& error) const {
        const int code = sqliteCode(error);
        throw DatabaseError(DatabaseMessages::openFailure(code, file, error.databaseText()),
                            DatabaseMessages::faultOf(code));
    }

    void run(QSqlQuery& query, const QString& sql, const QString& jetSql, const SqlParams& params) {
        checkOpen();
        if (server) {
            reconnectIfLost();
            return runOnServer(query, sql, jetSql, params);
        }
        if (!query.prepare(sql))
            throw statementError(query.lastError());
        for (const QString& name : JetDialect::parameterNames(jetSql))
            query.bindValue(QLatin1Char(':') + name, boundValue(parameter(params, name)));
        if (!query.exec())
            throw statementError(query.lastError());
    }

    static QVariant parameter(const SqlParams& params, const QString& name) {
        if (const auto exact = params.constFind(name); exact != params.cend())
            return *exact;
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0)
                return *it;
        }
        throw DatabaseError(DatabaseMessages::missingParameter(name));
    }

    void checkUsable() const {
        if (sqlite3* raw = rawHandle(db); !raw || !registerJetFunctions(raw))
            throw DatabaseError(
                DatabaseMessages::openFailure(SQLITE_ERROR, file, QStringLiteral("driver SQLite")));
        else if (sqlite3_db_readonly(raw, "main") == 1)
            throw DatabaseError(DatabaseMessages::openFailure(SQLITE_READONLY, file, {}));
        QSqlQuery query(db);
        // With WAL, NORMAL syncing keeps the file consistent and spares a flush per statement.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                   "SELECT count(*) FROM sqlite_master"}) {
            if (!query.exec(QString::fromLatin1(pragma)))
                failOpen(query.lastError());
        }
    }

    // Every date/time column converts what is written to it into the stored form. The
    // trigger compares in binary: its own column collation calls both forms equal.
    void ensureDateTriggers() const {
        QSqlQuery query(db);
        query.exec(QStringLiteral(
            "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_'"));
        QList<std::pair<QString, QString>> columns;
        while (query.next()) {
            const QByteArray type = query.value(2).toString().toUtf8();
            if (kindOfDeclaredType(type.constData()) == ColumnKind::Date)
                columns.append({query.value(0).toString(), query.value(1).toString()});
        }
        for (const auto& [table, column] : columns)
            addDateTriggers(table, column);
    }

    void addDateTriggers(const QString& table, const QString& column) const {
        const QString t = quotedName(table);
        const QString c = quotedName(column);
        const QString base = QStringLiteral("tulipax_date_") + table + QLatin1Char('_') + column;
        const QString body =
            QStringLiteral(" WHEN NEW.%2 COLLATE BINARY IS NOT jet_date_store(NEW.%2) BEGIN "
                           "UPDATE %1 SET %2 = jet_date_store(NEW.%2) "
                           "WHERE rowid = NEW.rowid; END")
                .arg(t, c);
        QSqlQuery query(db);
        const QString insert = QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2")
                                   .arg(quotedName(base + QStringLiteral("_ins")), t);
        const QString update =
            QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3")
                .arg(quotedName(base + QStringLiteral("_upd")), c, t);
        for (const QString& head : {insert, update}) {
            if (!query.exec(head + body))
                throw statementError(query.lastError());
        }
    }
};

Database::Database(std::unique_ptr<Private> p)
    : d(std::move(p)) {}

Database::~Database() = default;

std::unique_ptr<Database> Database::open(const QString& file) {
    const QFileInfo info(file);
    if (!info.absoluteDir().exists())
        throw DatabaseError(DatabaseMessages::missingFolder(file));
    if (!info.exists())
        throw DatabaseError(DatabaseMessages::missingFile(file));
    if (!info.isReadable())
        throw DatabaseError(DatabaseMessages::unreadable(file));
    auto p = std::make_unique<Private>();
    p->file = info.absoluteFilePath();
    p->name = newConnectionName();
    p->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), p->name);
    p->db.setDatabaseName(uriFor(file));
    p->db.setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!p->db.open())
        p->failOpen(p->db.lastError());
    p->checkUsable();
    p->ensureDateTriggers();
    return std::unique_ptr<Database>(new Database(std::move(p)));
}

std::unique_ptr<Database> Database::open(const ServerAddress& server) {
    auto p = std::make_unique<Private>();
    p->server = server;
    p->file = server.describe();
    p->name = newConnectionName();
    p->db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), p->name);
    if (!p->db.isValid())
        throw DatabaseError(DatabaseMessages::serverDriverMissing());
    p->db.setHostName(server.host);
    p->db.setPort(server.port);
    p->db.setDatabaseName(server.database);
    p->db.setUserName(server.user);
    p->db.setConnectOptions(QStringLiteral("sslmode=%1;connect_timeout=10;application_name=tulipax")
                                .arg(server.tlsMode));
    if (!p->db.open())
        throw DatabaseError(
            DatabaseMessages::serverOpenFailure(p->file, p->db.lastError().databaseText()));
    p->startServerSession();
    return std::unique_ptr<Database>(new Database(std::move(p)));
}

ResultSet Database::select(const QString& jetSql, const SqlParams& params) {
    QSqlQuery query(d->db);
    query.setForwardOnly(true);
    d->run(query, toNative(jetSql), jetSql, params);
    QVector<ColumnKind> kinds;
    QStringList fields;
    const QSqlRecord record = query.record();
    sqlite3_stmt* stmt = d->server ? nullptr : statementHandle(query);
    const QStringList serverFields = d->server ? fieldsAsWritten(record, jetSql) : QStringList();
    for (int i = 0; i < record.count(); ++i) {
        fields.append(d->server ? serverFields.at(i) : record.fieldName(i));
        kinds.append(stmt ? kindOfDeclaredType(sqlite3_column_decltype(stmt, i))
                          : ColumnKind::Plain);
    }
    QVector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.append(d->server ? shownServerValue(query.value(i))
                                 : shownValue(query.value(i), kinds[i]));
        rows.append(row);
    }
    if (query.lastError().isValid())
        throw d->server ? d->serverError(query.lastError()) : statementError(query.lastError());
    return ResultSet(fields, rows);
}

void Database::execute(const QString& jetSql, const SqlParams& params) {
    executeCounted(jetSql, params);
}

qint64 Database::executeCounted(const QString& jetSql, const SqlParams& params) {
    QSqlQuery query(d->db);
    const QString sql = toNative(jetSql);
    d->run(query, sql, jetSql, params);
    const qint64 changed = query.numRowsAffected();
    if (!d->server && isSchemaChange(sql))
        d->ensureDateTriggers();
    return changed;
}

bool Database::isShared() const {
    return d->server.has_value();
}

bool Database::listen(const QString& channel) {
    d->checkOpen();
    if (!d->server)
        return false;
    if (!d->db.driver()->subscribeToNotification(channel))
        throw d->serverError(d->db.driver()->lastError());
    if (!d->channels.contains(channel))
        d->channels << channel;
    return true;
}

// pg_notify takes the channel as a value, so its name needs no quoting.
void Database::notify(const QString& channel, const QString& payload) {
    d->checkOpen();
    if (!d->server)
        return;
    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("SELECT pg_notify(?, ?)"));
    query.addBindValue(channel);
    query.addBindValue(payload);
    if (!query.exec())
        throw d->serverError(query.lastError());
}

qint64 Database::lastInsertId() {
    const ResultSet id = select(d->server ? QStringLiteral("select lastval() AS Id")
                                          : QStringLiteral("select last_insert_rowid() AS Id"));
    return id.integer(0, QStringLiteral("Id"));
}

void Database::transaction(const std::function<void()>& work) {
    if (d->transactionDepth > 0) {
        work();
        return;
    }
    // Immediate on the local file: a transaction that reads before it writes waits for a
    // writer on another connection at its start instead of failing half-way.
    d->runPlain(d->server ? "BEGIN" : "BEGIN IMMEDIATE");
    ++d->transactionDepth;
    try {
        work();
        d->runPlain("COMMIT");
    } catch (...) {
        d->rollBack();
        d->transactionDepth = 0;
        throw;
    }
    d->transactionDepth = 0;
}

void Database::close() {
    d->lost = false; // closed on purpose: never reopened behind the owner's back
    d->close();
}

bool Database::isOpen() const {
    return d->db.isOpen();
}

std::unique_ptr<Database> Database::openForCurrentThread() const {
    return d->server ? open(*d->server) : open(d->file);
}

QString Database::fileName() const {
    return d->file;
}

QSqlDatabase Database::connection() const {
    return d->db;
}

QString Database::toNative(const QString& jetSql) const {
    return JetDialect::translate(jetSql, d->target());
}

QString Database::translate(const QString& jetSql) {
    return JetDialect::translate(jetSql);
}

bool Database::isServer() const {
    return d->server.has_value();
}

DatabaseError Database::errorOf(const QSqlError& error) const {
    return d->server ? d->serverError(error) : statementError(error);
}

void Database::reconnectIfLost() {
    d->checkOpen();
    if (d->server)
        d->reconnectIfLost();
}

void Database::beginTransaction() {
    d->runPlain(d->server ? "BEGIN" : "BEGIN IMMEDIATE");
    ++d->transactionDepth;
}

void Database::commitTransaction() {
    try {
        d->runPlain("COMMIT");
    } catch (...) {
        rollBackTransaction();
        throw;
    }
    d->transactionDepth = 0;
}

void Database::rollBackTransaction() {
    if (d->transactionDepth == 0)
        return;
    d->rollBack();
    d->transactionDepth = 0;
}

QString jetLiteral(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

} // namespace tulipax
