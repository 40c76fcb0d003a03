/*
 * Prepares a Jet statement once and runs it many times, either as a SQLite statement on the raw
 * handle taken from the Qt driver or, on a server, as a QSqlQuery held by ServerStatement. The
 * constructor chooses the path, and a null m_db marks the server one for every later call. Bind
 * calls write straight into the SQLite statement, or into ServerStatement's value list, which exec
 * binds by name before each run. ImmediateTransaction branches the same way: on the local file
 * BEGIN IMMEDIATE and COMMIT, prepared or compiled each time, and on a server the Database's own
 * transaction calls, with the destructor rolling back whatever was not committed.
 */
#include "data/PreparedStatement.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"
#include "data/JetDialect.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace tulipax {
namespace {

// Builds the exception from the connection's latest error code and message; the code also decides
// the fault kind.
DatabaseError failure(sqlite3* db) {
    const int code = sqlite3_errcode(db);
    return DatabaseError(
        DatabaseMessages::statementFailure(code, QString::fromUtf8(sqlite3_errmsg(db))),
        DatabaseMessages::faultOf(code));
}

sqlite3* handleOf(Database& db) {
    if (!db.isOpen())
        throw DatabaseError(DatabaseMessages::closedConnection(db.fileName()));
    const QVariant handle = db.connection().driver()->handle();
    // The driver hands its handle as a QVariant; the type name is checked before the cast, so a
    // closed connection and a handle that is not SQLite's both end in the same closedConnection
    // error.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(DatabaseMessages::closedConnection(db.fileName()));
    return *static_cast<sqlite3* const*>(handle.constData());
}

void runPlain(sqlite3* db, const char* sql) {
    // Compiles the statement on every call; the prepared path is for statements run many times.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(db);
}

// Which server session the connection is in now: a reconnection starts a new one, where the
// statements prepared on the old one do not exist.
std::pair<const void*, int> sessionOf(const QSqlDatabase& connection) {
    // Any handle other than PostgreSQL's gives {nullptr, 0}, which is equal on every call, so exec
    // never prepares again for it. A new connection object or a new backend process changes the
    // pair.
    const QVariant h = connection.driver()->handle();
    if (!h.isValid() ||
        (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return {nullptr, 0};
    PGconn* conn = *static_cast<PGconn* const*>(h.constData());
    return {conn, conn ? PQbackendPID(conn) : 0};
}

} // namespace

// The values wait here until the run binds them by name, as the translated statement names
// them; positions count the names in their order of first appearance, as on the local file.
struct PreparedStatement::ServerStatement {
    Database& db;
    QString sql;
    QStringList names;
    QVariantList values;
    QSqlQuery query;
    std::pair<const void*, int> session{};

    // values starts with one empty QVariant per name, filled in by bind.
    ServerStatement(Database& database, const QString& jetSql)
        : db(database)
        , sql(database.toNative(jetSql))
        , names(JetDialect::parameterNames(jetSql))
        , values(names.size()) {
        prepare();
    }

    void prepare() {
        // Reconnects first, so the prepare and the session recorded after it belong to the live
        // connection.
        db.reconnectIfLost();
        query = QSqlQuery(db.connection());
        if (!query.prepare(sql))
            throw db.errorOf(query.lastError());
        session = sessionOf(db.connection());
    }

    void bind(int index, const QVariant& value) {
        if (index < 0 || index >= values.size())
            throw DatabaseError(
                QStringLiteral("Parâmetro %1 inexistente em: %2").arg(index).arg(sql));
        values[index] = value;
    }

    void exec() {
        db.reconnectIfLost();
        // A changed session means the prepared query is gone; it is prepared again, and the values
        // kept in the list are bound to the new one below.
        if (sessionOf(db.connection()) != session)
            prepare();
        for (int i = 0; i < names.size(); ++i)
            query.bindValue(QLatin1Char(':') + names[i], values[i]);
        if (!query.exec())
            throw db.errorOf(query.lastError());
    }
};

PreparedStatement::PreparedStatement(Database& db, const QString& jetSql)
    : m_db{db.isServer() ? nullptr : handleOf(db)} {
    if (!m_db) {
        m_server = std::make_unique<ServerStatement>(db, jetSql);
        return;
    }
    // The local path translates the statement itself and prepares it with sqlite3 directly,
    // bypassing QSqlQuery.
    const QString sql = Database::translate(jetSql);
    // The length is in bytes: characters times two for UTF-16. PERSISTENT tells SQLite the
    // statement will be kept and reused.
    if (sqlite3_prepare16_v3(m_db, sql.utf16(), static_cast<int>(sql.size() * sizeof(char16_t)),
                             SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
        fail();
}

PreparedStatement::~PreparedStatement() {
    // On a server m_statement stays null, and finalizing a null statement does nothing in SQLite.
    sqlite3_finalize(m_statement);
}

void PreparedStatement::bindText(int index, const QString& text) {
    if (m_server)
        return m_server->bind(index, text.isNull() ? QStringLiteral("") : text);
    // The text is copied: the caller's string may be gone by the time the statement runs.
    const void* data = text.isNull() ? static_cast<const void*>(u"") : text.utf16();
    // SQLite counts parameters from 1, the callers from 0.
    if (sqlite3_bind_text16(m_statement, index + 1, data,
                            static_cast<int>(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

void PreparedStatement::bindInteger(int index, qint64 value) {
    if (m_server)
        return m_server->bind(index, value);
    if (sqlite3_bind_int64(m_statement, index + 1, value) != SQLITE_OK)
        fail();
}

int PreparedStatement::run() {
    if (m_server) {
        m_server->exec();
        return m_server->query.numRowsAffected();
    }
    const int stepped = sqlite3_step(m_statement);
    // Reset right after the step so the statement can run again; its bindings stay in place for
    // the next run.
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail();
    // The rows changed by the latest finished statement on this connection.
    return sqlite3_changes(m_db);
}

int PreparedStatement::run(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        // The server's yes/no columns take no integers.
        if (m_server && value.typeId() == QMetaType::Bool) {
            m_server->bind(i, value.toBool());
            continue;
        }
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            bindInteger(i, value.toLongLong());
            break;
        default:
            // Every other type, dates and doubles included, is bound as its text: QVariant(3.5)
            // goes in as "3.5".
            bindText(i, value.toString());
        }
    }
    return run();
}

qint64 PreparedStatement::integer() {
    if (m_server) {
        m_server->exec();
        // The first column of the first row, or 0 when there is none; finish releases the result
        // so the query can run again.
        const qint64 value = m_server->query.next() ? m_server->query.value(0).toLongLong() : 0;
        m_server->query.finish();
        return value;
    }
    const int stepped = sqlite3_step(m_statement);
    const qint64 value = stepped == SQLITE_ROW ? sqlite3_column_int64(m_statement, 0) : 0;
    // Reset at once: an open statement would hold its read snapshot and keep later reads in
    // the past.
    sqlite3_reset(m_statement);
    // The error check comes after the reset, so a failed step does not leave the statement open.
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail();
    return value;
}

qint64 PreparedStatement::lastInsertId() const {
    if (m_server)
        return m_server->db.lastInsertId();
    // This is per connection, so an insert by another statement on the same file changes it too.
    return sqlite3_last_insert_rowid(m_db);
}

void PreparedStatement::fail() const {
    throw failure(m_db);
}

TransactionStatements::TransactionStatements(Database& db)
    : m_database{db}
    , m_db{db.isServer() ? nullptr : handleOf(db)} {
    if (!m_db)
        return;
    // Both go through PreparedStatement, so they are translated and prepared like any other
    // statement.
    m_begin.emplace(db, QStringLiteral("BEGIN IMMEDIATE"));
    m_commit.emplace(db, QStringLiteral("COMMIT"));
}

ImmediateTransaction::ImmediateTransaction(TransactionStatements& statements)
    : m_db{statements.m_db} {
    if (!m_db) {
        beginOnServer(statements.m_database);
        return;
    }
    // Remembered so that commit steps the prepared COMMIT instead of compiling one.
    m_statements = &statements;
    statements.m_begin->run();
    m_open = true;
}

ImmediateTransaction::ImmediateTransaction(Database& db)
    : m_db{db.isServer() ? nullptr : handleOf(db)} {
    if (!m_db) {
        beginOnServer(db);
        return;
    }
    runPlain(m_db, "BEGIN IMMEDIATE");
    m_open = true;
}

void ImmediateTransaction::beginOnServer(Database& db) {
    db.beginTransaction();
    // Set only after beginTransaction returned, so a failed begin leaves nothing for the
    // destructor to roll back.
    m_serverDb = &db;
    m_open = true;
}

ImmediateTransaction::~ImmediateTransaction() {
    if (m_serverDb) {
        if (m_open)
            m_serverDb->rollBackTransaction();
        return;
    }
    // SQLite has already rolled back when the failure was one that ends the transaction.
    if (!m_open || sqlite3_get_autocommit(m_db))
        return;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning("Desfazer a transação falhou: %s", sqlite3_errmsg(m_db));
}

void ImmediateTransaction::commit() {
    if (m_serverDb) {
        // Cleared before committing, so the destructor makes no rollback on a server even when
        // commitTransaction throws.
        m_open = false;
        m_serverDb->commitTransaction();
        return;
    }
    if (m_statements)
        m_statements->m_commit->run();
    else
        runPlain(m_db, "COMMIT");
    // Cleared only after COMMIT succeeded: a failed COMMIT leaves the transaction to the
    // destructor's rollback.
    m_open = false;
}

} // namespace tulipax
