/*
 * Checks for tables added in later versions by running a probe query on each one, and when the
 * probe fails creates the table through TableCreation and tells the user through Dialogs. Each
 * public check returns Present or Created; probeFails turns any DatabaseError into a missing table
 * and logs it. Some checks also add rows an existing table lacks. The static reservedReplies and
 * sharedDesks work the same way with a TableCreation of their own and only log lines, no dialog.
 */
#include "data/SelfRepair.h"

#include "data/ServerSchema.h"
#include "data/TableCatalogue.h"
#include "platform/Dialogs.h"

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

// Takes its value through the named parameter, so habilitarecursos and seedRecusaAudio share it
// with different resources.
const QString probeRecurso =
    QStringLiteral("select * from tab_habilitarecursos where recurso = :TipoRecurso ");
// Ends at "Codigo = " so the caller appends the code: habilitasaida appends 1.
const QString probeSwitch = QStringLiteral("select Ligado from tab_habilitasaida where Codigo = ");

} // namespace

SelfRepair::SelfRepair(Database& db, Dialogs& dialogs, QString defaultNoticeNumber)
    : m_db(db)
    , m_dialogs(dialogs)
    , m_create(db, std::move(defaultNoticeNumber)) {}

// Any failure of the probe counts as a missing table; if the table was there after all,
// the CREATE that follows fails and that error reaches the user.
bool SelfRepair::probeFails(const QString& probe, const SqlParams& params) {
    try {
        m_db.select(probe, params);
        return false;
    } catch (const DatabaseError& error) {
        qInfo("Tabela ausente, será criada (%s): %s", qUtf8Printable(probe),
              qUtf8Printable(error.message()));
        return true;
    }
}

SelfRepair::Outcome SelfRepair::configsGeral() {
    // The probe value is built as a Jet literal with jetLiteral, not passed as a parameter.
    const QString probe = QStringLiteral("select * from tab_configsGeral where TipoConfig = ") +
                          jetLiteral(QStringLiteral("Telefone"));
    if (!probeFails(probe))
        return Outcome::Present;
    // Here the table is created before the notice, so a failed CREATE shows no notice; modelomsgs
    // and envioestavel show their message first.
    m_create.configsGeral();
    m_dialogs.information(updateCreated(QStringLiteral("tab_configsGeral")));
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::modelomsgs() {
    if (!probeFails(QStringLiteral("select * from tab_modelomsgs")))
        return Outcome::Present;
    m_dialogs.message(willCreate(QStringLiteral("tab_modelomsgs")));
    m_create.modelomsgs();
    return Outcome::Created;
}

// The notice settings are saved by an update of every row, so an empty table would lose
// them silently: the row is added whenever it is missing.
SelfRepair::Outcome SelfRepair::envioestavel() {
    if (!probeFails(QStringLiteral("select * from tab_envioestavel"))) {
        // The table exists, so a second read decides whether the single notice row has to be
        // added.
        if (m_db.select(QStringLiteral("select * from tab_envioestavel")).isEmpty())
            m_create.noticeRow();
        return Outcome::Present;
    }
    m_dialogs.message(willCreate(QStringLiteral("tab_envioestavel")));
    m_create.envioestavel();
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::habilitasaida() {
    if (!probeFails(probeSwitch + QLatin1Char('1')))
        return Outcome::Present;
    // The message tells the user to click the menu again, so this path shows it before creating.
    m_dialogs.message(QStringLiteral("Seu sistema não possui uma tabela de uma atualização. Ela "
                                     "será criada agora. Após o erro, clique novamente no menu "
                                     "desejado."));
    m_create.habilitasaida();
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::avaliacaoChatbot() {
    // "top 1" is Jet syntax; the probe reads one column so a table lacking it also counts as
    // missing.
    if (!probeFails(QStringLiteral("select top 1 NumFone from tab_avaliacaoChatbot")))
        return Outcome::Present;
    m_create.avaliacaoChatbot();
    m_dialogs.information(updateCreated(QStringLiteral("tab_avaliacaoChatbot")));
    return Outcome::Created;
}

SelfRepair::Outcome SelfRepair::habilitarecursos() {
    const SqlParams ligacao{{QStringLiteral("TipoRecurso"), QStringLiteral("RecusaLigacao")}};
    if (!probeFails(probeRecurso, ligacao)) {
        // The RecusaAudio row is checked only when the table was already there.
        seedRecusaAudio();
        return Outcome::Present;
    }
    m_create.habilitarecursos();
    m_dialogs.information(updateCreated(QStringLiteral("tab_habilitarecursos")));
    return Outcome::Created;
}

void SelfRepair::seedRecusaAudio() {
    const SqlParams audio{{QStringLiteral("TipoRecurso"), QStringLiteral("RecusaAudio")}};
    if (!m_db.select(probeRecurso, audio).isEmpty())
        return;
    m_create.recurso(QStringLiteral("RecusaAudio"));
}

// Looked up as the senders read them, so a row they would not find counts as missing.
QStringList SelfRepair::reservedReplies(Database& db) {
    TableCreation create{db, {}};
    QStringList added;
    for (const SeededReply& reply : TableCreation::reservedReplies()) {
        // Any row with this identifier counts, whatever its text, so the user's text is kept.
        if (!db.select(QStringLiteral("select * from tab_chatbot where Identificacao = :SId"),
                       {{QStringLiteral("SId"), reply.identificacao}})
                 .isEmpty())
            continue;
        create.reply(reply);
        qInfo("Resposta reservada %s ausente no banco de dados; criada com o texto inicial.",
              qUtf8Printable(reply.identificacao));
        added << reply.identificacao;
    }
    return added;
}

void SelfRepair::sharedDesks(Database& db) {
    // Unlike probeFails, a failed probe here is not logged.
    const auto lacks = [&db](const QString& probe) {
        try {
            db.select(probe);
            return false;
        } catch (const DatabaseError&) {
            return true;
        }
    };
    if (lacks(QStringLiteral("select top 1 Nome from tab_lease"))) {
        TableCreation{db, {}}.lease();
        qInfo("Tabela tab_lease criada.");
    }
    for (const TableCatalogue::AddedColumn& column : TableCatalogue::addedColumns()) {
        // A column counts as missing when selecting it fails; it is then added with the type the
        // catalogue gives.
        if (!lacks(QStringLiteral("select top 1 %1 from %2").arg(column.name, column.table)))
            continue;
        db.execute(
            QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(column.table, column.name, column.type));
        qInfo("Coluna %s acrescentada a %s.", qUtf8Printable(column.name),
              qUtf8Printable(column.table));
    }
    // Request watching is set up only on a shared database.
    if (db.isShared())
        ServerSchema::watchRequests(db);
}

} // namespace tulipax
