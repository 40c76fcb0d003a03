#pragma once

#include <QList>
#include <QString>

namespace tulipax {

class Database;

// A reply of tab_chatbot with the text a new installation starts with.
struct SeededReply {
    QString identificacao;
    QString mensagem;
    bool solicitaAtendimento{};
};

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
    void lease();            // empty
    // Every one of them, in the order of the catalogue.
    void all();

    // Single rows, also used when a table exists but lacks them.
    void noticeRow();
    void exitSwitch(int codigo, bool on);
    // "RecusaLigacao" or "RecusaAudio", switched off, with its sample reply text.
    void recurso(const QString& name);

    // The replies the program sends by name (the exit text, the opt-out line, the inactivity
    // and closing notices, the thanks for each grade), each with a text ready to send: an
    // empty one would reach the customer as nothing at all.
    static const QList<SeededReply>& reservedReplies();
    // A text entry of tab_chatbot: no file, no recording.
    void reply(const SeededReply& reply);

private:
    Database& m_db;
    QString m_noticeNumber;
};

} // namespace tulipax
