// The engine component's state machine against a fake browser host, in virtual time.
#include "FakeHost.h"
#include "SessionFixture.h"

#include "engine/EngineLog.h"
#include "engine/OwnerWindow.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/VOdezirConfig.h"
#include "engine/runtime/VOdezirJS.h"
#include "platform/testing/TestPlatform.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

using H = TTypeHeader;
using S = TStatusType;

// Builds one console line as the host reports it: an outer JSON object naming getBatteryLevel,
// whose result is itself a JSON text, so its inner quotes are escaped. For example, "15" gives
// result {\"result\":\"15\"}. The value stays a string so that a non-number such as "cheia" can be
// sent too.
QString batteryLine(const QString& value) {
    return QStringLiteral(R"({"name":"getBatteryLevel","result":"{\"result\":\"%1\"}"})")
        .arg(value);
}

// Builds a WPPCrashMonitor line with both health flags written as JSON true/false literals inside
// an escaped JSON result. For example, crashLine(true, false) reports a session that is
// authenticated but whose main page is not loaded.
QString crashLine(bool authenticated, bool mainLoaded) {
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    return QStringLiteral(
               R"({"name":"WPPCrashMonitor","result":"{\"result\":{\"authenticated\":%1,\"mainLoaded\":%2}}"})")
        .arg(flag(authenticated), flag(mainLoaded));
}

// Each test gets a fresh engine on top of the process-wide runtime. It also gets a host factory
// that hands out FakeHost objects and counts them, a terminator that only counts calls instead of
// ending the program, an event trail, and the list of error texts the engine raised.
class VodezirTest : public ::testing::Test {
protected:
    VodezirTest() {
        // The runtime has to exist before any engine is built; start() builds it only on its first
        // call, and every later test reuses it.
        SessionRuntime::start();
        engine = std::make_unique<Vodezir>(services);
        // The engine owns each host through the returned unique_ptr, and the fixture keeps only a
        // raw pointer to the latest one. So host is usable only while the engine still holds that
        // host.
        engine->setHostFactory([this](HostOwner& owner) -> std::unique_ptr<EngineHost> {
            auto made = std::make_unique<FakeHost>(owner);
            host = made.get();
            ++hostsMade;
            return made;
        });
        // Counting here lets tests check that the program would end, without ending the test
        // process.
        engine->setTerminator([this] { ++terminated; });
        // The trail holds a reference to the engine. It is declared after engine, so it is
        // destroyed first.
        trail = std::make_unique<EventTrail>(*engine);
        // Only the first text is kept; tests compare these texts against the engine's fixed error
        // messages.
        QObject::connect(engine.get(), &Vodezir::OnErroAndWarning, engine.get(),
                         [this](const QString& text, const QString&) { errors << text; });
    }

    // Starts the QR stage without the window, then has the fake host report that the server is
    // connected. This leaves the engine at Server_Connected for the tests that begin from a live
    // connection.
    void startConnected() {
        engine->FormQrCodeStart(false);
        ASSERT_NE(host, nullptr);
        host->report(H::Th_Connected);
    }

    TestPlatform test;
    // Copied from test.services(); it must be declared after test so that test is built first.
    PlatformServices services{test.services()};
    std::unique_ptr<Vodezir> engine;
    std::unique_ptr<EventTrail> trail;
    // Stays null until the engine first asks the factory for a host.
    FakeHost* host{};
    int hostsMade{0};
    int terminated{0};
    QStringList errors;
};

