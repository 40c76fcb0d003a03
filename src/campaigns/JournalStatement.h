#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace tulipax {

class Database;

// One of the journal's statements, translated from the Jet dialect and prepared once, then
// run for every recipient. A campaign of 100,000 rows writes two marks per row; translating
// and preparing each of them anew would cost several times the write itself.
class JournalStatement final {
public:
    // `db` must outlive the statement.
    JournalStatement(Database& db, const QString& jetSql);

    // Binds `values` to the parameters in their order of appearance and runs the statement;
    // returns the number of rows it changed. Dates are passed in their stored form.
    int run(const QVariantList& values);
    // The key the last insert gave its row.
    qint64 lastInsertId() const;

private:
    [[noreturn]] void fail() const;

    QSqlQuery m_query;
};

// BEGIN IMMEDIATE up to commit(); rolled back when left without commit. Immediate, so a
// transaction that reads before it writes waits for a writer on another connection instead
// of failing at its first write.
class JournalTransaction final {
public:
    explicit JournalTransaction(Database& db);
    ~JournalTransaction();

    JournalTransaction(const JournalTransaction&) = delete;
    JournalTransaction& operator=(const JournalTransaction&) = delete;

    void commit();

private:
    Database& m_db;
    bool m_open{false};
};

} // namespace tulipax
