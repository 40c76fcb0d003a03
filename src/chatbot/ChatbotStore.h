#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace tulipax {

class Database;
class ResultSet;

// One row of the reply table.
struct ReplyEntry {
    QString Identificacao;
    QString Mensagem;
    bool EnviaArquivo{};
    QString CaminhoArquivo;
    bool SolicitaAtendimento{};
    bool AudioGravado{};
    QString TempoAudio;
};

// The reply-table row `row` of a select over tab_chatbot's columns.
ReplyEntry replyEntryAt(const ResultSet& rows, int row);

// A feature switch of tab_habilitarecursos with the reply it sends when it acts.
struct FeatureSwitch {
    bool habilita{};
    QString mensagem;
};

// Every statement the chatbot runs, in the dialect and with the texts the tables have always
// been read and written with. Missing rows read as empty values; a failing statement throws
// DatabaseError for the caller's boundary to report.
class ChatbotStore final {
public:
    explicit ChatbotStore(Database& db);

    // The trimmed ChatbotTempo setting; "1" selects the managed mode.
    QString chatbotMode();
    bool chatbotOn();
    // The setting "Botoes" asks for menus as numbered text; the row is added when missing.
    bool numberedMenus();
    // "RecusaAudio" or "RecusaLigacao"; off with an empty text when the row is missing.
    FeatureSwitch feature(const QString& recurso);

    QStringList startWords();
    // The main menu; an empty entry when it is missing.
    ReplyEntry rootEntry();
    // The entries whose Identificacao satisfies `matches`, in table order. The table is read
    // afresh on every call, so an edit applies to the very next message; only the
    // identifiers are read for every entry, the other columns for the matching ones alone.
    QList<ReplyEntry> replies(const std::function<bool(const QString&)>& matches);
    // The Mensagem of the first entry named `identificacao`, empty when there is none.
    QString replyText(const QString& identificacao);
    QString exitText();
    // The Rotulo of each button row of the entry, in table order.
    QStringList buttons(const QString& identificacao);
    bool hasOpenRequest(const QString& telefone);

    void recordReceived(const QString& numrecebido, const QDateTime& when);
    void recordRequest(const QString& nome, const QString& telefone, const QDateTime& when);
    void recordRating(const QString& numFone, const QString& nome, const QString& nota,
                      const QDateTime& when);
    void recordDoNotSend(const QString& numero);

private:
    QList<qint64> matchingCodes(const std::function<bool(const QString&)>& matches);

    Database& m_db;
};

} // namespace tulipax
