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

} // namespace DatabaseMessages
} // namespace tulipax
