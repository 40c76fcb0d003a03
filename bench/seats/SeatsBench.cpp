// How fast desks sharing one database take attendance requests, and whether two ever take the
// same one.
//
// 10,000 open requests; four desk processes, each with its own connection and name, walk the
// open, untaken requests from a different starting point and, through the product's claim
// (AttendanceRequests::claim), take each one they can and finish it (close). Where their walks
// meet they race for the same requests, as attendants clicking the same customer do, and a
// desk refused several times in a row reads the list again. Each desk
// times every claim it makes; the coordinator counts the requests more than one desk won
// (double claims, must be 0) and the requests left open. The same run is made on a private
// PostgreSQL server (the tests' own helper) and on the local file, for comparison.
//
// Usage: seats_bench <empty folder>
//        seats_bench --desk <n> <result file> file <database file>
//        seats_bench --desk <n> <result file> server <socket folder> <port> <database>
// Last line: "seats: <claims/s> claims/s (target 1000)", the server's figure.
#include "attendance/AttendanceRequests.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "data/DeskLease.h"
#include "data/ServerInstaller.h"
#include "support/PostgresServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace tulipax;

constexpr int kRequests = 10000;
constexpr int kDesks = 4;
constexpr double kTargetPerSecond = 1000.0;
// A desk whose walk has run into requests other desks took reads the list again, as an
// attendant whose clicks keep being refused presses "Atualizar".
constexpr int kRefusalsBeforeReading = 8;

std::unique_ptr<Database> openFrom(const QStringList& where) {
    if (where.value(0) == QLatin1String("file"))
        return Database::open(where.value(1));
    ServerAddress server;
    server.host = where.value(1);
    server.port = where.value(2).toInt();
    server.database = where.value(3);
    server.user = QStringLiteral("postgres");
    server.tlsMode = QStringLiteral("disable");
    return Database::open(server);
}

// One desk: every pass reads the open requests nobody holds and tries each, from its own
// quarter of the list onwards, until a run of refusals says the others got there first; it
// ends when none is left. Writes the requests it won, then
// every claim's time in nanoseconds, one line each.
int runDesk(int desk, const QString& resultFile, const QStringList& where) {
    const auto db = openFrom(where);
    AttendanceRequests requests{*db, {QStringLiteral("bancada-%1").arg(desk), ::getpid()}};
    QStringList won;
    QStringList times;
    QElapsedTimer timer;
    for (;;) {
        QStringList open;
        for (const AttendanceRequest& request : requests.openRequests()) {
            if (request.estacao.isEmpty())
                open << request.codigo;
        }
        if (open.isEmpty())
            break;
        const qsizetype start = desk * open.size() / kDesks;
        int refusedInARow = 0;
        for (qsizetype i = 0; i < open.size() && refusedInARow < kRefusalsBeforeReading; ++i) {
            const QString& codigo = open[(start + i) % open.size()];
            timer.start();
            const bool taken = !requests.claim(codigo);
            times << QString::number(timer.nsecsElapsed());
            if (!taken) {
                ++refusedInARow;
                continue;
            }
            refusedInARow = 0;
            won << codigo;
            requests.close(codigo);
        }
    }
    QFile out{resultFile};
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    out.write(won.join(QLatin1Char(' ')).toUtf8() + '\n' + times.join(QLatin1Char(' ')).toUtf8() +
              '\n');
    return 0;
}

void seed(Database& db) {
    QSqlDatabase connection = db.connection();
    connection.transaction();
    for (int i = 0; i < kRequests; ++i)
        db.execute(QStringLiteral("Insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                  "NumeroTelefone, StatusAtendimento)  values  (:SNome, :SData, "
                                  ":SNumeroTelefone, :SStatusAtendimento) "),
                   {{QStringLiteral("SNome"), QStringLiteral("Cliente %1").arg(i)},
                    {QStringLiteral("SData"), QStringLiteral("03/04/2026 10:00")},
                    {QStringLiteral("SNumeroTelefone"),
                     QStringLiteral("55119%1@c.us").arg(i, 8, 10, QLatin1Char('0'))},
                    {QStringLiteral("SStatusAtendimento"), false}});
    connection.commit();
}

