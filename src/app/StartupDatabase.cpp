#include "app/StartupDatabase.h"

#include "data/Database.h"
#include "platform/DataRoot.h"
#include "platform/Dialogs.h"

namespace tulipax {

std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs) {
    try {
        return Database::open(DataRoot::databaseFile());
    } catch (const DatabaseError& error) {
        dialogs.error(error.message(), QStringLiteral("Tulipax"));
        return nullptr;
    }
}

} // namespace tulipax
