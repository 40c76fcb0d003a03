#include "chatbot/widgets/ChatbotPage.h"
#include "data/DeskLease.h"
#include "data/ShellSettings.h"
#include "platform/testing/TestPlatform.h"
#include "support/BackendDatabase.h"
#include "widgets/UserActionGuard.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace tulipax::testing {
namespace {

const DeskIdentity caixa1{QStringLiteral("caixa-1"), 101};
const DeskIdentity caixa2{QStringLiteral("caixa-2"), 202};

// One desk's chatbot page: its own connection, settings and guard, on the shared clock and
// dialogs.
struct Desk {
    Desk(std::unique_ptr<Database> connection, TestPlatform& platform, const DeskIdentity& me)
        : db{std::move(connection)}
        , settings{*db}
        , guard{platform.dialogs}
        , page{settings, guard, *db, platform.services(), me} {}

    std::unique_ptr<Database> db;
    ShellSettings settings;
    UserActionGuard guard;
    ChatbotPage page;
};

// Two desks on one installed database (the local file or the tests' server), their clock at
// 04/03/2026 09:00 (virtual).
class ChatbotPageLeaseTest : public InstalledOnEitherBackend {
protected:
    std::unique_ptr<Desk> desk(const DeskIdentity& me) {
        return std::make_unique<Desk>(db->openForCurrentThread(), platform, me);
    }

    TestPlatform platform;
};

INSTANTIATE_TEST_SUITE_P(Backends, ChatbotPageLeaseTest, bothBackends(), backendName);

// The first desk to switch the chatbot on answers; the second is told which desk does and
// its switch stays off. On the local file there is one desk: both switch on as before.
TEST_P(ChatbotPageLeaseTest, OnlyTheDeskHoldingTheLeaseSwitchesTheChatbotOn) {
    const auto first = desk(caixa1);
    const auto second = desk(caixa2);
    first->page.chatbotSwitch()->setChecked(true);
    EXPECT_TRUE(first->page.chatbotSwitch()->isChecked());
    EXPECT_TRUE(first->page.answersHere());
    platform.clock.advance(60000);
    second->page.buttonsSwitch()->setChecked(true);
    second->page.chatbotSwitch()->setChecked(true);
    if (!db->isShared()) {
        EXPECT_TRUE(second->page.chatbotSwitch()->isChecked());
        EXPECT_TRUE(second->page.answersHere());
        EXPECT_TRUE(platform.dialogs.shown().isEmpty());
        return;
    }
    const QString refusal =
        QStringLiteral("O chatbot está ativo no computador caixa-1 desde 09:00");
    EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Information),
              (QStringList{refusal, refusal}));
    EXPECT_FALSE(second->page.chatbotSwitch()->isChecked());
    EXPECT_FALSE(second->page.buttonsSwitch()->isChecked());
    EXPECT_FALSE(second->page.answersHere());
    EXPECT_TRUE(first->page.answersHere());

    // Switched off, the first desk gives the lease back at once.
    first->page.chatbotSwitch()->setChecked(false);
    EXPECT_FALSE(first->page.answersHere());
    second->page.chatbotSwitch()->setChecked(true);
    EXPECT_TRUE(second->page.chatbotSwitch()->isChecked());
    EXPECT_TRUE(second->page.answersHere());
}

// A lease that cannot be renewed, taken over or with the server gone, switches the chatbot
// off on that desk with a message; never silently.
TEST_P(ChatbotPageLeaseTest, ALostLeaseSwitchesTheChatbotOffWithAMessage) {
    if (!db->isShared())
        GTEST_SKIP() << "one desk on the local file: nothing can take the lease from it";
    const struct {
        const char* name;
        std::function<void(Desk&)> fault;
        QString message;
    } cases[] = {
        {"taken over",
         [this](Desk&) {
             db->execute(QStringLiteral("update tab_lease set Computador = 'caixa-2', Processo "
                                        "= 202"));
         },
         QStringLiteral("O chatbot está ativo no computador caixa-2 desde")},
        {"server gone", [](Desk& d) { d.db->close(); },
         QStringLiteral("Não foi possível renovar a reserva \"chatbot\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("delete from tab_lease"));
        platform.dialogs.clear();
        const auto first = desk(caixa1);
        QSignalSpy state{&first->page, &ChatbotPage::chatbotStateChanged};
        first->page.chatbotSwitch()->setChecked(true);
        first->page.buttonsSwitch()->setChecked(true);
        ASSERT_TRUE(first->page.answersHere());
        c.fault(*first);
        platform.clock.advance(DeskLease::kRenewMsecs);
        EXPECT_FALSE(first->page.answersHere());
        EXPECT_FALSE(first->page.chatbotSwitch()->isChecked());
        EXPECT_FALSE(first->page.buttonsSwitch()->isChecked());
        ASSERT_FALSE(state.isEmpty());
        EXPECT_EQ(state.last().at(0).toString(), QString{});
        const QStringList warnings = platform.dialogs.texts(ScriptedDialogs::Kind::Warning);
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(c.message)) << warnings[0].toStdString();
    }
}

} // namespace
} // namespace tulipax::testing
