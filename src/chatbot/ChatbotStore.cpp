/*
 * Reads and writes the chatbot's tables through the shared Database, each method one select or one
 * insert with named parameters. Reads turn missing rows into neutral values: an empty mode text,
 * the chatbot off, a default FeatureSwitch, empty lists. Dates are written as day-first text,
 * except the received time, which keeps only hours and minutes.
 */
#include "chatbot/ChatbotStore.h"

#include "data/Database.h"

namespace tulipax {
namespace {

// Dates go to the database as day-first text, which the dialect layer converts.
QString dayFirst(const QDateTime& when) {
    // hh is the 24-hour hour, as the format has no AM/PM marker; seconds are dropped.
    return when.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// A name the page did not give is stored as an empty text: the rating columns refuse null.
QString notNull(const QString& text) {
    // Only a null text is replaced; an empty one passes as it is.
    return text.isNull() ? QStringLiteral("") : text;
}

QString firstText(const ResultSet& rows, const QString& field) {
    // Only the first row is read; no rows gives a null QString, which chatbotMode trims to an
    // empty text.
    return rows.isEmpty() ? QString{} : rows.text(0, field);
}

} // namespace

ChatbotStore::ChatbotStore(Database& db)
    : ReplyStore{db}
    , m_db{db} {}

QString ChatbotStore::chatbotMode() {
    const ResultSet rows =
        m_db.select(QStringLiteral("select * from tab_configsGeral where TipoConfig = :SConfig"),
                    {{QStringLiteral("SConfig"), QStringLiteral("ChatbotTempo")}});
    return firstText(rows, QStringLiteral("Config")).trimmed();
}

bool ChatbotStore::chatbotOn() {
    const ResultSet rows = m_db.select(QStringLiteral("select * from tab_chatbotAtivo "));
    // Only the first row's Ligado flag counts; an empty table means off.
    return !rows.isEmpty() && rows.flag(0, QStringLiteral("Ligado"));
}

FeatureSwitch ChatbotStore::feature(const QString& recurso) {
    const ResultSet rows = m_db.select(
        QStringLiteral("select * from tab_habilitarecursos where recurso = :TipoRecurso "),
        {{QStringLiteral("TipoRecurso"), recurso}});
    // An unknown recurso gives the default-constructed switch.
    if (rows.isEmpty())
        return {};
    return {rows.flag(0, QStringLiteral("habilita")), rows.text(0, QStringLiteral("mensagem"))};
}

QStringList ChatbotStore::startWords() {
    const ResultSet rows = m_db.select(QStringLiteral("select MsgsInicio from tab_chatbotmsg"));
    QStringList words;
    // One entry per row, in the order the select returns them, duplicates included.
    for (int row = 0; row < rows.count(); ++row)
        words << rows.text(row, QStringLiteral("MsgsInicio"));
    return words;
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

// True when the phone has at least one request whose StatusAtendimento is still false.
bool ChatbotStore::hasOpenRequest(const QString& telefone) {
    return !m_db.select(QStringLiteral("Select * from tab_solicitacaoAtendimentoChat where "
                                       "NumeroTelefone = :STel and StatusAtendimento = false"),
                        {{QStringLiteral("STel"), telefone}})
                .isEmpty();
}

// idMsgDigitada is always written as "0" and statusresposta as a null value. The time keeps only
// hh:mm, so a message at 14:05:37 is stored as 14:05, without its day.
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
    // StatusAtendimento starts false, so hasOpenRequest finds this request for the phone from now
    // on.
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
    // Phone and name pass through notNull; the grade is stored as given.
    m_db.execute(QStringLiteral("Insert Into tab_avaliacaoChatbot (NumFone, NomeCliente, "
                                "DataNota, Nota)\nvalues (:sNumFone, :sNomeCliente, :dDataNota, "
                                ":sNota)"),
                 {{QStringLiteral("sNumFone"), notNull(numFone)},
                  {QStringLiteral("sNomeCliente"), notNull(nome)},
                  {QStringLiteral("dDataNota"), dayFirst(when)},
                  {QStringLiteral("sNota"), nota}});
}

void ChatbotStore::recordDoNotSend(const QString& numero) {
    // Each call inserts one row; nothing here checks whether the number is already listed.
    m_db.execute(QStringLiteral("Insert Into tab_numeronaoenvio (numero)\nvalues (:SNum)"),
                 {{QStringLiteral("SNum"), numero}});
}

} // namespace tulipax