// Checks a desktop start from the first status to Inject_Initialized. With Ft_Desktop the first
// StartQrCode argument is 0, where the default presentation in the next test gives 1. Exactly one
// empty QR code must be raised.
TEST_F(VodezirTest, FullStartGoesThroughTheStatusesInOrder) {
    engine->setFormQrCodeType(TFormQrCodeType::Ft_Desktop);
    int emptyCodes = 0;
    QObject::connect(
        engine.get(), &Vodezir::OnGetQrCode, engine.get(),
        [&](QObject*, const TResultQRCodeClass& code) { emptyCodes += code.AQrCode.isEmpty(); });
    startConnected();
    host->report(H::Th_Initializing);

    EXPECT_EQ(trail->statuses, (QStringList{"Server_Connecting", "Server_ConnectingReaderCode",
                                            "Server_Connected", "Inject_Initialized"}));
    EXPECT_LT(trail->events.indexOf("OnConnected:Server_Connected"),
              trail->events.indexOf("OnAfterInitialize:Inject_Initialized"));
    EXPECT_EQ(host->calls.mid(0, 2), (QStringList{"Connect", "StartQrCode 0 0"}));
    EXPECT_TRUE(host->calls.contains("closeQrWindow")) << "the desktop QR window closes";
    EXPECT_TRUE(host->scripts.contains("getMyNumber();"));
    EXPECT_EQ(emptyCodes, 1) << "the application clears the code it shows itself";
    EXPECT_TRUE(engine->Authenticated());
    EXPECT_TRUE(engine->Auth(true));
}

// A second start while the first is still connecting reuses the host and calls StartQrCode again,
// this time with the last argument set to 1.
TEST_F(VodezirTest, SecondStartWhileConnectingOnlyRestartsTheQrStageWithTheWindow) {
    engine->FormQrCodeStart(false);
    engine->FormQrCodeStart(false);
    EXPECT_EQ(hostsMade, 1);
    EXPECT_EQ(host->calls.filter("StartQrCode"),
              (QStringList{"StartQrCode 1 0", "StartQrCode 1 1"}));
}

// In each closing status the start makes no host and Disconnect throws. There is one error dialog
// per refused start, so two in total.
TEST_F(VodezirTest, StartIsRefusedWhileTheLastSessionCloses) {
    for (S closing : {S::Server_Disconnecting, S::Inject_Destroying}) {
        engine->SetNewStatus(closing);
        engine->FormQrCodeStart(true);
        EXPECT_EQ(hostsMade, 0);
        EXPECT_THROW(engine->Disconnect(), EngineException);
    }
    EXPECT_EQ(test.dialogs.texts(ScriptedDialogs::Kind::Error).size(), 2);
    EXPECT_EQ(test.dialogs.texts().first(),
              "A sessão anterior ainda está sendo finalizada, tente novamente mais tarde");
}

// The factory here does not count through the fixture's lambda: hostsMade++ == 0 is true only on
// its first call, so only the first host fails to connect. The engine must drop that host, show
// the dialog and raise the error. A start from Server_Disconnected then builds a second, working
// host.
TEST_F(VodezirTest, HostWhoseBrowserFailsIsDroppedAndTheNextStartMakesANewOne) {
    engine->setHostFactory([this](HostOwner& owner) -> std::unique_ptr<EngineHost> {
        auto made = std::make_unique<FakeHost>(owner);
        made->failConnect = hostsMade++ == 0;
        host = made.get();
        return made;
    });
    engine->FormQrCodeStart(true);
    EXPECT_EQ(engine->host(), nullptr);
    EXPECT_TRUE(test.dialogs.texts().contains("Console ainda não obteve os comandos de INJECT JS"));
    EXPECT_TRUE(errors.contains("Erro ao criar browser no CEF"));

    engine->SetNewStatus(S::Server_Disconnected);
    engine->FormQrCodeStart(true);
    EXPECT_EQ(hostsMade, 2);
    EXPECT_NE(engine->host(), nullptr);
}

