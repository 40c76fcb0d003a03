/*
 * Runs the journal's SQL on its SQLite connection: JournalStatement prepares a translated Jet
 * statement once and runs it with positional values, while JournalTransaction wraps runs in BEGIN
 * IMMEDIATE and rolls back when the scope ends without a commit. Every failure becomes a
 * DatabaseError carrying SQLite's code and text.
 */
#include "campaigns/JournalStatement.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"

#include <QSqlError>

#include <sqlite3.h>

namespace tulipax {
namespace {

int sqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // A native code that is not a number is reported as the generic SQLITE_ERROR.
    return ok ? code : SQLITE_ERROR;
}

DatabaseError statementError(const QSqlError& error) {
    return DatabaseError(
        DatabaseMessages::statementFailure(sqliteCode(error), error.databaseText()));
}

void runPlain(Database& db, const char* sql) {
    QSqlQuery query(db.connection());
    if (!query.exec(QString::fromLatin1(sql)))
        throw statementError(query.lastError());
}

// Every text column of the journal is NOT NULL, and a null QString would be bound as NULL.
QVariant bindable(const QVariant& value) {
    // Only null strings change; empty strings and values of other types pass through as given.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}

} // namespace

JournalStatement::JournalStatement(Database& db, const QString& jetSql)
    : m_query(db.connection()) {
    if (!db.isOpen())
        throw DatabaseError(DatabaseMessages::closedConnection(db.fileName()));
    if (!m_query.prepare(Database::translate(jetSql)))
        fail();
}

int JournalStatement::run(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, bindable(values[i]));
    if (!m_query.exec())
        fail();
    return m_query.numRowsAffected();
}

qint64 JournalStatement::lastInsertId() const {
    return m_query.lastInsertId().toLongLong();
}

void JournalStatement::fail() const {
    throw statementError(m_query.lastError());
}

JournalTransaction::JournalTransaction(Database& db)
    : m_db(db) {
    runPlain(m_db, "BEGIN IMMEDIATE");
    // Set only after BEGIN succeeded, so a failed start never issues a ROLLBACK.
    m_open = true;
}

JournalTransaction::~JournalTransaction() {
    if (!m_open)
        return;
    try {
        runPlain(m_db, "ROLLBACK");
    } catch (const DatabaseError& error) {
        // SQLite already rolled back when the failure was one that ends the transaction.
        qWarning("Registro de campanhas: desfazer a transação falhou: %s",
                 qUtf8Printable(error.message()));
    }
}

void JournalTransaction::commit() {
    runPlain(m_db, "COMMIT");
    // Cleared only after COMMIT succeeds; a failed commit leaves the destructor to roll back.
    m_open = false;
}

} // namespace tulipax