struct Figures {
    double perSecond{};
    double p99Ms{};
    int doubles{};
    int left{};
    qint64 attempts{};
};

// Four desks on `where`; their results in `folder`.
Figures race(Database& db, const QStringList& where, const QString& folder) {
    seed(db);
    QList<QProcess*> desks;
    QElapsedTimer wall;
    wall.start();
    for (int desk = 0; desk < kDesks; ++desk) {
        auto* process = new QProcess;
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       QStringList{QStringLiteral("--desk"), QString::number(desk),
                                   QDir{folder}.filePath(QStringLiteral("desk%1").arg(desk))} +
                           where);
        desks << process;
    }
    for (QProcess* process : desks)
        process->waitForFinished(-1);
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    QHash<QString, int> winners;
    QList<qint64> times;
    for (int desk = 0; desk < kDesks; ++desk) {
        if (desks[desk]->exitCode() != 0)
            std::fprintf(stderr, "a desk failed (exit %d)\n", desks[desk]->exitCode());
        delete desks[desk];
        QFile in{QDir{folder}.filePath(QStringLiteral("desk%1").arg(desk))};
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
        for (const QString& codigo : lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            ++winners[codigo];
        for (const QString& t : lines.value(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            times << t.toLongLong();
    }
    Figures f;
    for (const int count : std::as_const(winners))
        f.doubles += count - 1;
    f.left = db.select(QStringLiteral("select Codigo from tab_solicitacaoAtendimentoChat where "
                                      "StatusAtendimento = False"))
                 .count();
    f.attempts = times.size();
    f.perSecond = static_cast<double>(winners.size()) / seconds;
    std::sort(times.begin(), times.end());
    if (!times.isEmpty())
        f.p99Ms = static_cast<double>(times[static_cast<qsizetype>(times.size() * 0.99)]) / 1e6;
    std::printf("%s: %lld claims made, %lld requests claimed and finished in %.2f s: %.0f "
                "claims/s, claim p99 %.2f ms, %d double claims, %d left open\n",
                qUtf8Printable(where.value(0) == QLatin1String("file")
                                   ? QStringLiteral("arquivo "
                                                    "local")
                                   : QStringLiteral("PostgreSQL")),
                static_cast<long long>(f.attempts), static_cast<long long>(winners.size()), seconds,
                f.perSecond, f.p99Ms, f.doubles, f.left);
    std::fflush(stdout);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app{argc, argv};
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--desk")) {
        try {
            return runDesk(args.value(1).toInt(), args.value(2), args.mid(3));
        } catch (const DatabaseError& error) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
            return 1;
        }
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: seats_bench <empty folder>\n");
        return 2;
    }
    const QString folder = args[0];
    try {
        testing::PostgresServer postgres;
        if (!postgres.error().isEmpty()) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(postgres.error()));
            return 1;
        }
        const ServerAddress address = postgres.newDatabase();
        ServerInstaller installer{address};
        if (installer.install() != ServerInstaller::Result::Installed) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(installer.report()));
            return 1;
        }
        QDir{folder}.mkpath(QStringLiteral("server"));
        QDir{folder}.mkpath(QStringLiteral("local"));
        const auto shared = Database::open(address);
        const Figures server = race(*shared,
                                    {QStringLiteral("server"), address.host,
                                     QString::number(address.port), address.database},
                                    QDir{folder}.filePath(QStringLiteral("server")));

        DatabaseInstaller local{QDir{folder}.filePath(QStringLiteral("local"))};
        if (local.install() != DatabaseInstaller::Result::Installed) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(local.report()));
            return 1;
        }
        const auto file = Database::open(local.databaseFile());
        const Figures onFile = race(*file, {QStringLiteral("file"), local.databaseFile()},
                                    QDir{folder}.filePath(QStringLiteral("local")));

        std::printf("seats: %.0f claims/s (target %.0f)\n", server.perSecond, kTargetPerSecond);
        return server.doubles + onFile.doubles + server.left + onFile.left == 0 ? 0 : 1;
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
}
