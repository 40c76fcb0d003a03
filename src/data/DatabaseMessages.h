#pragma once

#include <QString>

namespace tulipax {

enum class DatabaseFault; // data/Database.h

// The Portuguese texts of the connection's failures, each naming the file and what to do.
namespace DatabaseMessages {

QString missingFolder(const QString& file);
QString missingFile(const QString& file);
QString unreadable(const QString& file);
// From SQLite's (extended) result code of a failed open or first statement.
QString openFailure(int sqliteCode, const QString& file, const QString& engineText);
// A statement that failed; `sqliteCode` picks a plain explanation for the usual causes.
QString statementFailure(int sqliteCode, const QString& engineText);
// What kind of trouble SQLite's (extended) result code points at, for the advice shown.
DatabaseFault faultOf(int sqliteCode);
QString missingParameter(const QString& name);
QString closedConnection(const QString& file);
// The start-up check found damaged pages; the copy kept aside is named so the user can hand
// it to support.
QString damaged(const QString& file, const QString& copy);
QString damagedWithoutCopy(const QString& file, const QString& copy, const QString& reason);

// The same for a database on a PostgreSQL server, `server` as ServerAddress::describe() gives.
QString serverDriverMissing();
// Why the connection was refused, from the client library's text: the server not reachable,
// the password, the database or the user missing, TLS refused.
QString serverOpenFailure(const QString& server, const QString& engineText);
// The connection was lost (the server stopped or the network failed) during a statement.
QString serverLost(const QString& server, const QString& engineText);
// From the SQLSTATE of a failed statement.
QString serverStatementFailure(const QString& sqlState, const QString& engineText);
DatabaseFault serverFaultOf(const QString& sqlState);

} // namespace DatabaseMessages
} // namespace tulipax
