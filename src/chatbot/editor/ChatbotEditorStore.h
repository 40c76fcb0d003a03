#pragma once

#include "messaging/ReplyStore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace tulipax {

class Database;

// A stored reply button of tab_auxBotoes.
struct EditorButton {
    QString IdentificaBotao;
    QString Rotulo;
};

// A stored button as the user thinks of it: its label, and whether the chatbot answers the
// text a press sends back (the label), by an entry or a start word. A link or a call button
// sends nothing back, so it always counts as answered.
struct ShownButton {
    EditorButton stored;
    QString label;
    bool answered{};
};

// A start word of tab_chatbotmsg.
struct StartWord {
    qint64 Codigo{};
    QString MsgsInicio;
};

// The editor's reads and writes of the reply table (through its one store, ReplyStore), its
// buttons and the start words. Every failing statement throws DatabaseError for the caller's
// action boundary.
class ChatbotEditorStore final {
public:
    explicit ChatbotEditorStore(Database& db);

    QList<KeyedReplyEntry> entries();
    // The entry's columns that the grid edits in place, by column name.
    void setEntryField(qint64 codigo, const QString& column, const QVariant& value);
    void deleteEntry(qint64 codigo);
    void addEntry(const ReplyEntry& entry);
    // The first entry with this identifier and text; nullopt when there is none.
    std::optional<ReplyEntry> findEntry(const QString& identificacao, const QString& mensagem);
    // Every entry with the old identifier and text takes the new values.
    void editEntry(const QString& identificacaoAntes, const QString& mensagemAntes,
                   const ReplyEntry& entry);
    // Deletes every entry and button but those of the reserved identifiers.
    void reset();
    // Every identifier in table order, duplicates and reserved ones included.
    QStringList identifiers();

    // All buttons, or only those of one entry when `identificacao` is given.
    QList<EditorButton> buttons(const std::optional<QString>& identificacao = std::nullopt);
    // The same, with their labels and whether a press is answered.
    QList<ShownButton> shownButtons(const std::optional<QString>& identificacao = std::nullopt);
    int buttonCount(const QString& identificacao);
    void addButton(const QString& identificacao, const QString& rotulo);
    void deleteButton(const EditorButton& button);
    void removeButtons(const QString& identificacao);

    QList<StartWord> startWords();
    void addStartWord(const QString& word);
    void setStartWord(qint64 codigo, const QString& word);
    void deleteStartWord(qint64 codigo);

private:
    Database& m_db;
    ReplyStore m_replies;
};

} // namespace tulipax
