#pragma once

#include "messaging/ReplyStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tulipax {

class Database;

// A feature switch of tab_habilitarecursos with the reply it sends when it acts.
struct FeatureSwitch {
    bool habilita{};
    QString mensagem;
};

// Every statement the chatbot runs, in the dialect and with the texts the tables have always
// been read and written with: those on the reply table and the menu style are the shared
// ones of ReplyStore, the rest are the chatbot's own. Missing rows read as empty values; a
// failing statement throws DatabaseError for the caller's boundary to report.
class ChatbotStore final : public ReplyStore {
public:
    explicit ChatbotStore(Database& db);

    // The trimmed ChatbotTempo setting; "1" selects the managed mode.
    QString chatbotMode();
    bool chatbotOn();
    // "RecusaAudio" or "RecusaLigacao"; off with an empty text when the row is missing.
    FeatureSwitch feature(const QString& recurso);

    QStringList startWords();
    // The Rotulo of each button row of the entry, in table order.
    QStringList buttons(const QString& identificacao);
    bool hasOpenRequest(const QString& telefone);

    void recordReceived(const QString& numrecebido, const QDateTime& when);
    void recordRequest(const QString& nome, const QString& telefone, const QDateTime& when);
    void recordRating(const QString& numFone, const QString& nome, const QString& nota,
                      const QDateTime& when);
    void recordDoNotSend(const QString& numero);

private:
    Database& m_db;
};

} // namespace tulipax
