#include "AppFixture.h"

#include "app/CategoryButtons.h"
#include "app/StartPage.h"
#include "chatbot/widgets/ChatbotPage.h"
#include "platform/Clock.h"
#include "reports/widgets/ReportsPage.h"
#include "widgets/UserActionGuard.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// A database failure inside anything the user or a timer starts ends that action only: one
// error box, the data as it was, and a window that still answers.
class UserActionBoundaryTest : public AppFixture {
protected:
    // Takes a table away under the program's feet, as a broken or foreign file would.
    void hide(const char* table) {
        sql(QStringLiteral("alter table %1 rename to escondida_%1").arg(QLatin1String(table)));
    }
    QStringList errors() const { return platform.dialogs.texts(Kind::Error); }
};

TEST_F(UserActionBoundaryTest, FailingActionsShowOneMessageAndTheWindowGoesOn) {
    struct Case {
        const char* table;
        std::function<void()> act;
        const char* what;
    };
    const Case cases[] = {
        {"tab_chatbotAtivo", [this] { click(QStringLiteral("ChatBot")); },
         "Não foi possível abrir \"ChatBot\"."},
        {"tab_ChatBotAtivo", [this] { window->chatbotPage()->chatbotSwitch()->setChecked(true); },
         "Não foi possível ligar \"Habilitar Chatbot?\"."},
        {"tab_solicitacaoAtendimentoChat",
         [this] { click(QStringLiteral("Ver solicitações de atendimento")); },
         "Não foi possível abrir \"Ver solicitações de atendimento\"."},
        {"tab_envioestavel", [this] { platform.clock.advance(1000); },
         "Não foi possível enviar o aviso de estabilidade."},
    };
    sql(QStringLiteral("update tab_envioestavel set Ativo = true, TempoEnvio = 1000, "
                       "NumEnvia = '5511955554444'"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        open();
        platform.dialogs.clear();
        hide(c.table);
        c.act();
        ASSERT_EQ(errors().size(), 1);
        EXPECT_TRUE(errors()[0].startsWith(QString::fromUtf8(c.what))) << errors()[0].toStdString();
        EXPECT_TRUE(errors()[0].contains(QStringLiteral("Nenhuma alteração foi feita")));
        // The window still answers: another page opens.
        click(QStringLiteral("Relatórios"));
        EXPECT_EQ(window->currentPage(), window->reportsPage());
        sql(QStringLiteral("alter table escondida_%1 rename to %1").arg(QLatin1String(c.table)));
    }
}

TEST_F(UserActionBoundaryTest, AFailedSwitchGoesBackToWhatIsStored) {
    open();
    hide("tab_botoesAtivo");
    window->chatbotPage()->buttonsSwitch()->setChecked(true);
    EXPECT_FALSE(window->chatbotPage()->buttonsSwitch()->isChecked());
    EXPECT_EQ(errors().size(), 1);
}

// Each show step stands alone: a missing settings table costs its own controls, not the
// window, and the conversation manager still starts with the default inactivity time.
TEST_F(UserActionBoundaryTest, AFailingShowStepLeavesAUsableWindow) {
    sql(QStringLiteral("drop table tab_configsGeral"));
    open();
    EXPECT_FALSE(errors().isEmpty());
    ASSERT_TRUE(window->gestorSettings().has_value());
    EXPECT_EQ(window->gestorSettings()->tempoInatividade, 600000);
    EXPECT_EQ(window->currentPage(), window->startPage());
    click(QStringLiteral("Relatórios"));
    EXPECT_EQ(window->currentPage(), window->reportsPage());
}

// Each cause gets its own advice: only a locked file is a matter of another program, and only
// a damaged file is a matter of a backup.
TEST(UserActionGuard, EachDatabaseFaultGetsItsOwnAdvice) {
    const QString locked = QStringLiteral("não está aberto em outro programa");
    const QString nothing = QStringLiteral("Nenhuma alteração foi feita");
    const QString backup = QStringLiteral("restaure uma cópia de segurança");
    const QString disk = QStringLiteral("O disco está cheio ou com defeito");
    const struct {
        const char* name;
        DatabaseFault fault;
        QStringList said;
        QStringList unsaid;
    } cases[] = {
        {"locked", DatabaseFault::Locked, {nothing, locked}, {backup, disk}},
        {"damaged", DatabaseFault::Damaged, {backup}, {nothing, locked, disk}},
        {"disk full or failing", DatabaseFault::DiskFailure, {nothing, disk}, {locked, backup}},
        {"no known cause", DatabaseFault::Other, {nothing, locked}, {backup, disk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        UserActionGuard guard{dialogs};
        EXPECT_FALSE(guard.run(QStringLiteral("salvar a mensagem"),
                               [&] { throw DatabaseError(QStringLiteral("motivo"), c.fault); }));
        const QStringList shown = dialogs.texts(Kind::Error);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Não foi possível salvar a mensagem.")));
        for (const QString& phrase : c.said)
            EXPECT_TRUE(shown[0].contains(phrase)) << phrase.toStdString();
        for (const QString& phrase : c.unsaid)
            EXPECT_FALSE(shown[0].contains(phrase)) << phrase.toStdString();
    }
}

TEST(UserActionGuard, BoxesDoNotStackWhileOneIsOpen) {
    // A dialog that, while open, lets another failing action run (as a timer would).
    class ReentrantDialogs final : public Dialogs {
    public:
        std::function<void()> whileOpen;
        QStringList errors;
        void error(const QString& text, const QString&) override {
            errors << text;
            if (auto again = std::exchange(whileOpen, {}))
                again();
        }
        void information(const QString&, const QString&) override {}
        void warning(const QString&, const QString&) override {}
        void message(const QString&, const QString&) override {}
        bool confirm(const QString&, const QString&) override { return false; }
        QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
        QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    } dialogs;
    UserActionGuard guard{dialogs};
    const auto fail = [] { throw DatabaseError(QStringLiteral("bloqueado")); };
    dialogs.whileOpen = [&] { EXPECT_FALSE(guard.run(QStringLiteral("b"), fail)); };
    EXPECT_FALSE(guard.run(QStringLiteral("a"), fail));
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(guard.run(QStringLiteral("c"), [] {}));
    EXPECT_FALSE(guard.run(QStringLiteral("d"), fail));
    EXPECT_EQ(dialogs.errors.size(), 2);
}

} // namespace
} // namespace tulipax::testing