// Each case sets a status directly, reports one header, and checks the resulting status and the
// event names. For example, Th_Connected from Server_ConnectingReaderCode raises OnConnected then
// OnGetStatus, but a repeat in Server_Connected raises only OnGetStatus.
TEST_F(VodezirTest, ConnectionNotificationsMoveTheStatus) {
    struct Case {
        S before;
        H header;
        S after;
        QStringList events;
    };
    const Case cases[] = {
        {S::Server_ConnectingReaderCode,
         H::Th_Connected,
         S::Server_Connected,
         {"OnConnected", "OnGetStatus"}},
        {S::Server_Connected, H::Th_Connected, S::Server_Connected, {"OnGetStatus"}},
        {S::Server_Connected,
         H::Th_Disconnected,
         S::Server_Disconnected,
         {"OnDisconnected", "OnGetStatus"}},
        // Only a connected session falls back; an initialised one waits for its close-down.
        {S::Inject_Initialized, H::Th_Disconnected, S::Inject_Initialized, {"OnGetStatus"}},
        {S::Inject_Initialized, H::Th_Abort, S::Server_Disconnected, {"OnGetStatus"}},
        {S::Server_Connected, H::Th_Destroying, S::Inject_Destroying, {"OnGetStatus"}},
        {S::Server_Connecting, H::Th_ConnectingFt_HTTP, S::Server_Connecting, {}},
    };
    // All cases share this one host; SetNewStatus puts each case in its starting status.
    engine->FormQrCodeStart(false);
    for (const Case& c : cases) {
        engine->SetNewStatus(c.before);
        trail->events.clear();
        host->report(c.header);
        EXPECT_EQ(engine->Status(), c.after) << typeHeaderName(c.header).toStdString();
        QStringList names;
        for (const QString& event : trail->events)
            names << event.section(':', 0, 0);
        EXPECT_EQ(names, c.events) << typeHeaderName(c.header).toStdString();
    }
}

// Shows that the threshold is inclusive at 30: "30" fires low and "31" fires level. A non-number
// reads as level -1 and counts as low. Without handlers the level still updates but nothing fires.
TEST_F(VodezirTest, BatteryAnswerFiresByTheLowBatteryThreshold) {
    struct Case {
        bool handled;
        QString value;
        int level;
        const char* event;
    };
    const Case cases[] = {
        {false, "15", 15, nullptr}, {true, "15", 15, "low"},    {true, "30", 30, "low"},
        {true, "31", 31, "level"},  {true, "cheia", -1, "low"},
    };
    engine->FormQrCodeStart(false);
    QString fired;
    for (const Case& c : cases) {
        // Each handler is tied to this QObject, which is destroyed at the end of the iteration.
        // That disconnects the handler, so a case's handlers never fire in a later case.
        QObject context;
        if (c.handled) {
            QObject::connect(engine.get(), &Vodezir::OnLowBattery, &context,
                             [&] { fired = "low"; });
            QObject::connect(engine.get(), &Vodezir::OnGetBatteryLevel, &context,
                             [&] { fired = "level"; });
        }
        fired.clear();
        host->console(batteryLine(c.value));
        EXPECT_EQ(engine->BatteryLevel(), c.level) << c.value.toStdString();
        EXPECT_EQ(fired, QString::fromLatin1(c.event)) << c.value.toStdString();
    }
}

// Only connecting a receiver to OnLowBattery turns on the host's battery polling; the flag is
// false before that connection.
TEST_F(VodezirTest, AssigningTheLowBatteryHandlerMakesTheHostPollTheBattery) {
    engine->FormQrCodeStart(false);
    EXPECT_FALSE(host->monitorLowBattery);
    QObject::connect(engine.get(), &Vodezir::OnLowBattery, engine.get(), [] {});
    EXPECT_TRUE(host->monitorLowBattery);
}

// One call of OnWPPMonitorCrash: who sent it, whether a report came with it, and its third
// argument.
struct CrashEvent {
    QObject* sender;
    bool hadReport;
    bool monitorJsCrash;
};

// Eight 10-second steps, each followed by a healthy report, keep the watchdog silent. Then 80
// seconds without a line fire it exactly once. That call comes from a timer rather than the
// engine, carries no report, sets the third argument, and drops the status to Server_Disconnected.
TEST_F(VodezirTest, CrashWatchdogFiresOnlyAfterFortySecondsOfSilence) {
    QList<CrashEvent> crashes;
    QObject::connect(engine.get(), &Vodezir::OnWPPMonitorCrash, engine.get(),
                     [&](QObject* sender, TWppCrash* report, bool js) {
                         crashes.append({sender, report != nullptr, js});
                     });
    startConnected();
    host->report(H::Th_Initialized);
    host->startCrashMonitor();
    for (int i = 0; i < 8; ++i) {
        test.clock.advance(10000);
        // Each healthy report restarts the silence, so no gap here is longer than 10000 ms.
        host->console(crashLine(true, true));
    }
    EXPECT_TRUE(crashes.isEmpty());

    test.clock.advance(80000);
    ASSERT_EQ(crashes.size(), 1);
    EXPECT_TRUE(crashes[0].monitorJsCrash);
    EXPECT_FALSE(crashes[0].hadReport);
    EXPECT_NE(crashes[0].sender, engine.get()) << "the watchdog timer is the sender";
    EXPECT_EQ(engine->Status(), S::Server_Disconnected);
    EXPECT_TRUE(host->calls.contains("log WPPCrash: frmConsole parou de funcionar"));
}

