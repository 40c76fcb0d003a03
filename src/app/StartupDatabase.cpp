#include "app/StartupDatabase.h"

#include "data/Database.h"
#include "data/DatabaseIntegrity.h"
#include "data/DatabaseMessages.h"
#include "data/SelfRepair.h"
#include "platform/DataRoot.h"
#include "platform/Dialogs.h"

#include <QDateTime>

namespace tulipax {
namespace {

const QString kCaption = QStringLiteral("Tulipax");

// Runs before the connection opens: opening already writes (journal mode, date triggers).
void keepDamagedCopy(const QString& file, Dialogs& dialogs) {
    const QString damage = DatabaseIntegrity::quickCheck(file);
    if (damage.isEmpty())
        return;
    qWarning("Banco de dados danificado %s: %s", qUtf8Printable(file), qUtf8Printable(damage));
    const QString copy = DatabaseIntegrity::keepCopy(file, QDateTime::currentDateTime());
    dialogs.warning(DatabaseMessages::damaged(file, copy), kCaption);
}

// A file of an older installation may lack reserved replies, whose senders would then have
// nothing to say, and what desks sharing a database need. Adding them is no reason to stop
// the start: a failure is only logged.
void addMissingReplies(Database& db) {
    try {
        SelfRepair::reservedReplies(db);
        SelfRepair::sharedDesks(db);
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível completar as respostas reservadas do chatbot: %s",
                 qUtf8Printable(error.message()));
    }
}

} // namespace

std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs) {
    const QString file = DataRoot::databaseFile();
    try {
        keepDamagedCopy(file, dialogs);
        std::unique_ptr<Database> db = Database::open(file);
        addMissingReplies(*db);
        return db;
    } catch (const DatabaseError& error) {
        qWarning("%s", qUtf8Printable(error.message()));
        dialogs.error(error.message(), kCaption);
        return nullptr;
    }
}

} // namespace tulipax
