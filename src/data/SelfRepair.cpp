#include "data/SelfRepair.h"

#include "data/DatabaseMessages.h"
#include "data/TableCatalogue.h"
#include "platform/Dialogs.h"

#include <QRegularExpression>

namespace tulipax {
namespace {

QString updateCreated(const QString& table) {
    return QStringLiteral("Tivemos uma atualização e foi necessário criar a tabela: ") + table +
           QStringLiteral(". Se essa mensagem aparecer mais que uma vez, solicite atendimento do "
                          "suporte");
}

QString willCreate(const QString& table) {
    return QStringLiteral("Seu sistema não possui uma tabela [") + table +
           QStringLiteral("] de uma atualização. Ela será criada agora. ");
}

const QString recusaLigacaoText = QStringLiteral(
    "Mensagem de teste. Crie a mensagem que seu cliente receberá ao tentar te ligar.");
const QString recusaAudioText = QStringLiteral(
    "Mensagem de teste. Crie a mensagem que seu cliente receberá ao te enviar um áudio.");

const QString insertRecurso =
    QStringLiteral("insert into tab_habilitarecursos (recurso, habilita, "
                   "mensagem) values (:sRecurso, :bhabilita, :Smensagem) ");
const QString insertSwitch =
    QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values (:SCod, :bLigado)");
const QString probeRecurso =
    QStringLiteral("select * from tab_habilitarecursos where recurso = :TipoRecurso ");
const QString probeSwitch = QStringLiteral("select Ligado from tab_habilitasaida where Codigo = ");

} // namespace

SelfRepair::SelfRepair(Database& db, Dialogs& dialogs, QString defaultNoticeNumber)
    : m_db(db)
    , m_dialogs(dialogs)
    , m_noticeNumber(std::move(defaultNoticeNumber)) {}

// Any failure of the probe counts as a missing table; if the table was there after all,
// the CREATE that follows fails and that error reaches the user.
bool SelfRepair::probeFails(const QString& probe, const SqlParams& params) {
    try {
        m_db.select(probe, params);
        return false;
    } catch (const DatabaseError&) {
        return true;
    }
}

void SelfRepair::create(const TableDefinition& table) {
    m_db.execute(table.createStatement());
}

SelfRepair::Outcome SelfRepair::configsGeral() {
    const QString probe = QStringLiteral("select * from tab_configsGeral where TipoConfig = ") +
                          jetLiteral(QStringLiteral("Telefone"));
    if (!probeFails(probe))
        return Outcome::Present;
    create(TableCatalogue::configsGeral());
    m_db.execute(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values "
                                "(:STipoConfig, :SConfig)"),
                 {{QStringLiteral("STipoConfig"), QStringLiteral("Telefone")},
                  {QStringLiteral("SConfig"), QStringLiteral("iPhone")}});
    m_dialogs.information(updateCreated(QStringLiteral("tab_configsGeral")));
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::modelomsgs() {
    if (!probeFails(QStringLiteral("select * from tab_modelomsgs")))
        return Outcome::Present;
    m_dialogs.message(willCreate(QStringLiteral("tab_modelomsgs")));
    create(TableCatalogue::modelomsgs());
    return Outcome::Created;
}

// The notice settings are saved by an update of every row, so an empty table would lose
// them silently: the row is added whenever it is missing.
SelfRepair::Outcome SelfRepair::envioestavel() {
    if (!probeFails(QStringLiteral("select * from tab_envioestavel"))) {
        if (m_db.select(QStringLiteral("select * from tab_envioestavel")).isEmpty())
            seedNoticeRow();
        return Outcome::Present;
    }
    m_dialogs.message(willCreate(QStringLiteral("tab_envioestavel")));
    create(TableCatalogue::envioestavel());
    seedNoticeRow();
    return Outcome::Created;
}

void SelfRepair::seedNoticeRow() {
    m_db.execute(QStringLiteral("insert into tab_envioestavel (Ativo, Mensagem, NumEnvia, "
                                "TempoEnvio) values (:bAtivo, :SMensagem, :SNumEnvia, :ITempo)"),
                 {{QStringLiteral("bAtivo"), false},
                  {QStringLiteral("SMensagem"), QStringLiteral("BOT Ativo")},
                  {QStringLiteral("SNumEnvia"), m_noticeNumber},
                  {QStringLiteral("ITempo"), 60000}});
}

SelfRepair::Outcome SelfRepair::habilitasaida() {
    if (!probeFails(probeSwitch + QLatin1Char('1')))
        return Outcome::Present;
    m_dialogs.message(QStringLiteral("Seu sistema não possui uma tabela de uma atualização. Ela "
                                     "será criada agora. Após o erro, clique novamente no menu "
                                     "desejado."));
    create(TableCatalogue::habilitasaida());
    for (const int codigo : {1, 2}) {
        m_db.execute(insertSwitch, {{QStringLiteral("SCod"), QString::number(codigo)},
                                    {QStringLiteral("bLigado"), true}});
    }
    return Outcome::Created;
}

void SelfRepair::seedMissingExitSwitches() {
    for (const int codigo : {1, 2}) {
        if (!m_db.select(probeSwitch + QString::number(codigo)).isEmpty())
            continue;
        m_db.execute(insertSwitch, {{QStringLiteral("SCod"), QString::number(codigo)},
                                    {QStringLiteral("bLigado"), false}});
    }
}

SelfRepair::Outcome SelfRepair::avaliacaoChatbot() {
    if (!probeFails(QStringLiteral("select top 1 NumFone from tab_avaliacaoChatbot")))
        return Outcome::Present;
    create(TableCatalogue::avaliacaoChatbot());
    m_dialogs.information(updateCreated(QStringLiteral("tab_avaliacaoChatbot")));
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::habilitarecursos() {
    const SqlParams ligacao{{QStringLiteral("TipoRecurso"), QStringLiteral("RecusaLigacao")}};
    if (!probeFails(probeRecurso, ligacao)) {
        seedRecusaAudio();
        return Outcome::Present;
    }
    create(TableCatalogue::habilitarecursos());
    m_db.execute(insertRecurso, {{QStringLiteral("sRecurso"), QStringLiteral("RecusaLigacao")},
                                 {QStringLiteral("bhabilita"), false},
                                 {QStringLiteral("Smensagem"), recusaLigacaoText}});
    m_dialogs.information(updateCreated(QStringLiteral("tab_habilitarecursos")));
    return Outcome::Created;
}

void SelfRepair::seedRecusaAudio() {
    const SqlParams audio{{QStringLiteral("TipoRecurso"), QStringLiteral("RecusaAudio")}};
    if (!m_db.select(probeRecurso, audio).isEmpty())
        return;
    m_db.execute(insertRecurso, {{QStringLiteral("sRecurso"), QStringLiteral("RecusaAudio")},
                                 {QStringLiteral("bhabilita"), false},
                                 {QStringLiteral("Smensagem"), recusaAudioText}});
}

QString SelfRepair::settingOrSeed(const QString& tipoConfig, const QString& valueParameter,
                                  const QString& seed) {
    static const QRegularExpression parameterName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!parameterName.match(valueParameter).hasMatch())
        throw DatabaseError(DatabaseMessages::missingParameter(valueParameter));
    const QString read = QStringLiteral("select Config from tab_configsGeral where TipoConfig = ") +
                         jetLiteral(tipoConfig);
    ResultSet rows = m_db.select(read);
    if (rows.isEmpty()) {
        m_db.execute(QStringLiteral("insert into tab_configsGeral  (TipoConfig, Config) values "
                                    "(:STipoConfig, :") +
                         valueParameter + QLatin1Char(')'),
                     {{QStringLiteral("STipoConfig"), tipoConfig}, {valueParameter, seed}});
        rows = m_db.select(read);
    }
    return rows.text(0, QStringLiteral("Config"));
}

} // namespace tulipax