// A report with mainLoaded false fires at once and again on every repeat. It carries the report
// and leaves the third argument false, unlike a watchdog call.
TEST_F(VodezirTest, UnhealthyReportFiresWithTheReportEachTime) {
    QList<CrashEvent> crashes;
    QObject::connect(engine.get(), &Vodezir::OnWPPMonitorCrash, engine.get(),
                     [&](QObject* sender, TWppCrash* report, bool js) {
                         // Here hadReport is true only when a report arrived and it says the main
                         // page is not loaded.
                         crashes.append({sender, report && !report->MainLoaded, js});
                     });
    startConnected();
    host->console(crashLine(true, false));
    host->console(crashLine(true, false));
    ASSERT_EQ(crashes.size(), 2);
    EXPECT_TRUE(crashes[0].hadReport);
    EXPECT_FALSE(crashes[0].monitorJsCrash);
    EXPECT_TRUE(
        host->calls.contains("log WPPCrash: Whatsapp parou, Autenticado: SIM Framework: NAO"));
}

// The first Disconnect posts one close-down and moves to Inject_Destroy, and a second call posts
// nothing more. The host is released only after kDestroyDelayMsec of virtual time.
TEST_F(VodezirTest, DisconnectWaitsForTheCloseDownAndASecondOneReturnsAtOnce) {
    startConnected();
    engine->Disconnect();
    EXPECT_EQ(engine->Status(), S::Inject_Destroy);
    engine->Disconnect();
    EXPECT_EQ(host->calls.count("postCloseDown"), 1);
    EXPECT_FALSE(host->calls.contains("forceDestroy"));
    test.clock.advance(Vodezir::kDestroyDelayMsec);
    EXPECT_EQ(engine->host(), nullptr);
}

// A host that never closes makes Disconnect wait on the test clock until the close is forced. The
// virtual time it spends must be at least 1000 ms but under 2000 ms past kForcedCloseAfterMsec.
TEST_F(VodezirTest, HangingCloseIsForcedAfterSixSeconds) {
    startConnected();
    host->hangOnClose = true;
    // Read from the test clock, so the measured time is the virtual time that Disconnect itself
    // advanced.
    const qint64 start = test.clock.monotonicMsecs();
    engine->Disconnect();
    EXPECT_EQ(engine->Status(), S::Inject_Destroy);
    EXPECT_TRUE(host->calls.contains("forceDestroy"));
    const qint64 took = test.clock.monotonicMsecs() - start;
    EXPECT_GE(took, Vodezir::kForcedCloseAfterMsec + 1000);
    EXPECT_LT(took, Vodezir::kForcedCloseAfterMsec + 2000);
}

// Even a forced close passes through all three close-down statuses in order and raises one empty
// QR code. Clearing the statuses first leaves only those that follow the disconnect.
TEST_F(VodezirTest, ForcedCloseStillGoesThroughEveryStatusOfTheCloseDown) {
    startConnected();
    host->report(H::Th_Initialized);
    host->hangOnClose = true;
    int emptyCodes = 0;
    QObject::connect(
        engine.get(), &Vodezir::OnGetQrCode, engine.get(),
        [&](QObject*, const TResultQRCodeClass& code) { emptyCodes += code.AQrCode.isEmpty(); });
    trail->statuses.clear();
    engine->Disconnect();
    EXPECT_EQ(trail->statuses,
              (QStringList{"Server_Disconnecting", "Inject_Destroying", "Inject_Destroy"}));
    EXPECT_EQ(emptyCodes, 1) << "the application clears a code it shows after the disconnect";
}

