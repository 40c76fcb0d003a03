/*
 * Drives a SessionController over the fixture's engine double and virtual clock through one
 * scripted walk. The walk runs from no session, through login, polling, the account becoming known
 * and logout, to a disconnect that comes from the phone. SetUp builds the settings and controller
 * over the fixture's database, guard and platform services. It then turns every state change,
 * start and end signal into a line in reports, so each step can compare exactly what the
 * controller said since the step before.
 */
#include "AppFixture.h"

#include "app/SessionController.h"
#include "data/ShellSettings.h"
#include "widgets/UserActionGuard.h"

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// The session on its own, over the engine double, in virtual time: what it says it is and
// what it reports, step by step, with no header reading it back.
class SessionControllerTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        settings = std::make_unique<ShellSettings>(*db);
        session =
            std::make_unique<SessionController>(&engine, *settings, guard, platform.services());
        // Each connection uses the session as its context object, so Qt drops the lambda together
        // with the controller.
        QObject::connect(session.get(), &SessionController::connectionStateChanged, session.get(),
                         [this](ConnectionState state) { reports << stateName(state); });
        QObject::connect(session.get(), &SessionController::sessionStarted, session.get(),
                         [this](const QString& number) { reports << "started " + number; });
        QObject::connect(session.get(), &SessionController::sessionEnded, session.get(),
                         [this] { reports << QStringLiteral("ended"); });
    }

    // Turns a state into the word the expected lists use; the empty return after the switch is
    // reached only by a value outside the three enumerators.
    static QString stateName(ConnectionState state) {
        switch (state) {
        case ConnectionState::Offline:
            return QStringLiteral("offline");
        case ConnectionState::Connecting:
            return QStringLiteral("connecting");
        case ConnectionState::Online:
            return QStringLiteral("online");
        }
        return {};
    }

    // Shares the fixture's scripted dialogs, so any box raised while an action runs is recorded in
    // platform.dialogs.
    UserActionGuard guard{platform.dialogs};
    std::unique_ptr<ShellSettings> settings;
    std::unique_ptr<SessionController> session;
    QStringList reports;
};

TEST_F(SessionControllerTest, StateIsAValueThatFollowsLoginPollAndLogout) {
    struct Step {
        const char* what;
        std::function<void()> act;
        ConnectionState state;
        QStringList reported; // since the step before
    };
    // Three seconds of virtual time: each step that needs the controller to look at the engine
    // again relies on a poll falling inside this advance.
    const auto poll = [this] { platform.clock.advance(3000); };
    const Step steps[] = {
        {"a poll without a session", poll, ConnectionState::Offline, {}},
        {"the logo's double click",
         [this] {
             // The double only claims to be connecting; login must report Connecting at once, with
             // no clock advance.
             engine.connecting = true;
             session->login();
         },
         ConnectionState::Connecting,
         {"connecting"}},
        {"a poll while the browser starts", poll, ConnectionState::Connecting, {}},
        {"the login page closed",
         [&] {
             // With the double neither connecting nor connected, the next poll drops back to
             // Offline and reports it once.
             engine.connecting = false;
             poll();
         },
         ConnectionState::Offline,
         {"offline"}},
        {"the session ready",
         [&] {
             engine.connected = true;
             poll();
         },
         ConnectionState::Online,
         {"online"}},
        {"a poll of a running session", poll, ConnectionState::Online, {}},
        {"the account known",
         [this] { emit engine.OnGetMyNumber(); },
         ConnectionState::Online,
         {"started 5511987654321"}},
        {"the disconnect link",
         [this] { session->logout(); },
         ConnectionState::Offline,
         {"offline", "ended"}},
        {"the phone ends a session already ended",
         [this] { emit engine.OnDisconnectedBrute(); },
         ConnectionState::Offline,
         {"ended"}},
    };
    // reports is cleared before each act, so a step's list holds only what that act caused; an
    // empty list means the state held and no signal was repeated.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        reports.clear();
        step.act();
        EXPECT_EQ(session->state(), step.state);
        EXPECT_EQ(reports, step.reported);
    }
    // Across the whole walk exactly one message box appeared, and the number announced at start is
    // still held after both ends.
    EXPECT_EQ(session->accountNumber(), QStringLiteral("5511987654321"));
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              QStringList{QStringLiteral("Conexão foi finalizada pelo celular")});
}

} // namespace
} // namespace tulipax::testing
