#pragma once

#include <QString>

namespace tulipax {

class Database;

// Creates the tables that later versions of the program added, each with the rows it starts
// with. The installation step creates all of them, so a new data root never sees a repair
// box; the self-repair creates the ones an older file lacks. One place for both, so the two
// can never start a table differently.
class TableCreation final {
public:
    TableCreation(Database& db, QString defaultNoticeNumber);

    void configsGeral();     // with ("Telefone", "iPhone")
    void modelomsgs();       // empty
    void envioestavel();     // with the stability-notice row
    void habilitasaida();    // with both exit-list switches on
    void avaliacaoChatbot(); // empty
    void habilitarecursos(); // with "RecusaLigacao"
    // Every one of them, in the order of the catalogue.
    void all();

    // Single rows, also used when a table exists but lacks them.
    void noticeRow();
    void exitSwitch(int codigo, bool on);
    // "RecusaLigacao" or "RecusaAudio", switched off, with its sample reply text.
    void recurso(const QString& name);

private:
    Database& m_db;
    QString m_noticeNumber;
};

} // namespace tulipax