// The brute event is raised while the status is still Inject_Initialized, and only then does the
// close-down begin.
TEST_F(VodezirTest, PhoneEndingTheSessionRaisesTheBruteEventThenDisconnects) {
    startConnected();
    host->report(H::Th_Initialized);
    host->report(H::Th_ForceDisconnect);
    EXPECT_TRUE(trail->has("OnDisconnectedBrute:Inject_Initialized"));
    EXPECT_EQ(engine->Status(), S::Inject_Destroy);
    EXPECT_TRUE(host->calls.contains("postCloseDown"));
}

// A local OwnerWindow counts its hides. A separate visible widget must stay visible after the
// confirmed shutdown.
TEST_F(VodezirTest, ShutDownHidesOnlyTheWindowItWasGiven) {
    struct Window final : OwnerWindow {
        void hideForShutDown() override { ++hidden; }
        int hidden{};
    } window;
    QWidget other;
    other.show();
    engine->setOwnerWindow(&window);
    startConnected();
    test.dialogs.answerNextConfirm(true);
    engine->ShutDown(true);
    EXPECT_EQ(window.hidden, 1);
    EXPECT_TRUE(other.isVisible()) << "the engine hides no window of the program by itself";
}

// Declining the question leaves the status and the program alone, with exactly one dialog shown.
// Confirming ends the program once and moves to Inject_Destroy, after which a start builds no
// host.
TEST_F(VodezirTest, ShutDownAsksFirstAndEndsTheProgramOnlyWhenConfirmed) {
    startConnected();
    test.dialogs.answerNextConfirm(false);
    engine->ShutDown(true);
    EXPECT_EQ(terminated, 0);
    EXPECT_EQ(engine->Status(), S::Server_Connected);
    ASSERT_EQ(test.dialogs.shown().size(), 1);
    EXPECT_EQ(test.dialogs.shown()[0].text, "Deseja Finalizar a aplicação?");
    EXPECT_EQ(test.dialogs.shown()[0].caption, "Confirmação");

    test.dialogs.answerNextConfirm(true);
    engine->ShutDown(true);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(engine->Status(), S::Inject_Destroy);
    engine->FormQrCodeStart(true);
    EXPECT_EQ(hostsMade, 1) << "nothing starts while the program ends";
}

// Switching to Ft_None while connected stops the browser, drops to Server_Disconnected and raises
// one QR code. This counter counts every code, not only empty ones. Once the session is
// initialized, a change throws and leaves the type unchanged.
TEST_F(VodezirTest, QrPresentationChangesOnlyBeforeTheSessionIsUp) {
    startConnected();
    int emptyCodes = 0;
    QObject::connect(engine.get(), &Vodezir::OnGetQrCode, engine.get(),
                     [&](QObject*, const TResultQRCodeClass&) { ++emptyCodes; });
    engine->setFormQrCodeType(TFormQrCodeType::Ft_None);
    EXPECT_EQ(engine->Status(), S::Server_Disconnected);
    EXPECT_TRUE(host->calls.contains("StopWebBrowser"));
    EXPECT_EQ(emptyCodes, 1);

    engine->SetNewStatus(S::Inject_Initialized);
    EXPECT_THROW(engine->setFormQrCodeType(TFormQrCodeType::Ft_Desktop), EngineException);
    EXPECT_EQ(engine->FormQrCodeType(), TFormQrCodeType::Ft_None);
}

// With no host, assigning throws. After a desktop start, even assigning false shows the QR window
// once. Under Ft_None, assigning true shows no window and the getter stays false.
TEST_F(VodezirTest, AssigningQrShowingAlwaysShowsTheWindowOfThePresentation) {
    EXPECT_THROW(engine->setFormQrCodeShowing(true), EngineException) << "no window yet";
    engine->setFormQrCodeType(TFormQrCodeType::Ft_Desktop);
    engine->FormQrCodeStart(false);
    engine->setFormQrCodeShowing(false);
    EXPECT_EQ(host->calls.count("showQrWindow"), 1);
    engine->setFormQrCodeType(TFormQrCodeType::Ft_None);
    engine->setFormQrCodeShowing(true);
    EXPECT_FALSE(host->calls.contains("showWindow")) << "only a logged-in session is shown";
    EXPECT_FALSE(engine->FormQrCodeShowing());
}

