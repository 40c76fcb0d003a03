/*
 * Tests that SelfRepair creates each missing table on first run, announcing it through scripted
 * dialogs, and reports every table present on the next run without a word. They also check that a
 * creation error on a clashing table reaches the caller, and that older files quietly get the
 * missing reserved chatbot replies and the columns and table that shared desks need. Each test
 * runs on DataFixture's database, with a SelfRepair built in SetUp over it and a ScriptedDialogs
 * recorder whose shown() list keeps every dialog in the order it appeared.
 */
#include "DataFixture.h"

#include "data/SelfRepair.h"
#include "data/TableCatalogue.h"
#include "platform/testing/ScriptedDialogs.h"

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;
using Outcome = SelfRepair::Outcome;

class SelfRepairTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The phone number given here is the one later read back as NumEnvia of tab_envioestavel.
        repair = std::make_unique<SelfRepair>(*db, dialogs, QStringLiteral("5511912345678"));
    }

    // A braced list evaluates its elements left to right, so the six sites always run in this
    // order. The dialog list expected below follows the same order, so reordering these calls
    // breaks the comparison index by index.
    QList<Outcome> runAllSites() {
        return {repair->configsGeral(),  repair->modelomsgs(),       repair->envioestavel(),
                repair->habilitasaida(), repair->avaliacaoChatbot(), repair->habilitarecursos()};
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<SelfRepair> repair;
};

// Builds the Information text that three of the six sites show after creating their table.
QString created(const char* table) {
    return QStringLiteral("Tivemos uma atualização e foi necessário criar a tabela: ") +
           QLatin1String(table) +
           QStringLiteral(
               ". Se essa mensagem aparecer mais que uma vez, solicite atendimento do suporte");
}

TEST_F(SelfRepairTest, FirstRunCreatesAndAnnouncesEachTableOnceSecondRunIsSilent) {
    EXPECT_EQ(runAllSites(), QList<Outcome>(6, Outcome::Created));
    // Three sites announce with a Message instead. The one for tab_habilitasaida names no table
    // and asks the user to click the menu again.
    const QList<std::pair<Kind, QString>> expected{
        {Kind::Information, created("tab_configsGeral")},
        {Kind::Message, QStringLiteral("Seu sistema não possui uma tabela [tab_modelomsgs] de uma "
                                       "atualização. Ela será criada agora. ")},
        {Kind::Message,
         QStringLiteral("Seu sistema não possui uma tabela [tab_envioestavel] de uma "
                        "atualização. Ela será criada agora. ")},
        {Kind::Message, QStringLiteral("Seu sistema não possui uma tabela de uma atualização. Ela "
                                       "será criada agora. Após o erro, clique novamente no menu "
                                       "desejado.")},
        {Kind::Information, created("tab_avaliacaoChatbot")},
        {Kind::Information, created("tab_habilitarecursos")},
    };
    // Asserted rather than expected, so the loop below never indexes past either list.
    ASSERT_EQ(dialogs.shown().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialogs.shown()[i].kind, expected[i].first) << i;
        EXPECT_EQ(dialogs.shown()[i].text, expected[i].second) << i;
    }

    const ResultSet phone = db->select(QStringLiteral("select * from tab_configsGeral"));
    ASSERT_EQ(phone.count(), 1);
    // The seeded row is checked through its two columns joined: TipoConfig "Telefone" with Config
    // "iPhone".
    EXPECT_EQ(phone.text(0, "TipoConfig") + phone.text(0, "Config"),
              QStringLiteral("TelefoneiPhone"));
    const ResultSet notice = db->select(QStringLiteral("select * from tab_envioestavel"));
    ASSERT_EQ(notice.count(), 1);
    EXPECT_FALSE(notice.flag(0, "Ativo"));
    EXPECT_EQ(notice.text(0, "Mensagem"), QStringLiteral("BOT Ativo"));
    EXPECT_EQ(notice.text(0, "NumEnvia"), QStringLiteral("5511912345678"));
    // The default wait for the notice is 60000.
    EXPECT_EQ(notice.integer(0, "TempoEnvio"), 60000);
    const ResultSet switches =
        db->select(QStringLiteral("select * from tab_habilitasaida order by Codigo"));
    ASSERT_EQ(switches.count(), 2);
    EXPECT_TRUE(switches.flag(0, "Ligado") && switches.flag(1, "Ligado"));
    const QString recursos = QStringLiteral("select * from tab_habilitarecursos");
    ASSERT_EQ(db->select(recursos).count(), 1);
    EXPECT_EQ(db->select(recursos).text(0, "Recurso"), QStringLiteral("RecusaLigacao"));

    // Cleared, so the check after the second run sees only the dialogs that run showed.
    dialogs.clear();
    EXPECT_EQ(runAllSites(), QList<Outcome>(6, Outcome::Present));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Although the second run reports Present everywhere, it leaves a RecusaAudio row switched
    // off, next to the single RecusaLigacao row counted after the first run.
    const ResultSet audio = db->select(recursos + QStringLiteral(" where Recurso = 'RecusaAudio'"));
    ASSERT_EQ(audio.count(), 1);
    EXPECT_FALSE(audio.flag(0, "habilita"));
    EXPECT_EQ(audio.text(0, "mensagem"),
              QStringLiteral("Mensagem de teste. Crie a mensagem que seu "
                             "cliente receberá ao te enviar um áudio."));
}

