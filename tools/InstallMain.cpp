// tulipax-install <data root>: creates the data root's folders, its database file and its
// notification sound.
// tulipax-install --postgres host=… [port=…] dbname=… [user=…] [sslmode=…] [--migrate BD.mdb]:
// prepares a database on a PostgreSQL server for several desks, with the starting rows or with
// every row of an existing local file. The password comes from the user's password file
// (PGPASSFILE or ~/.pgpass) or the server's own rules, never from the command line.
// Exit codes: 0 installed, 1 a database already exists (left untouched), 2 failure or usage.

#include "data/DatabaseInstaller.h"
#include "data/ServerInstaller.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

using Result = tulipax::DatabaseInstaller::Result;

int exitCode(Result result) {
    switch (result) {
    case Result::Installed:
        return 0;
    case Result::AlreadyExists:
        return 1;
    case Result::Failed:
        break;
    }
    return 2;
}

const char* const usage =
    "Uso: tulipax-install <pasta de dados>\n"
    "     tulipax-install --postgres host=<servidor> [port=5432] dbname=<banco> [user=<usuário>]\n"
    "                     [sslmode=prefer] [--migrate <BD.mdb>]\n";

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) != QLatin1String("--postgres")) {
        if (args.size() != 1 || args.at(0).startsWith(QLatin1String("--"))) {
            err << usage;
            return 2;
        }
        tulipax::DatabaseInstaller installer(
            args.at(0), tulipax::DatabaseInstaller::Settings::fromDeployment());
        const auto result = installer.install();
        (result == Result::Installed ? out : err) << installer.report() << '\n';
        return exitCode(result);
    }
    args.removeFirst();
    QString migrateFrom;
    if (const qsizetype at = args.indexOf(QLatin1String("--migrate")); at >= 0) {
        if (at + 1 >= args.size()) {
            err << usage;
            return 2;
        }
        migrateFrom = args.at(at + 1);
        args.remove(at, 2);
    }
    QString error;
    const auto server = tulipax::ServerAddress::parse(args, &error);
    if (!server) {
        err << error << '\n' << usage;
        return 2;
    }
    tulipax::ServerInstaller installer(*server);
    const auto result =
        migrateFrom.isEmpty() ? installer.install() : installer.migrate(migrateFrom);
    (result == Result::Installed ? out : err) << installer.report() << '\n';
    return exitCode(result);
}
