#include "chatbot/ChatbotStore.h"

#include "data/Database.h"
#include "data/ShellSettings.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tulipax {
namespace {

// Dates go to the database as day-first text, which the dialect layer converts.
QString dayFirst(const QDateTime& when) {
    return when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// A name the page did not give is stored as an empty text: the rating columns refuse null.
QString notNull(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

QString firstText(const ResultSet& rows, const QString& field) {
    return rows.isEmpty() ? QString{} : rows.text(0, field);
}

} // namespace

ReplyEntry replyEntryAt(const ResultSet& rows, int row) {
    return {rows.text(row, QStringLiteral("Identificacao")),
            rows.text(row, QStringLiteral("Mensagem")),
            rows.flag(row, QStringLiteral("EnviaArquivo")),
            rows.text(row, QStringLiteral("CaminhoArquivo")),
            rows.flag(row, QStringLiteral("SolicitaAtendimento")),
            rows.flag(row, QStringLiteral("AudioGravado")),
            rows.text(row, QStringLiteral("TempoAudio"))};
}

ChatbotStore::ChatbotStore(Database& db)
    : m_db{db} {}

QString ChatbotStore::chatbotMode() {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_configsGeral where TipoConfig = :SConfig"),
                    {{QStringLiteral("SConfig"), QStringLiteral("ChatbotTempo")}});
    return firstText(rows, QStringLiteral("Config")).trimmed();
}

bool ChatbotStore::chatbotOn() {
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_chatbotAtivo "));
    return !rows.isEmpty() && rows.flag(0, QStringLiteral("Ligado"));
}

bool ChatbotStore::numberedMenus() {
    return ShellSettings{m_db}.numberedMenus();
}

FeatureSwitch ChatbotStore::feature(const QString& recurso) {
    const ResultSet rows = m_db.select(
        QStringLiteral("select * from tab_habilitarecursos where recurso = :TipoRecurso "),
        {{QStringLiteral("TipoRecurso"), recurso}});
    if (rows.isEmpty())
        return {};
    return {rows.flag(0, QStringLiteral("habilita")), rows.text(0, QStringLiteral("mensagem"))};
}

QStringList ChatbotStore::startWords() {
    const ResultSet rows = m_db.select(QStringLiteral("select MsgsInicio from tab_chatbotmsg"));
    QStringList words;
    for (int row = 0; row < rows.count(); ++row)
        words << rows.text(row, QStringLiteral("MsgsInicio"));
    return words;
}

ReplyEntry ChatbotStore::rootEntry() {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_chatbot where Identificacao = :NNum "),
                    {{QStringLiteral("NNum"), QStringLiteral("0")}});
    return rows.isEmpty() ? ReplyEntry{} : replyEntryAt(rows, 0);
}

QList<ReplyEntry> ChatbotStore::replies(const std::function<bool(const QString&)>& matches) {
    QList<ReplyEntry> entries;
    for (const qint64 codigo : matchingCodes(matches)) {
        const ResultSet rows =
            m_db.select(QStringLiteral("select * from tab_chatbot where Codigo = :NCodigo"),
                        {{QStringLiteral("NCodigo"), codigo}});
        // An entry deleted between the two reads is no longer in the table.
        if (!rows.isEmpty())
            entries << replyEntryAt(rows, 0);
    }
    return entries;
}

// The whole table is scanned with one cursor that keeps a single row: a message costs one
// pass over the identifiers, not a copy of every reply text.
QList<qint64> ChatbotStore::matchingCodes(const std::function<bool(const QString&)>& matches) {
    QSqlQuery query{m_db.connection()};
    query.setForwardOnly(true);
    if (!query.exec(Database::translate(
            QStringLiteral("select Codigo, Identificacao from tab_chatbot order by Codigo"))))
        throw DatabaseError(QStringLiteral("Não foi possível ler as respostas do chatbot: ") +
                            query.lastError().text());
    QList<qint64> codes;
    while (query.next()) {
        if (matches(query.value(1).toString()))
            codes << query.value(0).toLongLong();
    }
    if (query.lastError().isValid())
        throw DatabaseError(QStringLiteral("Não foi possível ler as respostas do chatbot: ") +
                            query.lastError().text());
    return codes;
}

QString ChatbotStore::replyText(const QString& identificacao) {
    const ResultSet rows =
        m_db.select(QStringLiteral("Select * from tab_chatbot where identificacao = :SIdentifica"),
                    {{QStringLiteral("SIdentifica"), identificacao}});
    return firstText(rows, QStringLiteral("mensagem"));
}

QString ChatbotStore::exitText() {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_chatbot where Identificacao = ") +
                    jetLiteral(QStringLiteral("SAIR")));
    return firstText(rows, QStringLiteral("Mensagem"));
}

QStringList ChatbotStore::buttons(const QString& identificacao) {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_auxBotoes where IdentificaBotao = :SNum"),
                    {{QStringLiteral("SNum"), identificacao}});
    QStringList labels;
    for (int row = 0; row < rows.count(); ++row)
        labels << rows.text(row, QStringLiteral("Rotulo"));
    return labels;
}

bool ChatbotStore::hasOpenRequest(const QString& telefone) {
    return !m_db.select(QStringLiteral("Select * from tab_solicitacaoAtendimentoChat where "
                                       "NumeroTelefone = :STel and StatusAtendimento = false"),
                        {{QStringLiteral("STel"), telefone}})
                .isEmpty();
}

void ChatbotStore::recordReceived(const QString& numrecebido, const QDateTime& when) {
    m_db.execute(
        QStringLiteral("insert into tab_msgrecebidaschatbot (numrecebido, idMsgDigitada, "
                       "horarecebido,\nstatusresposta)\nvalues\n(:Snumrecebido,:SidMsgDigitada, "
                       ":Shorarecebido,\n:Sstatusresposta)"),
        {{QStringLiteral("Snumrecebido"), numrecebido},
         {QStringLiteral("SidMsgDigitada"), QStringLiteral("0")},
         {QStringLiteral("Shorarecebido"), when.toString(QStringLiteral("hh:mm"))},
         {QStringLiteral("Sstatusresposta"), QVariant{}}});
}

void ChatbotStore::recordRequest(const QString& nome, const QString& telefone,
                                 const QDateTime& when) {
    m_db.execute(QStringLiteral("Insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                                "NumeroTelefone, StatusAtendimento) ") +
                     QStringLiteral(" values  (:SNome, :SData, :SNumeroTelefone, "
                                    ":SStatusAtendimento) "),
                 {{QStringLiteral("SNome"), nome},
                  {QStringLiteral("SData"), dayFirst(when)},
                  {QStringLiteral("SNumeroTelefone"), telefone},
                  {QStringLiteral("SStatusAtendimento"), false}});
}

void ChatbotStore::recordRating(const QString& numFone, const QString& nome, const QString& nota,
                                const QDateTime& when) {
    m_db.execute(QStringLiteral("Insert Into tab_avaliacaoChatbot (NumFone, NomeCliente, "
                                "DataNota, Nota)\nvalues (:sNumFone, :sNomeCliente, :dDataNota, "
                                ":sNota)"),
                 {{QStringLiteral("sNumFone"), notNull(numFone)},
                  {QStringLiteral("sNomeCliente"), notNull(nome)},
                  {QStringLiteral("dDataNota"), dayFirst(when)},
                  {QStringLiteral("sNota"), nota}});
}

void ChatbotStore::recordDoNotSend(const QString& numero) {
    m_db.execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)\nvalues (:SNum)"),
                 {{QStringLiteral("SNum"), numero}});
}

} // namespace tulipax
