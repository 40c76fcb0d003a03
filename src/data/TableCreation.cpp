#include "data/TableCreation.h"

#include "data/Database.h"
#include "data/TableCatalogue.h"

#include <QHash>

namespace tulipax {
namespace {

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

TableCreation::TableCreation(Database& db, QString defaultNoticeNumber)
    : m_db(db)
    , m_noticeNumber(std::move(defaultNoticeNumber)) {}

void TableCreation::configsGeral() {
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
    noticeRow();
}

void TableCreation::habilitasaida() {
    m_db.execute(TableCatalogue::habilitasaida().createStatement());
    for (const int codigo : {1, 2})
        exitSwitch(codigo, true);
}

void TableCreation::avaliacaoChatbot() {
    m_db.execute(TableCatalogue::avaliacaoChatbot().createStatement());
}

void TableCreation::habilitarecursos() {
    m_db.execute(TableCatalogue::habilitarecursos().createStatement());
    recurso(QStringLiteral("RecusaLigacao"));
}

void TableCreation::all() {
    configsGeral();
    habilitasaida();
    habilitarecursos();
    envioestavel();
    modelomsgs();
    avaliacaoChatbot();
}

void TableCreation::noticeRow() {
    m_db.execute(QStringLiteral("insert into tab_envioestavel (Ativo, Mensagem, NumEnvia, "
                                "TempoEnvio) values (:bAtivo, :SMensagem, :SNumEnvia, :ITempo)"),
                 {{QStringLiteral("bAtivo"), false},
                  {QStringLiteral("SMensagem"), QStringLiteral("BOT Ativo")},
                  {QStringLiteral("SNumEnvia"), m_noticeNumber},
                  {QStringLiteral("ITempo"), 60000}});
}

void TableCreation::exitSwitch(int codigo, bool on) {
    m_db.execute(
        QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values (:SCod, :bLigado)"),
        {{QStringLiteral("SCod"), QString::number(codigo)}, {QStringLiteral("bLigado"), on}});
}

void TableCreation::recurso(const QString& name) {
    m_db.execute(QStringLiteral("insert into tab_habilitarecursos (recurso, habilita, "
                                "mensagem) values (:sRecurso, :bhabilita, :Smensagem) "),
                 {{QStringLiteral("sRecurso"), name},
                  {QStringLiteral("bhabilita"), false},
                  {QStringLiteral("Smensagem"), sampleReplies().value(name)}});
}

} // namespace tulipax
