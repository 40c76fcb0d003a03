// The main window's engine over the real engine component and a fake browser host, in
// virtual time.
#include "app/VodezirMainWindowEngine.h"
#include "engine/protocol/ResponseModel.h"
#include "engine/runtime/VOdezirConfig.h"
#include "engine/runtime/VOdezirJS.h"
#include "engine/session/FakeHost.h"
#include "engine/session/SessionFixture.h"
#include "platform/testing/TestPlatform.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

using S = TStatusType;

// Fixture: each test gets a real Vodezir over the test platform's services, and a FakeHost stands
// in for the browser host whenever the engine asks its host factory for one.
class VodezirMainWindowEngineTest : public ::testing::Test {
protected:
    // SessionRuntime::start() runs before the engine is built, and the host factory and terminator
    // are set on the engine before the adapter wraps it.
    VodezirMainWindowEngineTest() {
        SessionRuntime::start();
        engine = std::make_unique<Vodezir>(services);
        // The engine owns the FakeHost it is handed; the fixture keeps only a raw pointer in
        // `host`, so it is valid only while that session's host lives.
        engine->setHostFactory([this](HostOwner& owner) -> std::unique_ptr<EngineHost> {
            auto made = std::make_unique<FakeHost>(owner);
            host = made.get();
            return made;
        });
        // Replaces the engine's terminator with one that does nothing.
        engine->setTerminator([] {});
        adapter = std::make_unique<VodezirMainWindowEngine>(*engine);
        // Records every error text the adapter raises, in order; the second argument is ignored.
        QObject::connect(adapter.get(), &MainWindowEngine::OnErroAndWarning, adapter.get(),
                         [this](const QString& text, const QString&) { errors << text; });
    }

    TestPlatform test;
    PlatformServices services{test.services()};
    std::unique_ptr<Vodezir> engine;
    std::unique_ptr<VodezirMainWindowEngine> adapter;
    // Stays null until the engine asks the factory for a host, which DesignSettings relies on.
    FakeHost* host{};
    QStringList errors;
};

// Each refused step adds one error text, so the expected list has one entry per step, in order.
TEST_F(VodezirMainWindowEngineTest, RefusalsAndEngineErrorsReachTheWindowsErrorEvent) {
    EXPECT_FALSE(adapter->Auth(true));
    // Marks the QR code form as already showing, so the start that follows is refused with "Erro
    // Desconhecido".
    adapter->setFormQrCodeShowing(true); // a start that made no window
    adapter->FormQrCodeStart(false);
    host->report(TTypeHeader::Th_Connected);
    host->report(TTypeHeader::Th_Initialized);
    // After the page reload, Auth fails again even though the host reported connected and
    // initialized.
    adapter->RebootWPP();
    EXPECT_FALSE(adapter->Auth(true)) << "the session is down while the page reloads";
    // A report of unread messages with no payload raises the notification-center error.
    host->report(TTypeHeader::Th_GetUnreadMessages);
    // With the status forced to disconnecting, Disconnect is refused with the closing text.
    engine->SetNewStatus(S::Server_Disconnecting);
    adapter->Disconnect();
    // In order: Auth before any start, the start while the form shows, Auth during the reload, the
    // empty notification, and Disconnect while closing.
    EXPECT_EQ(errors, (QStringList{"Não Conectado ao Servidor de serviço", "Erro Desconhecido",
                                   "Não Conectado ao Servidor de serviço",
                                   "Erro Desconhecido in Int_OnNotificationCenter",
                                   "Aguarde... Finalizando aplicação"}));
}

