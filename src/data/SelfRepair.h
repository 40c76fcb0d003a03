#pragma once

#include "data/Database.h"

#include <QString>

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

    // The settings page's row seeding: a missing exit-list switch (Codigo 1 or 2) is added
    // switched off.
    void seedMissingExitSwitches();
    // The setting's Config as stored, after adding the row with `seed` when it is missing
    // (the main window does this for "ChatbotTempo" with :SChatbot and "Tempo" with :STempo).
    QString settingOrSeed(const QString& tipoConfig, const QString& valueParameter,
                          const QString& seed);

private:
    bool probeFails(const QString& probe, const SqlParams& params = {});
    void create(const struct TableDefinition& table);
    void seedRecusaAudio();
    void seedNoticeRow();

    Database& m_db;
    Dialogs& m_dialogs;
    QString m_noticeNumber;
};

} // namespace tulipax
