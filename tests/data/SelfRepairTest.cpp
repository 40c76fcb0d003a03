#include "DataFixture.h"

#include "data/SelfRepair.h"
#include "platform/testing/ScriptedDialogs.h"

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;
using Outcome = SelfRepair::Outcome;

class SelfRepairTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        repair = std::make_unique<SelfRepair>(*db, dialogs, QStringLiteral("5511912345678"));
    }

    QList<Outcome> runAllSites() {
        return {repair->configsGeral(),  repair->modelomsgs(),       repair->envioestavel(),
                repair->habilitasaida(), repair->avaliacaoChatbot(), repair->habilitarecursos()};
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<SelfRepair> repair;
};

QString created(const char* table) {
    return QStringLiteral("Tivemos uma atualização e foi necessário criar a tabela: ") +
           QLatin1String(table) +
           QStringLiteral(
               ". Se essa mensagem aparecer mais que uma vez, solicite atendimento do suporte");
}

TEST_F(SelfRepairTest, FirstRunCreatesAndAnnouncesEachTableOnceSecondRunIsSilent) {
    EXPECT_EQ(runAllSites(), QList<Outcome>(6, Outcome::Created));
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
    ASSERT_EQ(dialogs.shown().size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(dialogs.shown()[i].kind, expected[i].first) << i;
        EXPECT_EQ(dialogs.shown()[i].text, expected[i].second) << i;
    }

    const ResultSet phone = db->select(QStringLiteral("select * from tab_configsGeral"));
    ASSERT_EQ(phone.count(), 1);
    EXPECT_EQ(phone.text(0, "TipoConfig") + phone.text(0, "Config"),
              QStringLiteral("TelefoneiPhone"));
    const ResultSet notice = db->select(QStringLiteral("select * from tab_envioestavel"));
    ASSERT_EQ(notice.count(), 1);
    EXPECT_FALSE(notice.flag(0, "Ativo"));
    EXPECT_EQ(notice.text(0, "Mensagem"), QStringLiteral("BOT Ativo"));
    EXPECT_EQ(notice.text(0, "NumEnvia"), QStringLiteral("5511912345678"));
    EXPECT_EQ(notice.integer(0, "TempoEnvio"), 60000);
    const ResultSet switches =
        db->select(QStringLiteral("select * from tab_habilitasaida order by Codigo"));
    ASSERT_EQ(switches.count(), 2);
    EXPECT_TRUE(switches.flag(0, "Ligado") && switches.flag(1, "Ligado"));
    const QString recursos = QStringLiteral("select * from tab_habilitarecursos");
    ASSERT_EQ(db->select(recursos).count(), 1);
    EXPECT_EQ(db->select(recursos).text(0, "Recurso"), QStringLiteral("RecusaLigacao"));

    dialogs.clear();
    EXPECT_EQ(runAllSites(), QList<Outcome>(6, Outcome::Present));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const ResultSet audio = db->select(recursos + QStringLiteral(" where Recurso = 'RecusaAudio'"));
    ASSERT_EQ(audio.count(), 1);
    EXPECT_FALSE(audio.flag(0, "habilita"));
    EXPECT_EQ(audio.text(0, "mensagem"),
              QStringLiteral("Mensagem de teste. Crie a mensagem que seu "
                             "cliente receberá ao te enviar um áudio."));
}

TEST_F(SelfRepairTest, ProbeFailingOnAnExistingTableLetsTheCreateErrorThrough) {
    db->execute(QStringLiteral("create table tab_configsGeral (Outra Char)"));
    db->execute(QStringLiteral("create table tab_habilitasaida (Outra Char)"));
    EXPECT_THROW(repair->configsGeral(), DatabaseError);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // announced only after a successful creation
    EXPECT_THROW(repair->habilitasaida(), DatabaseError);
    EXPECT_EQ(dialogs.texts(Kind::Message).size(), 1);
}

} // namespace
} // namespace tulipax::testing
