#pragma once

#include "messaging/ReplyStore.h"

#include <QList>
#include <QString>

#include <optional>

namespace tulipax {

class Database;

// A feature that can be switched on with a message of its own (tab_habilitarecursos):
// the refusal of calls or of voice notes.
struct Recurso {
    bool habilita{};
    QString mensagem;
};

// A row of the do-not-send list.
struct BlockedNumber {
    qint64 codigo{};
    QString numero;
};

// A stored reply button; both columns together identify it, as the table has no key.
struct StoredButton {
    QString identificaBotao;
    QString rotulo;
};

// What the general settings page reads and writes beyond the shell's own switches: the
// reply texts it edits, the call and voice-note refusals, the do-not-send list and the
// buttons sent with the closing message. The page shows and edits; the SQL lives here, but
// for the reply texts, which the reply table's one store reads and writes.
class GeneralSettings final {
public:
    explicit GeneralSettings(Database& db);

    std::optional<Recurso> recurso(const QString& name);
    void setRecursoEnabled(const QString& name, bool on);
    void setRecursoMessage(const QString& name, const QString& text);

    // The Mensagem of the tab_chatbot row; empty when the row is missing.
    QString replyText(const QString& identificacao);
    using Saved = ReplyStore::Saved;
    // Adds the row when it is missing (no file, no attendance request), else rewrites its text.
    Saved saveReply(const QString& identificacao, const QString& text);

    // Newest first.
    QList<BlockedNumber> blockedNumbers();
    void addBlockedNumber(const QString& numero);
    void changeBlockedNumber(qint64 codigo, const QString& numero);
    void deleteBlockedNumber(qint64 codigo);

    QList<StoredButton> buttons(const QString& identificaBotao);
    // Stores the button `label` under `identificaBotao`, its id being the label followed by
    // `idSuffix`.
    void addButton(const QString& identificaBotao, const QString& label, const QString& idSuffix);
    void deleteButton(const StoredButton& button);

private:
    Database& m_db;
};

} // namespace tulipax
