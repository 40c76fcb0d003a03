#include "data/PreparedStatement.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace tulipax {
namespace {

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
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(DatabaseMessages::closedConnection(db.fileName()));
    return *static_cast<sqlite3* const*>(handle.constData());
}

void runPlain(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(db);
}

} // namespace

PreparedStatement::PreparedStatement(Database& db, const QString& jetSql)
    : m_db{handleOf(db)} {
    const QString sql = Database::translate(jetSql);
    if (sqlite3_prepare16_v3(m_db, sql.utf16(), static_cast<int>(sql.size() * sizeof(char16_t)),
                             SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr) != SQLITE_OK)
        fail();
}

PreparedStatement::~PreparedStatement() {
    sqlite3_finalize(m_statement);
}

void PreparedStatement::bindText(int index, const QString& text) {
    // The text is copied: the caller's string may be gone by the time the statement runs.
    const void* data = text.isNull() ? static_cast<const void*>(u"") : text.utf16();
    if (sqlite3_bind_text16(m_statement, index + 1, data,
                            static_cast<int>(text.size() * sizeof(char16_t)),
                            SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
}

void PreparedStatement::bindInteger(int index, qint64 value) {
    if (sqlite3_bind_int64(m_statement, index + 1, value) != SQLITE_OK)
        fail();
}

int PreparedStatement::run() {
    const int stepped = sqlite3_step(m_statement);
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail();
    return sqlite3_changes(m_db);
}

int PreparedStatement::run(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            bindInteger(i, value.toLongLong());
            break;
        default:
            bindText(i, value.toString());
        }
    }
    return run();
}

qint64 PreparedStatement::integer() {
    const int stepped = sqlite3_step(m_statement);
    const qint64 value = stepped == SQLITE_ROW ? sqlite3_column_int64(m_statement, 0) : 0;
    // Reset at once: an open statement would hold its read snapshot and keep later reads in
    // the past.
    sqlite3_reset(m_statement);
    if (stepped != SQLITE_DONE && stepped != SQLITE_ROW)
        fail();
    return value;
}

qint64 PreparedStatement::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

void PreparedStatement::fail() const {
    throw failure(m_db);
}

TransactionStatements::TransactionStatements(Database& db)
    : m_db{handleOf(db)}
    , m_begin{db, QStringLiteral("BEGIN IMMEDIATE")}
    , m_commit{db, QStringLiteral("COMMIT")} {}

ImmediateTransaction::ImmediateTransaction(TransactionStatements& statements)
    : m_db{statements.m_db}
    , m_statements{&statements} {
    statements.m_begin.run();
    m_open = true;
}

ImmediateTransaction::ImmediateTransaction(Database& db)
    : m_db{handleOf(db)} {
    runPlain(m_db, "BEGIN IMMEDIATE");
    m_open = true;
}

ImmediateTransaction::~ImmediateTransaction() {
    // SQLite has already rolled back when the failure was one that ends the transaction.
    if (!m_open || sqlite3_get_autocommit(m_db))
        return;
    if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        qWarning("Desfazer a transação falhou: %s", sqlite3_errmsg(m_db));
}

void ImmediateTransaction::commit() {
    if (m_statements)
        m_statements->m_commit.run();
    else
        runPlain(m_db, "COMMIT");
    m_open = false;
}

} // namespace tulipax
