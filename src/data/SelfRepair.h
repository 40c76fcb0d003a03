#pragma once

#include "data/Database.h"
#include "data/TableCreation.h"

#include <QString>
#include <QStringList>

namespace tulipax {

class Dialogs;

// Creates the tables that later versions added when their probe fails, announcing each
// creation once with the message the user has always seen, and seeds their rows.
// A failed CREATE propagates as DatabaseError.
class SelfRepair final {
public:
    SelfRepair(Database& db, Dialogs& dialogs, QString defaultNoticeNumber);

    enum class Outcome { Present, Created };

    Outcome configsGeral();
    Outcome modelomsgs();
    Outcome envioestavel();
    Outcome habilitasaida();
    Outcome avaliacaoChatbot();
    Outcome habilitarecursos();

    // Adds each reserved reply (TableCreation::reservedReplies) that an older file lacks,
    // with its starting text, and returns their identifiers. A row that is there keeps the
    // user's text, however empty. Quiet: a log line for each row added, no box.
    static QStringList reservedReplies(Database& db);
    // Adds what desks sharing one database need and an older file lacks: the lease table and
    // the columns naming who took an attendance request (existing columns stay as they are).
    // Quiet, like reservedReplies: a single desk sees no difference.
    static void sharedDesks(Database& db);

private:
    bool probeFails(const QString& probe, const SqlParams& params = {});
    void seedRecusaAudio();

    Database& m_db;
    Dialogs& m_dialogs;
    TableCreation m_create;
};

} // namespace tulipax
