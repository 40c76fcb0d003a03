#pragma once

#include <QDateTime>
#include <QString>

namespace tulipax {

// The start-up check of the database file. A file with damaged pages still opens and mostly
// works, so without a check the damage spreads unnoticed until data is missing. The check
// reads the file only; when it fails, a copy is kept aside before the program writes to it.
namespace DatabaseIntegrity {

// SQLite's quick check on the file opened read-only (with its write-ahead log): empty when
// the file is sound, else what the check found. A missing file or one that is no database
// at all is left to opening the connection, which explains those.
QString quickCheck(const QString& file);

// Copies the file (and its write-ahead log, when there is one) beside it under a name with
// `now`, e.g. BD-danificado-20260304-090000.mdb, never over an existing file. Returns the
// copy's path; throws DatabaseError (naming the file and why) when the copy cannot be made.
QString keepCopy(const QString& file, const QDateTime& now);

} // namespace DatabaseIntegrity
} // namespace tulipax
