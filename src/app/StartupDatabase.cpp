#include "app/StartupDatabase.h"

#include "data/Database.h"
#include "data/DatabaseIntegrity.h"
#include "data/DatabaseMessages.h"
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

} // namespace

std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs) {
    const QString file = DataRoot::databaseFile();
    try {
        keepDamagedCopy(file, dialogs);
        return Database::open(file);
    } catch (const DatabaseError& error) {
        qWarning("%s", qUtf8Printable(error.message()));
        dialogs.error(error.message(), kCaption);
        return nullptr;
    }
}

} // namespace tulipax
