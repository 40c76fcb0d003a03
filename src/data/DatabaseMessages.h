#pragma once

#include <QString>

namespace tulipax {

// The Portuguese texts of the connection's failures, each naming the file and what to do.
namespace DatabaseMessages {

QString missingFolder(const QString& file);
QString missingFile(const QString& file);
QString unreadable(const QString& file);
// From SQLite's (extended) result code of a failed open or first statement.
QString openFailure(int sqliteCode, const QString& file, const QString& engineText);
QString statementFailure(const QString& engineText);
QString missingParameter(const QString& name);

} // namespace DatabaseMessages
} // namespace tulipax
