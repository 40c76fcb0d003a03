// tulipax-install <data root>: creates the data root's folders, its database file and its
// notification sound.
// Exit codes: 0 installed, 1 a database already exists (left untouched), 2 failure or usage.

#include "data/DatabaseInstaller.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "Uso: tulipax-install <pasta de dados>\n";
        return 2;
    }
    tulipax::DatabaseInstaller installer(args.at(1),
                                         tulipax::DatabaseInstaller::Settings::fromDeployment());
    const auto result = installer.install();
    (result == tulipax::DatabaseInstaller::Result::Installed ? out : err)
        << installer.report() << '\n';
    switch (result) {
    case tulipax::DatabaseInstaller::Result::Installed:
        return 0;
    case tulipax::DatabaseInstaller::Result::AlreadyExists:
        return 1;
    case tulipax::DatabaseInstaller::Result::Failed:
        break;
    }
    return 2;
}
