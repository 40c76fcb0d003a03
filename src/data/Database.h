#pragma once

#include "data/ServerAddress.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

namespace tulipax {

// Why the database failed, as far as the advice to the user differs: another program holds
// the file, the file is damaged, or the disk refused the write (full, failing, or a file-size
// limit). ConnectionLost: the server went away; the next statement reconnects.
enum class DatabaseFault { Locked, Damaged, DiskFailure, ConnectionLost, Other };

// A database failure, with a Portuguese message ready to show to the user.
class DatabaseError final : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, DatabaseFault fault = DatabaseFault::Other);
    QString message() const;
    DatabaseFault fault() const;

private:
    QString m_message;
    DatabaseFault m_fault;
};

// Named parameter values, keyed by the parameter name without the colon ("STipoConfig").
using SqlParams = QVariantMap;

// The rows of a select, fully read. Field names are compared without regard to case.
// Date/time columns come back as QDateTime values; text() shows them day-first.
class ResultSet final {
public:
    ResultSet() = default;
    ResultSet(QStringList fieldNames, QVector<QVariantList> rows);

    int count() const;
    bool isEmpty() const;
    QStringList fieldNames() const;

    // Null QVariant for a null value; throws DatabaseError for an unknown field or row.
    QVariant value(int row, const QString& field) const;
    // As stored, not trimmed; dates as "dd/MM/yyyy" or "dd/MM/yyyy hh:mm:ss".
    QString text(int row, const QString& field) const;
    bool flag(int row, const QString& field) const;
    qint64 integer(int row, const QString& field) const;
    QDateTime dateTime(int row, const QString& field) const;

private:
    int column(const QString& field) const;
    const QVariant& cell(int row, const QString& field) const;

    QStringList m_fields;
    QVector<QVariantList> m_rows;
};

// One connection to the local database file or to a database on a PostgreSQL server, usable
// only from the thread that opened it. Callers write the Jet dialect either way.
class Database final {
public:
    // Opens an existing file; throws DatabaseError naming the path and how to create it
    // ("./scripts/run" or "tulipax-install <pasta>") when the file or folder is missing, and
    // a clear message when it is unreadable, locked, read-only or not a database. Never
    // creates the file.
    static std::unique_ptr<Database> open(const QString& file);
    // Connects to a database the installation step has prepared (ServerSchema); throws
    // DatabaseError saying in Portuguese why the server refused (DatabaseMessages).
    static std::unique_ptr<Database> open(const ServerAddress& server);
    ~Database();

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    ResultSet select(const QString& jetSql, const SqlParams& params = {});
    void execute(const QString& jetSql, const SqlParams& params = {});
    // Runs `work` as one transaction: committed when it returns, rolled back when it throws
    // (the exception goes on). On the server a failed statement aborts the whole transaction,
    // so nothing of `work` is kept on either backend. A call inside `work` joins it. A server
    // connection lost inside is not reopened before the transaction has ended.
    void transaction(const std::function<void()>& work);
    // As execute, returning how many rows the statement changed: an UPDATE whose WHERE admits
    // only one desk tells the desk whether it won.
    qint64 executeCounted(const QString& jetSql, const SqlParams& params = {});
    // The counter value the last insert of this connection gave its row.
    qint64 lastInsertId();

    // Moves every change from the write-ahead log into the file and closes the connection,
    // so that the file alone holds all the data: a user who backs up or copies BD.mdb gets
    // everything. Safe to call more than once; statements afterwards throw DatabaseError.
    void close();
    bool isOpen() const;

    // Another connection to the same file or server, for the calling (worker) thread only.
    std::unique_ptr<Database> openForCurrentThread() const;

    // The file, or the server's database as ServerAddress::describe() names it.
    QString fileName() const;
    // For grid models; give them toNative() SQL.
    QSqlDatabase connection() const;
    // True on a server: other desks share the data, and other connections hear of changes.
    bool isShared() const;
    // Asks the server to tell this connection of every notice on `channel`; the driver of
    // connection() then emits QSqlDriver::notification while the thread's event loop runs.
    // False on the local file, where no other desk exists to send one.
    bool listen(const QString& channel);
    // Sends a notice on `channel` to every connection that listens, this one included;
    // nothing on the local file.
    void notify(const QString& channel, const QString& payload = {});
    // Jet dialect to the SQL this connection runs.
    QString toNative(const QString& jetSql) const;
    // Jet dialect to the SQL the local file runs.
    static QString translate(const QString& jetSql);

private:
    struct Private;
    explicit Database(std::unique_ptr<Private> d);

    std::unique_ptr<Private> d;
};

// 'text' with every inner ' doubled, for statements built by appending a literal.
QString jetLiteral(const QString& text);

} // namespace tulipax