// Three list answers arrive without their payload. Each one adds the same error text, and report()
// returns without throwing.
TEST_F(VodezirTest, ListAnswerWithoutItsObjectIsReportedNotThrown) {
    engine->FormQrCodeStart(false);
    for (H header : {H::Th_GetUnreadMessages, H::Th_SendTextMessageEx, H::Th_IncomingiCall})
        host->report(header);
    EXPECT_EQ(errors, QStringList(3, "Erro Desconhecido in Int_OnNotificationCenter"));
}

// OnAfterInjectJS is raised once for the first injection. After RebootWPP and a reload it is not
// raised again, though the session still reaches Inject_Initialized.
TEST_F(VodezirTest, ScriptInjectedAfterARebootIsNotAnnouncedAgain) {
    startConnected();
    host->injectScript();
    host->report(H::Th_Initializing);
    EXPECT_EQ(trail->events.filter("OnAfterInjectJS").size(), 1);
    engine->RebootWPP();
    host->reloaded();
    EXPECT_EQ(trail->events.filter("OnAfterInjectJS").size(), 1);
    EXPECT_TRUE(trail->has("OnAfterInitialize:Inject_Initialized"));
}

// An unread-messages line is mapped to its chat ids. While the host is marked released, a number
// check gets no answer; once the host is back, the same line is answered.
TEST_F(VodezirTest, ConsoleLinesReachTheirEventsThroughTheHostsProtocol) {
    QStringList unread;
    bool valid = false;
    QObject::connect(engine.get(), &Vodezir::OnGetUnReadMessages, engine.get(),
                     [&](TChatList* chats) {
                         for (const auto& chat : chats->Result)
                             unread << chat->Id;
                     });
    QObject::connect(engine.get(), &Vodezir::OnGetCheckIsValidNumber, engine.get(),
                     [&](const QString&, bool isValid) { valid = isValid; });
    const QString checkLine = QStringLiteral(
        R"({"name":"GetCheckIsValidNumber","result":"{\"result\":true,\"number\":\"55\"}"})");
    engine->FormQrCodeStart(false);
    host->console(QStringLiteral(
        R"({"name":"getUnreadMessages","result":"{\"result\":[{\"id\":\"5511@c.us\"}]}"})"));
    EXPECT_EQ(unread, QStringList{"5511@c.us"});

    host->released = true;
    host->console(checkLine);
    EXPECT_FALSE(valid) << "a session query answers only while its host is there";
    host->released = false;
    host->console(checkLine);
    EXPECT_TRUE(valid);
}

// The EngineLog is built with the same clock and path as the runtime, so it names the runtime's
// console file. The file is removed before the start so that only this run's lines are read.
// Logging is turned off again before the read.
TEST_F(VodezirTest, AcceptedScriptVersionsGoToTheConsoleLog) {
    TCEFConfig& runtime = SessionRuntime::start();
    runtime.setLogConsoleActive(true);
    const EngineLog log{test.clock, runtime.LogConsole(), true};
    QFile::remove(log.consoleFile());
    engine->FormQrCodeStart(false);
    runtime.setLogConsoleActive(false);
    QFile file{log.consoleFile()};
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.remove();
    EXPECT_TRUE(text.contains("]  Versao VOdezir: 3.5.0.0")) << text.toStdString();
    EXPECT_TRUE(text.contains("]  Versao  JS.ABR: ")) << text.toStdString();
    EXPECT_TRUE(text.contains("]  Versao     CEF: 78.3.0")) << text.toStdString();
}

// Before any start: the status text is fixed, Auth(false) returns false, and Auth(true) throws.
// Under Server_Rebooting a different text is returned, and GetChat(0) is null.
TEST_F(VodezirTest, StatusTextsAndAuth) {
    EXPECT_EQ(engine->StatusToStr(), "Não Conectado ao Servidor de serviço");
    EXPECT_FALSE(engine->Auth(false));
    EXPECT_THROW(engine->Auth(true), EngineException);
    engine->SetNewStatus(S::Server_Rebooting);
    EXPECT_EQ(engine->StatusToStr(), "Reiniciando Chromium");
    EXPECT_EQ(engine->GetChat(0), nullptr);
}

} // namespace
} // namespace tulipax::testing