// Engine results reported by the page come out as the adapter's own MainWindowEngine signals, in
// the order the page sent them.
TEST_F(VodezirMainWindowEngineTest, EngineEventsReachTheWindowAsItsOwn) {
    QStringList events;
    const auto record = [&](const QString& event) { events << event; };
    QObject::connect(adapter.get(), &MainWindowEngine::OnGetMyNumber, adapter.get(),
                     [&] { record("number"); });
    QObject::connect(adapter.get(), &MainWindowEngine::OnGetBatteryLevel, adapter.get(),
                     [&](int level) { record(QStringLiteral("battery %1").arg(level)); });
    QObject::connect(
        adapter.get(), &MainWindowEngine::OnWPPMonitorCrash, adapter.get(),
        [&](bool mainLoaded, bool authenticated, bool jsCrash) {
            record(QStringLiteral("crash %1%2%3").arg(mainLoaded).arg(authenticated).arg(jsCrash));
        });
    QObject::connect(adapter.get(), &MainWindowEngine::OnDisconnectedBrute, adapter.get(),
                     [&] { record("brute"); });
    QObject::connect(adapter.get(), &MainWindowEngine::hideRequested, adapter.get(),
                     [&] { record("hide"); });
    // The battery is polled only for a low-battery handler.
    QObject::connect(engine.get(), &Vodezir::OnLowBattery, engine.get(), [] {});
    // The start makes the FakeHost that the reports below go through.
    adapter->FormQrCodeStart(false);
    host->report(TTypeHeader::Th_Connected);
    // A console line names the call, and its result is itself JSON held in a string.
    host->console(R"({"name":"getMyNumber","result":"{\"result\":\"5511987654321@c.us\"}"})");
    host->console(R"({"name":"getBatteryLevel","result":"{\"result\":\"87\"}"})");
    // The handler formats its three bools as 0 or 1 in the order mainLoaded, authenticated,
    // jsCrash, so authenticated true and mainLoaded false give "crash 010".
    host->console(
        R"({"name":"WPPCrashMonitor","result":"{\"result\":{\"authenticated\":true,\"mainLoaded\":false}}"})");
    host->report(TTypeHeader::Th_ForceDisconnect);
    // The shutdown confirmation is answered yes; the adapter's hideRequested then gives the last
    // event.
    test.dialogs.answerNextConfirm(true);
    adapter->ShutDown(true);
    EXPECT_EQ(events, (QStringList{"number", "battery 87", "crash 010", "brute", "hide"}));
    // The number from the getMyNumber report is kept; only its suffix is checked.
    EXPECT_TRUE(adapter->MyNumber().endsWith("4321")) << adapter->MyNumber().toStdString();
}

// The chatbot takes the page's reports of customers' messages and calls straight from the
// component, for as long as it lives; nothing re-raises them on the way.
TEST_F(VodezirMainWindowEngineTest, TheInboxHandsThePagesReportsToItsSubscriberWhileItLives) {
    QStringList reports;
    auto subscriber = std::make_unique<QObject>();
    // The first callback receives the unread chats, the second each incoming call; both stop when
    // the subscriber object is destroyed.
    adapter->subscribeInbox(
        subscriber.get(),
        [&](const TChatList& chats) {
            for (const auto& chat : chats.Result)
                reports << QStringLiteral("unread ") + chat->Id;
        },
        [&](const TIncomingiCall& call) { reports << QStringLiteral("call ") + call.Id; });
    const QString unread = QStringLiteral(
        R"({"name":"getUnreadMessages","result":"{\"result\":[{\"id\":\"5511@c.us\"}]}"})");
    // Here the result is a nested object, not a string holding JSON as in the unread report; the
    // test expects both forms to arrive.
    const QString call = QStringLiteral(
        R"({"name":"IncomingiCall","result":{"result":[{"id":"c1","peerJid":"55@c.us"}]}})");
    adapter->FormQrCodeStart(false);
    host->console(unread);
    host->console(call);
    EXPECT_EQ(reports, (QStringList{"unread 5511@c.us", "call c1"}));

    // Destroying the subscriber ends delivery, so the two repeated reports leave the count at 2.
    subscriber.reset();
    host->console(unread);
    host->console(call);
    EXPECT_EQ(reports.size(), 2) << "a subscriber that is gone hears nothing more";
}

