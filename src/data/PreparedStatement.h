#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tulipax {

class Database;

// A statement translated from the Jet dialect and prepared once on a connection, then run
// many times with new values: the path for a statement run once per row of a large batch,
// where translating and preparing it anew would cost several times the write itself. It
// talks to SQLite directly, so a run costs no more than binding and stepping. On a server
// it is a query prepared once on the connection, in the server's dialect.
//
// Values are bound to the parameters in their order of appearance (0 for the first). Texts
// are bound as given, a null text as an empty one (the columns written this way are NOT
// NULL); dates are passed in their stored form. Failures throw DatabaseError.
class PreparedStatement final {
public:
    // `db` must outlive the statement and stay open while it runs.
    PreparedStatement(Database& db, const QString& jetSql);
    ~PreparedStatement();

    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void bindText(int index, const QString& text);
    void bindInteger(int index, qint64 value);
    // Runs the statement with the values bound so far (they stay bound for the next run);
    // returns the number of rows it changed.
    int run();
    // Binds `values` (texts, integers, booleans) in order, then runs.
    int run(const QVariantList& values);
    // Runs a statement that gives one integer (a count, a pragma's value) and returns it; 0
    // when it gives no row.
    qint64 integer();
    // The key the last insert on this connection gave its row.
    qint64 lastInsertId() const;

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db{};
    sqlite3_stmt* m_statement{};
    // Set on a server instead of the two above.
    struct ServerStatement;
    std::unique_ptr<ServerStatement> m_server;
};

// BEGIN IMMEDIATE and COMMIT prepared once on a connection, for a caller that opens a
// transaction for each of many rows: its transactions step them instead of compiling both
// statements every time. `db` must outlive them.
class TransactionStatements final {
public:
    explicit TransactionStatements(Database& db);

private:
    friend class ImmediateTransaction;
    Database& m_database;
    sqlite3* m_db{};
    // Only on the local file; a server's transactions go through the Database.
    std::optional<PreparedStatement> m_begin;
    std::optional<PreparedStatement> m_commit;
};

// BEGIN IMMEDIATE up to commit(); rolled back when left without commit. Immediate, so a
// transaction that reads before it writes waits for a writer on another connection instead
// of failing at its first write. On a server a plain BEGIN: after a failed statement the
// server keeps nothing of the transaction, and it is rolled back the same way.
class ImmediateTransaction final {
public:
    explicit ImmediateTransaction(Database& db);
    // With statements prepared on the same connection; they outlive the transaction.
    explicit ImmediateTransaction(TransactionStatements& statements);
    ~ImmediateTransaction();

    ImmediateTransaction(const ImmediateTransaction&) = delete;
    ImmediateTransaction& operator=(const ImmediateTransaction&) = delete;

    void commit();

private:
    void beginOnServer(Database& db);

    sqlite3* m_db{};
    TransactionStatements* m_statements{};
    bool m_open{false};
    // Set on a server instead of m_db.
    Database* m_serverDb{};
};

} // namespace tulipax
