#include "app/StartupDatabase.h"

#include "data/Database.h"
#include "data/DatabaseIntegrity.h"
#include "data/DatabaseMessages.h"
#include "data/DatabaseSetting.h"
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

std::unique_ptr<Database> openLocalFile(Dialogs& dialogs) {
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

// One question that says why and offers the way out; true when a new setting was saved.
bool offerSettingDialog(const QString& why, Dialogs& dialogs,
                        const DatabaseSettingEditor& editSetting) {
    qWarning("%s", qUtf8Printable(why));
    if (!editSetting) {
        dialogs.error(why, kCaption);
        return false;
    }
    return dialogs.confirm(why + QStringLiteral("\n\nDeseja abrir a configuração do banco de "
                                                "dados para corrigir a conexão ou voltar ao "
                                                "banco de dados local deste computador?"),
                           kCaption) &&
           editSetting();
}

} // namespace

std::unique_ptr<Database> openStartupDatabase(Dialogs& dialogs,
                                              const DatabaseSettingEditor& editSetting) {
    const QString settingFile = DatabaseSetting::fileIn(DataRoot::path());
    for (;;) {
        try {
            const DatabaseSetting setting = DatabaseSetting::read(settingFile);
            if (setting.isLocal())
                return openLocalFile(dialogs);
            std::unique_ptr<Database> db = setting.open(DataRoot::databaseFile());
            addMissingReplies(*db);
            return db;
        } catch (const DatabaseError& error) {
            if (!offerSettingDialog(error.message(), dialogs, editSetting))
                return nullptr;
        }
    }
}

} // namespace tulipax
