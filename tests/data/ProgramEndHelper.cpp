// Stands in for the program at its end: writes <count> do-not-send rows to <database>, then
// leaves through ProcessTerminator::endAll with the database close registered before it, as
// the process entry does. Exit code 0 from endAll; 2 for a usage or database error.

#include "data/Database.h"
#include "platform/BeforeExit.h"
#include "platform/ProcessTerminator.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app{argc, argv};
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("uso: data_program_end_helper <banco> <linhas>\n", stderr);
        return 2;
    }
    try {
        const auto db = tulipax::Database::open(args.at(1));
        const tulipax::BeforeExit closeDatabase{[&db] { db->close(); }};
        for (int i = 0; i < args.at(2).toInt(); ++i)
            db->execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)values (:SNum)"),
                        {{QStringLiteral("SNum"), QStringLiteral("55119%1@c.us").arg(i)}});
        tulipax::ProcessTerminator::endAll(0);
    } catch (const tulipax::DatabaseError& error) {
        std::fputs(qUtf8Printable(error.message()), stderr);
        return 2;
    }
}