// The engine refuses an empty text with an error event, which the window shows as a box for
// a message nobody wrote: an empty text is never handed to it. A text with something in it
// reaches the page.
TEST_F(VodezirMainWindowEngineTest, AnEmptyTextIsNotHandedToTheEngine) {
    adapter->FormQrCodeStart(false);
    // The start must have made a host, or the script counts below would dereference null.
    ASSERT_NE(host, nullptr);
    // Only scripts run by the sends below are compared.
    const qsizetype scriptsBefore = host->scripts.size();
    const QString chat = QStringLiteral("5511988887777@c.us");
    // A text of only spaces, a newline and a tab counts as empty, the same as the null text sent
    // next.
    adapter->SendTextMessageEx(chat, QStringLiteral(" \n\t "), QStringLiteral("createChat: true"),
                               {});
    adapter->Send(chat, QString{}, {});
    // Two seconds of virtual time, so any send held back by a delay would have run.
    test.clock.advance(2000);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
    EXPECT_EQ(host->scripts.size(), scriptsBefore) << host->scripts.join(" || ").toStdString();
    // The same two seconds let a text that has content reach the page.
    adapter->SendTextMessageEx(chat, QStringLiteral("Olá"), QStringLiteral("createChat: true"), {});
    test.clock.advance(2000);
    EXPECT_GT(host->scripts.size(), scriptsBefore);
}

TEST_F(VodezirMainWindowEngineTest, DesignSettings) {
    QTemporaryDir root;
    // The temporary directory acts as the data root; the values checked below are what loading
    // gives with an empty root.
    VodezirMainWindowEngine::loadDesignSettings(*engine, "https://scripts.exemplo/js.abr",
                                                root.path());
    EXPECT_EQ(engine->Config().AutoDelay(), 1000);
    EXPECT_EQ(engine->Config().SecondsMonitor(), 4);
    EXPECT_EQ(engine->Config().SecondsMonitorWppCrash(), 30);
    EXPECT_EQ(engine->InjectJS().JSURL(), "https://scripts.exemplo/js.abr");
    EXPECT_EQ(engine->FormQrCodeType(), TFormQrCodeType::Ft_Http);
    EXPECT_FALSE(engine->AjustNumber().settings().AutoAdjust);
    // The settings' default does not start a session, so the factory was never called.
    EXPECT_EQ(host, nullptr) << "no session starts by itself unless the settings say so";
}

TEST_F(VodezirMainWindowEngineTest, ReceivedAttachmentsGoBelowTheDataRootsAttachmentFolder) {
    QTemporaryDir root;
    // The script address is left empty; only the data root matters here.
    VodezirMainWindowEngine::loadDesignSettings(*engine, {}, root.path());
    const QString below = root.path() + "/VOdezirAnexos/";
    EXPECT_TRUE(engine->Config().ReceiveAttachmentPath().startsWith(below))
        << engine->Config().ReceiveAttachmentPath().toStdString();
    // The path must name a subfolder below the attachment folder, not the folder itself.
    EXPECT_GT(engine->Config().ReceiveAttachmentPath().size(), below.size());
}

TEST_F(VodezirMainWindowEngineTest, AutomaticStartTakesPlaceOnceTheSettingsAreLoaded) {
    QTemporaryDir root;
    // Auto start is switched on before loading, so the load itself must start the session.
    engine->Config().setAutoStart(true);
    VodezirMainWindowEngine::loadDesignSettings(*engine, {}, root.path());
    ASSERT_NE(host, nullptr);
    // Exactly one StartQrCode call is made, with the arguments "1 0".
    EXPECT_EQ(host->calls.filter("StartQrCode"), QStringList{"StartQrCode 1 0"})
        << "the login in the browser window, not shown";
}

} // namespace
} // namespace tulipax::testing
