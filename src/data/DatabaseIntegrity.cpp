/*
 * Checks a database file with SQLite's quick check over a separate read-only connection and, when
 * asked, copies a damaged file and its write-ahead log aside. The connection and the prepared
 * statement live in unique_ptr types whose deleters close and finalize them, so each return path
 * releases both. quickCheck gives an empty string both for a sound file and for one it cannot
 * judge, leaving those to the normal open. keepCopy picks an unused name, then copies the main
 * file before the log, throwing DatabaseError if either copy fails.
 */
#include "data/DatabaseIntegrity.h"

#include "data/Database.h"
#include "data/DatabaseMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <memory>

namespace tulipax::DatabaseIntegrity {
namespace {

// The check stops after this many findings; the first few say enough.
constexpr int kMaxFindings = 10;

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// sqlite3_open_v2 can hand back a handle even when it fails, so the handle is wrapped before the
// result is tested and freed when nullptr is returned. The warning prefers that handle's own
// message and falls back to the code's generic text when no handle came back.
Connection openReadOnly(const QString& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Connection db{raw};
    if (rc != SQLITE_OK) {
        qWarning("Verificação do banco de dados %s não pôde abrir o arquivo: %s",
                 qUtf8Printable(file), raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    return db;
}

// Only the primary code in the low byte is compared, so an extended corruption code such as
// SQLITE_CORRUPT_VTAB also counts as damage.
bool isDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT;
}

// The check's own findings, or the engine's error when the damage stops the check itself.
QString runCheck(sqlite3* db, const QString& file) {
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = QByteArrayLiteral("PRAGMA quick_check(") +
                           QByteArray::number(kMaxFindings) + QByteArrayLiteral(")");
    int rc = sqlite3_prepare_v2(db, sql.constData(), -1, &raw, nullptr);
    const Statement statement{raw};
    QStringList findings;
    // The loop starts from the prepare's result: a failed prepare skips stepping and its code is
    // judged below. Stepping stops at SQLITE_DONE or at the first error.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW)
            findings.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0))));
    }
    // A sound file yields exactly one row, "ok". Any other set of rows, at most kMaxFindings of
    // them, is joined one finding per line.
    if (rc == SQLITE_DONE)
        return findings == QStringList{QStringLiteral("ok")} ? QString{} : findings.join(u'\n');
    if (isDamage(rc))
        return QString::fromUtf8(sqlite3_errmsg(db));
    // Not a database, locked, unreadable: opening the connection says which.
    qWarning("Verificação do banco de dados %s não concluída: %s", qUtf8Printable(file),
             sqlite3_errmsg(db));
    // The caller reads an empty result as sound, so this failure is left for the normal open to
    // report.
    return {};
}

// If BD-danificado-20260304-090000.mdb or its -wal already exists, the next try is
// BD-danificado-20260304-090000-2.mdb, then -3. Only the last extension is kept as the suffix, so
// a.b.mdb becomes a.b-danificado-….mdb.
QString copyName(const QString& file, const QDateTime& now) {
    const QFileInfo info{file};
    const QString stem = info.completeBaseName() + QStringLiteral("-danificado-") +
                         now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString{} : QLatin1Char('.') + info.suffix();
    QString name = info.dir().filePath(stem + suffix);
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal"));
         ++n)
        name = info.dir().filePath(stem + QLatin1Char('-') + QString::number(n) + suffix);
    return name;
}

// QFile::copy refuses to overwrite an existing target, so a name taken after copyName checked it
// also ends in the exception.
void copyOrThrow(const QString& from, const QString& to, const QString& file) {
    QFile source{from};
    if (!source.copy(to))
        throw DatabaseError(DatabaseMessages::damagedWithoutCopy(file, to, source.errorString()),
                            DatabaseFault::Damaged);
}

} // namespace

QString quickCheck(const QString& file) {
    if (!QFileInfo::exists(file))
        return {};
    const Connection db = openReadOnly(file);
    return db ? runCheck(db.get(), file) : QString{};
}

// The main file is copied first. If the log copy then fails, the main copy stays on disk and the
// exception is still thrown.
QString keepCopy(const QString& file, const QDateTime& now) {
    const QString copy = copyName(file, now);
    copyOrThrow(file, copy, file);
    // The log holds every change since the last checkpoint; a copy without it is out of date.
    const QString wal = file + QStringLiteral("-wal");
    if (QFileInfo::exists(wal))
        copyOrThrow(wal, copy + QStringLiteral("-wal"), file);
    return copy;
}

} // namespace tulipax::DatabaseIntegrity
