/*
 * Gives the chatbot editor one place for its reads and writes. Reply entries pass straight through
 * to ReplyStore, while the buttons of tab_auxBotoes and the start words of tab_chatbotmsg are
 * queried here on the shared Database with bound parameters. The one column name that is not
 * bound, in setEntryField, is checked against a fixed list first. reset and shownButtons combine
 * both sides: reset clears entries and then buttons outside the reserved identifiers, and
 * shownButtons reads identifiers, start words and buttons to mark which presses the chatbot
 * answers.
 */
#include "chatbot/editor/ChatbotEditorStore.h"

#include "chatbot/KeywordEngine.h"
#include "data/Database.h"
#include "messaging/NumberedMenu.h"

#include <QSet>

namespace tulipax {

namespace {

// A parenthesised SQL list that reset appends after "not in", so the same reserved identifiers
// survive in both the reply table and the button table.
const QString kReserved =
    QStringLiteral("('#SERVICO#','SAIR','ÓTIMO','REGULAR','RUIM', 'IDENTIFICAMSG', "
                   "'INATIVACHATBOT', 'INATIVACHATBOTAT','FINALIZAAT')");

// The columns the grid may write; anything else is refused before it reaches the SQL.
const QStringList kEditableColumns{
    QStringLiteral("Identificacao"),       QStringLiteral("Mensagem"),
    QStringLiteral("EnviaArquivo"),        QStringLiteral("CaminhoArquivo"),
    QStringLiteral("SolicitaAtendimento"), QStringLiteral("AudioGravado"),
    QStringLiteral("TempoAudio")};

} // namespace

ChatbotEditorStore::ChatbotEditorStore(Database& db)
    : m_db{db}
    , m_replies{db} {}

QList<KeyedReplyEntry> ChatbotEditorStore::entries() {
    return m_replies.entries();
}

void ChatbotEditorStore::setEntryField(qint64 codigo, const QString& column,
                                       const QVariant& value) {
    // Only an exact, case-sensitive name passes, so "mensagem" is refused. The refusal is thrown
    // as DatabaseError so the caller's action boundary reports it like a failed statement.
    if (!kEditableColumns.contains(column))
        throw DatabaseError{QStringLiteral("A coluna %1 não pode ser alterada.").arg(column)};
    m_replies.setEntryField(codigo, column, value);
}

void ChatbotEditorStore::deleteEntry(qint64 codigo) {
    m_replies.deleteEntry(codigo);
}

void ChatbotEditorStore::addEntry(const ReplyEntry& entry) {
    m_replies.addEntry(entry);
}

std::optional<ReplyEntry> ChatbotEditorStore::findEntry(const QString& identificacao,
                                                        const QString& mensagem) {
    return m_replies.findEntry(identificacao, mensagem);
}

void ChatbotEditorStore::editEntry(const QString& identificacaoAntes, const QString& mensagemAntes,
                                   const ReplyEntry& entry) {
    m_replies.editEntry(identificacaoAntes, mensagemAntes, entry);
}

void ChatbotEditorStore::reset() {
    // Entries are deleted first, then buttons, each by its own statement, and both keep the rows
    // whose identifier is in kReserved.
    m_replies.deleteAllBut(kReserved);
    m_db.execute(QStringLiteral("delete from tab_auxBotoes where IdentificaBotao not in ") +
                 kReserved);
}

QStringList ChatbotEditorStore::identifiers() {
    return m_replies.identifiers();
}

QList<EditorButton> ChatbotEditorStore::buttons(const std::optional<QString>& identificacao) {
    // With an identifier, the rows are filtered by a bound parameter. Without one, every button
    // row is read in the order the select returns them.
    const ResultSet rows =
        identificacao
            ? m_db.select(QStringLiteral("Select * from tab_auxBotoes where  IdentificaBotao = "
                                         ":SIdentifica"),
                          {{QStringLiteral("SIdentifica"), *identificacao}})
            : m_db.select(QStringLiteral("Select * from tab_auxBotoes"));
    QList<EditorButton> result;
    for (int row = 0; row < rows.count(); ++row)
        result.append({rows.text(row, QStringLiteral("IdentificaBotao")),
                       rows.text(row, QStringLiteral("Rotulo"))});
    return result;
}

// Keyed the way the keyword engine compares, so the mark says exactly what a press gets.
QList<ShownButton> ChatbotEditorStore::shownButtons(const std::optional<QString>& identificacao) {
    // Both key sets are built once per call, so identifiers() and startWords() are each read once
    // and each button costs only set lookups.
    QSet<QString> entryKeys;
    for (const QString& entry : identifiers())
        entryKeys.insert(KeywordEngine::identifierKey(entry));
    QSet<QString> wordKeys;
    for (const StartWord& word : startWords()) {
        // A blank start word answers nothing.
        const QString key = KeywordEngine::startWordKey(word.MsgsInicio);
        if (!key.isEmpty())
            wordKeys.insert(key);
    }
    QList<ShownButton> result;
    for (const EditorButton& button : buttons(identificacao)) {
        const std::optional<MenuButton> parsed = parseButton(button.Rotulo);
        // A row that cannot be read goes out as written (parseButtons).
        const QString label = parsed ? parsed->text : button.Rotulo.trimmed();
        // Only reply buttons and rows that do not parse send text back. For example, a link button
        // has replies false and is answered at once. An unreadable row "  Sim " becomes the label
        // "Sim" and is answered only if its identifier key or start-word key is stored.
        const bool replies = !parsed || parsed->kind == MenuButton::Kind::Reply;
        const bool answered = !replies || entryKeys.contains(KeywordEngine::identifierKey(label)) ||
                              wordKeys.contains(KeywordEngine::startWordKey(label));
        result.append({button, label, answered});
    }
    return result;
}

// Counts the rows the select returns, which is 0 when the entry has no buttons.
int ChatbotEditorStore::buttonCount(const QString& identificacao) {
    return m_db
        .select(QStringLiteral("select * from tab_auxbotoes where IdentificaBotao = :SBotao"),
                {{QStringLiteral("SBotao"), identificacao}})
        .count();
}

void ChatbotEditorStore::addButton(const QString& identificacao, const QString& rotulo) {
    m_db.execute(QStringLiteral("insert into tab_auxbotoes (identificabotao, Rotulo) values "
                                "(:SIde, :SRotulo) "),
                 {{QStringLiteral("SIde"), identificacao}, {QStringLiteral("SRotulo"), rotulo}});
}

// Matches on both identifier and label, so every duplicate row of that pair is deleted together.
void ChatbotEditorStore::deleteButton(const EditorButton& button) {
    m_db.execute(QStringLiteral("Delete from tab_auxbotoes where IdentificaBotao = :Sid and "
                                "Rotulo = :SRotulo"),
                 {{QStringLiteral("Sid"), button.IdentificaBotao},
                  {QStringLiteral("SRotulo"), button.Rotulo}});
}

// Deletes every button of the entry in one statement.
void ChatbotEditorStore::removeButtons(const QString& identificacao) {
    m_db.execute(QStringLiteral("delete from tab_auxbotoes where identificabotao = :SIde"),
                 {{QStringLiteral("SIde"), identificacao}});
}

QList<StartWord> ChatbotEditorStore::startWords() {
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_chatbotmsg"));
    QList<StartWord> result;
    for (int row = 0; row < rows.count(); ++row)
        result.append({rows.integer(row, QStringLiteral("Codigo")),
                       rows.text(row, QStringLiteral("MsgsInicio"))});
    return result;
}

// Only the word is written; Codigo is left to the table.
void ChatbotEditorStore::addStartWord(const QString& word) {
    m_db.execute(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values (:SPalavra)"),
                 {{QStringLiteral("SPalavra"), word}});
}

void ChatbotEditorStore::setStartWord(qint64 codigo, const QString& word) {
    m_db.execute(
        QStringLiteral("update tab_chatbotmsg set MsgsInicio = :SPalavra where Codigo = :ICodigo"),
        {{QStringLiteral("SPalavra"), word}, {QStringLiteral("ICodigo"), codigo}});
}

void ChatbotEditorStore::deleteStartWord(qint64 codigo) {
    m_db.execute(QStringLiteral("delete from tab_chatbotmsg where Codigo = :ICodigo"),
                 {{QStringLiteral("ICodigo"), codigo}});
}

} // namespace tulipax
