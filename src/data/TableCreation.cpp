/*
 * Creates the tables that a later version finds missing and fills each one with its starting rows,
 * using one Database held by reference. Each public table method runs its catalogue CREATE
 * statement and then inserts through the private row helpers, so no insert runs before its table
 * exists. all() calls the seven table methods in a fixed sequence. Starting content comes from
 * fixed lists: sample messages for resources, the reserved chatbot replies, and the notice number
 * given at construction.
 */
#include "data/TableCreation.h"

#include "data/Database.h"
#include "data/TableCatalogue.h"

#include <QHash>

namespace tulipax {
namespace {

// Keys are Recurso names. QHash::value returns an empty QString for any other name, so recurso
// with an unknown name stores empty text.
const QHash<QString, QString>& sampleReplies() {
    static const QHash<QString, QString> replies{
        {QStringLiteral("RecusaLigacao"),
         QStringLiteral("Mensagem de teste. Crie a mensagem que seu cliente receberá ao tentar "
                        "te ligar.")},
        {QStringLiteral("RecusaAudio"),
         QStringLiteral("Mensagem de teste. Crie a mensagem que seu cliente receberá ao te enviar "
                        "um áudio.")},
    };
    return replies;
}

} // namespace

// Written the way a small shop talks to its customers; the user rewrites them on the
// settings page. "FINALIZAAT" announces the rating list that the attendant's finish sends
// after it; the grades thank for the rating they record.
const QList<SeededReply>& TableCreation::reservedReplies() {
    // Each pair is an Identificacao and its Mensagem, in the form that reply() inserts into
    // tab_chatbot. The list is built once and keeps this order.
    static const QList<SeededReply> replies{
        {QStringLiteral("SAIR"),
         QStringLiteral("Pronto! Você não vai mais receber nossas mensagens. Se precisar de "
                        "alguma coisa, é só chamar por aqui.")},
        {QStringLiteral("IDENTIFICAMSG"),
         QStringLiteral("Não quer mais receber nossas mensagens? Responda SAIR.")},
        {QStringLiteral("INATIVACHATBOT"),
         QStringLiteral("Como não recebemos sua resposta, encerramos este atendimento. Quando "
                        "precisar, é só mandar uma mensagem!")},
        {QStringLiteral("INATIVACHATBOTAT"),
         QStringLiteral("Como não recebemos sua resposta, encerramos o atendimento automático. "
                        "Seu pedido para falar com um atendente continua registrado e logo "
                        "alguém da nossa equipe vai falar com você.")},
        {QStringLiteral("FINALIZAAT"),
         QStringLiteral("Seu atendimento foi finalizado. Muito obrigado pelo contato! Antes de "
                        "ir, conte como foi: escolha uma nota na lista que vamos enviar a "
                        "seguir.")},
        {QStringLiteral("ÓTIMO"),
         QStringLiteral("Que bom que você gostou! Obrigado pela avaliação. Estamos sempre à "
                        "disposição.")},
        {QStringLiteral("REGULAR"),
         QStringLiteral("Obrigado pela avaliação! Vamos trabalhar para que o seu próximo "
                        "atendimento seja ainda melhor.")},
        {QStringLiteral("RUIM"),
         QStringLiteral("Sentimos muito que o atendimento não tenha sido bom. Obrigado por nos "
                        "contar: vamos melhorar.")},
    };
    return replies;
}

// The number is moved in and used only by noticeRow, as the NumEnvia of the seeded notice.
TableCreation::TableCreation(Database& db, QString defaultNoticeNumber)
    : m_db(db)
    , m_noticeNumber(std::move(defaultNoticeNumber)) {}

void TableCreation::configsGeral() {
    // "Telefone" is the only general setting seeded here. "Botoes" is added later, by
    // ShellSettings::menuStyle, when it is missing.
    m_db.execute(TableCatalogue::configsGeral().createStatement());
    m_db.execute(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values "
                                "(:STipoConfig, :SConfig)"),
                 {{QStringLiteral("STipoConfig"), QStringLiteral("Telefone")},
                  {QStringLiteral("SConfig"), QStringLiteral("iPhone")}});
}

void TableCreation::modelomsgs() {
    m_db.execute(TableCatalogue::modelomsgs().createStatement());
}

void TableCreation::envioestavel() {
    m_db.execute(TableCatalogue::envioestavel().createStatement());
    // Seeding the notice row gives ShellSettings::saveStabilityNotice, which only updates, a row
    // to rewrite.
    noticeRow();
}

void TableCreation::habilitasaida() {
    m_db.execute(TableCatalogue::habilitasaida().createStatement());
    // Both switches start on. By contrast, ShellSettings::exitSwitchSeeded adds a missing switch
    // off.
    for (const int codigo : {1, 2})
        exitSwitch(codigo, true);
}

void TableCreation::avaliacaoChatbot() {
    m_db.execute(TableCatalogue::avaliacaoChatbot().createStatement());
}

void TableCreation::habilitarecursos() {
    m_db.execute(TableCatalogue::habilitarecursos().createStatement());
    // Only RecusaLigacao is seeded, switched off and carrying its sample message.
    recurso(QStringLiteral("RecusaLigacao"));
}

void TableCreation::lease() {
    m_db.execute(TableCatalogue::lease().createStatement());
}

// The sequence matters only as call order: the methods share no state beyond the connection.
void TableCreation::all() {
    configsGeral();
    habilitasaida();
    habilitarecursos();
    envioestavel();
    modelomsgs();
    avaliacaoChatbot();
    lease();
}

void TableCreation::noticeRow() {
    // Ativo starts false, so the notice stays idle until enabled. TempoEnvio 60000 ms is one
    // minute between notices.
    m_db.execute(QStringLiteral("insert into tab_envioestavel (Ativo, Mensagem, NumEnvia, "
                                "TempoEnvio) values (:bAtivo, :SMensagem, :SNumEnvia, :ITempo)"),
                 {{QStringLiteral("bAtivo"), false},
                  {QStringLiteral("SMensagem"), QStringLiteral("BOT Ativo")},
                  {QStringLiteral("SNumEnvia"), m_noticeNumber},
                  {QStringLiteral("ITempo"), 60000}});
}

void TableCreation::exitSwitch(int codigo, bool on) {
    // Codigo is bound as text, the same way ShellSettings does, even though the column is INTEGER;
    // conversion is left to the database.
    m_db.execute(
        QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values (:SCod, :bLigado)"),
        {{QStringLiteral("SCod"), QString::number(codigo)}, {QStringLiteral("bLigado"), on}});
}

void TableCreation::recurso(const QString& name) {
    // Habilita starts false. The message is "" for names not in sampleReplies.
    m_db.execute(QStringLiteral("insert into tab_habilitarecursos (recurso, habilita, "
                                "mensagem) values (:sRecurso, :bhabilita, :Smensagem) "),
                 {{QStringLiteral("sRecurso"), name},
                  {QStringLiteral("bhabilita"), false},
                  {QStringLiteral("Smensagem"), sampleReplies().value(name)}});
}

void TableCreation::reply(const SeededReply& reply) {
    // Only the identification, the message and the request flag are bound. The file, audio and
    // recording-time columns are written as literals equal to their column defaults: false, '' and
    // '0'.
    m_db.execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                                "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio) "
                                "values (:SId, :SMsg, false, '', :BAtendimento, false, '0')"),
                 {{QStringLiteral("SId"), reply.identificacao},
                  {QStringLiteral("SMsg"), reply.mensagem},
                  {QStringLiteral("BAtendimento"), reply.solicitaAtendimento}});
}

} // namespace tulipax
