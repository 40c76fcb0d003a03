#include "chatbot/editor/ChatbotEditorStore.h"

#include "chatbot/KeywordEngine.h"
#include "chatbot/NumberedMenu.h"
#include "data/Database.h"

#include <QSet>

namespace tulipax {

namespace {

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
    : m_db{db} {}

QList<EditorEntry> ChatbotEditorStore::entries() {
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_chatbot"));
    QList<EditorEntry> result;
    for (int row = 0; row < rows.count(); ++row)
        result.append({rows.integer(row, QStringLiteral("Codigo")), replyEntryAt(rows, row)});
    return result;
}

void ChatbotEditorStore::setEntryField(qint64 codigo, const QString& column,
                                       const QVariant& value) {
    if (!kEditableColumns.contains(column))
        throw DatabaseError{QStringLiteral("A coluna %1 não pode ser alterada.").arg(column)};
    const QString parameter =
        value.typeId() == QMetaType::Bool ? QStringLiteral("BValor") : QStringLiteral("SValor");
    m_db.execute(QStringLiteral("update tab_chatbot set %1 = :%2 where Codigo = :ICodigo")
                     .arg(column, parameter),
                 {{parameter, value}, {QStringLiteral("ICodigo"), codigo}});
}

void ChatbotEditorStore::deleteEntry(qint64 codigo) {
    m_db.execute(QStringLiteral("Delete from tab_chatbot where codigo = :SCodigo "),
                 {{QStringLiteral("SCodigo"), codigo}});
}

void ChatbotEditorStore::addEntry(const ReplyEntry& entry) {
    m_db.execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                                "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio)  "
                                " values ( :SIdentifica, :SMsg, :BEnviaArquivo, :SCaminho, "
                                ":BSolicita, :BAudio, :STempoAudio) "),
                 {{QStringLiteral("SIdentifica"), entry.Identificacao},
                  {QStringLiteral("SMsg"), entry.Mensagem},
                  {QStringLiteral("BEnviaArquivo"), entry.EnviaArquivo},
                  {QStringLiteral("SCaminho"), entry.CaminhoArquivo},
                  {QStringLiteral("BSolicita"), entry.SolicitaAtendimento},
                  {QStringLiteral("BAudio"), entry.AudioGravado},
                  {QStringLiteral("STempoAudio"), entry.TempoAudio}});
}

std::optional<ReplyEntry> ChatbotEditorStore::findEntry(const QString& identificacao,
                                                        const QString& mensagem) {
    const ResultSet rows = m_db.select(
        QStringLiteral("Select * from tab_chatbot where Identificacao = :SIdentifica and "
                       "Mensagem = :SMensagem "),
        {{QStringLiteral("SIdentifica"), identificacao}, {QStringLiteral("SMensagem"), mensagem}});
    if (rows.isEmpty())
        return std::nullopt;
    return replyEntryAt(rows, 0);
}

void ChatbotEditorStore::editEntry(const QString& identificacaoAntes, const QString& mensagemAntes,
                                   const ReplyEntry& entry) {
    m_db.execute(
        QStringLiteral("update tab_chatbot set Identificacao = :SIdentifica, Mensagem = "
                       ":SMensagem,   EnviaArquivo = :BArquivo, CaminhoArquivo = :SArquivo, "
                       "SolicitaAtendimento = :BAtendimento, AudioGravado = :BAudio , TempoAudio "
                       "= :STempoAudio  Where Identificacao = :SIdentificaAntes and Mensagem = "
                       ":SMensagemAntes "),
        {{QStringLiteral("SIdentifica"), entry.Identificacao},
         {QStringLiteral("SMensagem"), entry.Mensagem},
         {QStringLiteral("BArquivo"), entry.EnviaArquivo},
         {QStringLiteral("SArquivo"), entry.CaminhoArquivo},
         {QStringLiteral("BAtendimento"), entry.SolicitaAtendimento},
         {QStringLiteral("BAudio"), entry.AudioGravado},
         {QStringLiteral("STempoAudio"), entry.TempoAudio},
         {QStringLiteral("SIdentificaAntes"), identificacaoAntes},
         {QStringLiteral("SMensagemAntes"), mensagemAntes}});
}

void ChatbotEditorStore::reset() {
    m_db.execute(QStringLiteral("delete from tab_chatbot where Identificacao not in ") + kReserved);
    m_db.execute(QStringLiteral("delete from tab_auxBotoes where IdentificaBotao not in ") +
                 kReserved);
}

QStringList ChatbotEditorStore::identifiers() {
    const ResultSet rows = m_db.select(QStringLiteral("SELECT identificacao FROM tab_chatbot"));
    QStringList result;
    for (int row = 0; row < rows.count(); ++row)
        result.append(rows.text(row, QStringLiteral("identificacao")));
    return result;
}

QList<EditorButton> ChatbotEditorStore::buttons(const std::optional<QString>& identificacao) {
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
        const bool replies = !parsed || parsed->kind == MenuButton::Kind::Reply;
        const bool answered = !replies || entryKeys.contains(KeywordEngine::identifierKey(label)) ||
                              wordKeys.contains(KeywordEngine::startWordKey(label));
        result.append({button, label, answered});
    }
    return result;
}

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

void ChatbotEditorStore::deleteButton(const EditorButton& button) {
    m_db.execute(QStringLiteral("Delete from tab_auxbotoes where IdentificaBotao = :Sid and "
                                "Rotulo = :SRotulo"),
                 {{QStringLiteral("Sid"), button.IdentificaBotao},
                  {QStringLiteral("SRotulo"), button.Rotulo}});
}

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