TEST_F(SelfRepairTest, ProbeFailingOnAnExistingTableLetsTheCreateErrorThrough) {
    // Tables with these names but another column make the probe fail. The create then fails too,
    // because the table exists, and its DatabaseError reaches the caller.
    db->execute(QStringLiteral("create table tab_configsGeral (Outra Char)"));
    db->execute(QStringLiteral("create table tab_habilitasaida (Outra Char)"));
    EXPECT_THROW(repair->configsGeral(), DatabaseError);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // announced only after a successful creation
    EXPECT_THROW(repair->habilitasaida(), DatabaseError);
    // Unlike tab_configsGeral, tab_habilitasaida shows its Message before the failing creation, so
    // exactly one is recorded.
    EXPECT_EQ(dialogs.texts(Kind::Message).size(), 1);
}

// A file of an older installation with a reply table of its own: what the user wrote stays
// as it is, even an emptied text; only the rows that are not there are added, with a text,
// and nothing is announced. The next start finds nothing to add.
TEST_F(SelfRepairTest, MissingReservedRepliesAreAddedQuietlyAndTheUsersOnesKept) {
    // Every installed table is created first, so the only thing left to repair is the missing
    // reply rows.
    for (const TableDefinition& table : TableCatalogue::installedTables())
        db->execute(table.createStatement());
    const QList<std::pair<QString, QString>> own{
        {QStringLiteral("SAIR"), QStringLiteral("Até logo")},
        {QStringLiteral("FINALIZAAT"), QString{""}},
        {QStringLiteral("X"), QStringLiteral("outra")}};
    for (const auto& [id, text] : own)
        db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                                   "(:SId, :SMsg)"),
                    {{QStringLiteral("SId"), id}, {QStringLiteral("SMsg"), text}});

    // Returns the reserved identifiers it had to add. SAIR and FINALIZAAT are left out because the
    // user's rows already hold them.
    EXPECT_EQ(SelfRepair::reservedReplies(*db),
              (QStringList{"IDENTIFICAMSG", "INATIVACHATBOT", "INATIVACHATBOTAT", "ÓTIMO",
                           "REGULAR", "RUIM"}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const auto texts = [this](const QString& id) {
        const ResultSet rows = db->select(
            QStringLiteral("select Mensagem from tab_chatbot where Identificacao = :SId"),
            {{QStringLiteral("SId"), id}});
        QStringList found;
        for (int row = 0; row < rows.count(); ++row)
            found << rows.text(row, QStringLiteral("Mensagem"));
        return found;
    };
    EXPECT_EQ(texts(QStringLiteral("SAIR")), QStringList{QStringLiteral("Até logo")});
    // The emptied text is kept as it was and not replaced by a default.
    EXPECT_EQ(texts(QStringLiteral("FINALIZAAT")), QStringList{QString{}});
    for (const char* added : {"IDENTIFICAMSG", "INATIVACHATBOTAT", "RUIM"}) {
        const QStringList found = texts(QString::fromUtf8(added));
        ASSERT_EQ(found.size(), 1) << added;
        // Each added reply carries some non-blank text.
        EXPECT_FALSE(found[0].trimmed().isEmpty()) << added;
    }

    // A second call finds every reserved row and adds none.
    EXPECT_EQ(SelfRepair::reservedReplies(*db), QStringList{});
    // Nine rows: the user's three plus the six added.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_chatbot")).count(), 9);
}

// An older file has no lease table and its requests name no desk: both are added quietly,
// the requests keep every value and count as taken by nobody, and a second run changes
// nothing.
TEST_F(SelfRepairTest, WhatSharedDesksNeedIsAddedQuietlyAndTheRequestsKept) {
    // The request table as an older file has it, without the desk columns.
    db->execute(QStringLiteral("CREATE TABLE tab_solicitacaoAtendimentoChat ([Codigo] "
                               "AUTOINCREMENT PRIMARY KEY, [Nome] VARCHAR(255), [Data] DateTime, "
                               "[NumeroTelefone] VARCHAR(255), [StatusAtendimento] BIT NOT NULL "
                               "DEFAULT false);"));
    db->execute(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                               "NumeroTelefone, StatusAtendimento) values ('Ana', '03/04/2026 "
                               "10:00', '5511911110001@c.us', false)"));
    // Running twice shows that the second run changes neither the row nor the schema.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SelfRepair::sharedDesks(*db);
        const ResultSet rows =
            db->select(QStringLiteral("select * from tab_solicitacaoAtendimentoChat"));
        ASSERT_EQ(rows.count(), 1);
        // The two desk columns are appended after the existing ones.
        EXPECT_EQ(rows.fieldNames(),
                  (QStringList{"Codigo", "Nome", "Data", "NumeroTelefone", "StatusAtendimento",
                               "Estacao", "EstacaoProcesso"}));
        EXPECT_EQ(rows.text(0, "Nome") + QLatin1Char('|') + rows.text(0, "Data") +
                      QLatin1Char('|') + rows.text(0, "NumeroTelefone"),
                  QStringLiteral("Ana|03/04/2026 10:00:00|5511911110001@c.us"));
        EXPECT_EQ(rows.text(0, "Estacao"), QString{});
        // An empty desk and a process of 0 mark the request as taken by nobody.
        EXPECT_EQ(rows.integer(0, "EstacaoProcesso"), 0);
        // The lease table is created but left empty.
        EXPECT_TRUE(db->select(QStringLiteral("select * from tab_lease")).isEmpty());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
} // namespace tulipax::testing
