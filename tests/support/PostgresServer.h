#pragma once

#include "data/Database.h"
#include "data/ServerAddress.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace tulipax::testing {

// A PostgreSQL server of the test's own, in a temporary folder, reached over a Unix socket in
// that folder; stopped and removed with the object. The server refuses to run as root, so a
// test run by root runs it as "nobody". pg_ctl waits for the server to accept connections
// (it polls), so nothing here waits on a clock.
class PostgresServer final {
public:
    PostgresServer() { m_error = start(); }
    ~PostgresServer() { stop(); }

    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // One server for the whole test program, started on first use, stopped at its end.
    static PostgresServer& shared() {
        static PostgresServer server;
        return server;
    }

    // Set locally to run the database suites without a server (never in CI).
    static bool skipped() { return qEnvironmentVariable("TULIPAX_SKIP_POSTGRES") == "1"; }

    // Why the server could not be started; empty when it runs.
    QString error() const { return m_error; }

    ServerAddress address(const QString& database) const {
        ServerAddress a;
        a.host = m_dir.path();
        a.port = port;
        a.database = database;
        a.user = QStringLiteral("postgres");
        a.tlsMode = QStringLiteral("disable");
        return a;
    }

    // A new, empty database of its own for one test.
    ServerAddress newDatabase() {
        static QAtomicInteger<int> counter;
        const QString name = QStringLiteral("t%1").arg(counter.fetchAndAddRelaxed(1));
        const auto admin = Database::open(address(QStringLiteral("postgres")));
        QSqlQuery query(admin->connection());
        if (!query.exec(QStringLiteral("CREATE DATABASE ") + name))
            throw DatabaseError(query.lastError().text());
        return address(name);
    }

    // At once, as a power cut would: the connections learn of it on their next statement.
    void stop() {
        if (!m_running)
            return;
        m_running = false;
        run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    }

    // After stop(): the same server, with its databases, takes connections again.
    QString restart() {
        if (m_running)
            return {};
        return m_error = launch();
    }

private:
    static constexpr int port = 5432; // on a socket of its own folder, so never in conflict

    QString dataDir() const { return m_dir.filePath(QStringLiteral("data")); }

    static QString binDir() {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql"))
                                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        return versions.isEmpty()
                   ? QString()
                   : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(versions.last());
    }

    // Runs one of the server's programs, as "nobody" when the tests run as root; empty when it
    // succeeded, else its output.
    QString run(QStringList command) const {
        command[0] = QDir(binDir()).filePath(command[0]);
        if (geteuid() == 0)
            command =
                QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} +
                command;
        const QString program = geteuid() == 0 ? QStringLiteral("runuser") : command.takeFirst();
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, command);
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return program + QLatin1Char(' ') + command.join(QLatin1Char(' ')) +
                   QStringLiteral(":\n") + QString::fromLocal8Bit(process.readAll());
        return {};
    }

    QString start() {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        if (binDir().isEmpty())
            return QStringLiteral("PostgreSQL is not installed (/usr/lib/postgresql/<versão>/bin "
                                  "is missing): run scripts/install-deps");
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid,
                                 nobody->pw_gid) != 0)
                return QStringLiteral("cannot hand the server's folder to the user nobody");
        }
        if (QString failed =
                run({QStringLiteral("initdb"), QStringLiteral("-D"), dataDir(),
                     QStringLiteral("-U"), QStringLiteral("postgres"),
                     QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")});
            !failed.isEmpty())
            return failed;
        return launch();
    }

    QString launch() {
        const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off "
                                               "-c full_page_writes=off -c synchronous_commit=off")
                                    .arg(m_dir.path())
                                    .arg(port);
        if (QString failed =
                run({QStringLiteral("pg_ctl"), QStringLiteral("-D"), dataDir(),
                     QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                     QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("start")});
            !failed.isEmpty()) {
            QFile log(m_dir.filePath(QStringLiteral("log")));
            log.open(QIODevice::ReadOnly);
            return failed + QString::fromLocal8Bit(log.readAll());
        }
        m_running = true;
        return {};
    }

    QTemporaryDir m_dir;
    QString m_error;
    bool m_running{};
};

} // namespace tulipax::testing
