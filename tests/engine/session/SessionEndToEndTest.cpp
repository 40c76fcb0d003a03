/*
 * End-to-end sessions against the simulator: a full login with receiving, sending, link and
 * download handling, and the phone logging out; the main window's login path; recovery from a hung
 * page and from a killed render process; a repeated disconnect followed by a new start; a declined
 * shutdown; a page that never loads; and the simulator disappearing mid-session.
 */
#include "EndToEndFixture.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QWebEngineSettings>

#include <csignal>

namespace tulipax::testing {
namespace {

// Stands for whatever the desktop runs for a program's own scheme.
class SchemeHandler final : public QObject {
    Q_OBJECT
public:
    // Any URL delivered here would mean the program's own scheme reached the desktop handler.
    QList<QUrl> opened;
public slots:
    // setUrlHandler calls this slot by its name, "open".
    void open(const QUrl& url) { opened.append(url); }
};

TEST_F(SessionEndToEnd, FullStartReceivesSendsAndEndsWhenThePhoneLogsOut) {
    startAndLogIn();
    EXPECT_TRUE(qrCodes.first().width() > 100) << "the login code is a real picture";
    // The exact status sequence, in order, from start to initialised.
    EXPECT_EQ(trail->statuses, (QStringList{"Server_Connecting", "Server_ConnectingReaderCode",
                                            "Server_Connected", "Inject_Initialized"}));
    // The injection is announced after the connection and before initialisation.
    const qsizetype injected = trail->events.indexOf("OnAfterInjectJS:Server_Connected");
    EXPECT_GT(injected, trail->events.indexOf("OnConnected:Server_Connected"));
    EXPECT_GT(trail->events.indexOf("OnAfterInitialize:Inject_Initialized"), injected);
    EXPECT_FALSE(engine->host()->qrWindowShowing());

    QStringList bodies;
    // Collects message bodies from every chat in each unread batch.
    QObject::connect(engine.get(), &Vodezir::OnGetUnReadMessages, engine.get(),
                     [&](TChatList* chats) {
                         for (const auto& chat : chats->Result)
                             for (const auto& message : chat->Messages)
                                 bodies.append(message->Body);
                     });
    server.contactWrites("5511988887777", "Ana", "Bom dia, quero um orçamento");
    ASSERT_TRUE(waitFor([&] { return bodies.contains("Bom dia, quero um orçamento"); }));

    QString confirmed;
    QObject::connect(engine.get(), &Vodezir::OnGet_sendTextMessageEx, engine.get(),
                     [&](TResponsesendTextMessage* answer) { confirmed = answer->SeuID; });
    // Quotes and accented characters check that the text survives the trip into the page
    // unchanged; the last argument comes back as the confirmation's id.
    engine->commands().SendTextMessageEx("5511988887777@c.us", "Olá, Ana! \"Já\" respondo.",
                                         "createChat: true", "pedido-7");
    ASSERT_TRUE(waitFor([&] { return !server.outbox().isEmpty(); }));
    EXPECT_EQ(server.outbox().first().text, "Olá, Ana! \"Já\" respondo.");
    ASSERT_TRUE(waitFor([&] { return confirmed == "pedido-7"; }));

    // A link the page opens in a new window goes to the desktop, not into the hidden browser.
    engine->host()->executeJS("window.open('file:///etc/passwd', '_blank');"
                              "window.open('https://exemplo.com.br/ajuda', '_blank')",
                              true);
    // The local-file window.open is refused, so only the web link reaches the desktop.
    ASSERT_TRUE(waitFor([&] { return !test.desktop.opened.isEmpty(); }));
    EXPECT_EQ(test.desktop.opened, QList<QUrl>{QUrl{"https://exemplo.com.br/ajuda"}})
        << "a local file named by the page is not opened";

    // Navigating the page itself follows the same rule: mail goes to the desktop, a program's
    // own scheme to nobody, not even the desktop's handler for it.
    SchemeHandler handler;
    QDesktopServices::setUrlHandler("tulipaxteste", &handler, "open");
    // Unregisters the handler even when an assertion leaves the test early.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler("tulipaxteste"); });
    // As for a link the user clicks (the browser hands a script's own to nobody).
    console()->page()->settings()->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowAllUnknownUrlSchemes);
    // Counts navigations the page refused to follow.
    QSignalSpy refused{console()->page(), &ConsolePage::leavesPage};
    console()->page()->runJavaScript("location.href = 'tulipaxteste://abrir'");
    ASSERT_TRUE(waitFor([&] { return refused.size() == 1; }));
    console()->page()->runJavaScript("location.href = 'mailto:loja@exemplo.com.br'");
    // The count of two is the earlier web link plus the mail link.
    ASSERT_TRUE(waitFor([&] { return test.desktop.opened.size() == 2; }));
    EXPECT_EQ(test.desktop.opened.last(), QUrl{"mailto:loja@exemplo.com.br"});
    EXPECT_TRUE(handler.opened.isEmpty());

    // A file the page downloads is saved where the user chooses in the save box.
    QTemporaryDir downloads;
    const QString chosen = downloads.filePath("recibo.txt");
    // The answer is queued before the download starts; the file is saved at this path, not under
    // the name the page suggests.
    test.dialogs.answerNextFileName(chosen);
    engine->host()->executeJS(
        "const a = document.createElement('a');"
        "a.href = 'data:text/plain;base64,UmVjaWJvIE9L';"
        "a.download = '../recibo.txt'; document.body.appendChild(a); a.click();",
        true);
    // The file's size is the byte count of the decoded data.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(chosen) && QFileInfo{chosen}.size() == 9; }));

    // A phone logout must end in a brute disconnect from the initialised state, found by the
    // monitor.
    server.phoneLogsOut();
    ASSERT_TRUE(
        waitFor([&] { return engine->Status() == TStatusType::Inject_Destroy; }, kMonitorCapMs));
    EXPECT_TRUE(trail->has("OnDisconnectedBrute:Inject_Initialized"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(SessionEndToEnd, MainWindowLoginShowsThePageItselfZoomedOut) {
    engine.reset();
    // Rebuilt with the HTTP presentation, which the main window uses.
    makeEngine(server.url().toString(), TFormQrCodeType::Ft_Http);
    VodezirMainWindowEngine adapter{*engine};
    // The main window's logo double-click.
    if (!adapter.Auth(false)) {
        adapter.useHttpQrCode();
        adapter.FormQrCodeStart(true);
    }
    if (!adapter.FormQrCodeShowing())
        adapter.setFormQrCodeShowing(true);
    if (adapter.TestConnect())
        adapter.StartQrCodeHttp(true);

    EXPECT_TRUE(adapter.FormQrCodeShowing()) << "the browser window itself is shown";
    // While the page shows its login code the browser is zoomed to -2; after login it returns to
    // the configured zoom.
    ASSERT_TRUE(waitFor([&] { return console()->zoom() == -2 && pageShowsLoginCode(); }));
    server.scanQr();
    ASSERT_TRUE(waitFor([&] { return initialised() && !adapter.MyNumber().isEmpty(); }));
    EXPECT_EQ(console()->zoom(), engine->Config().Zoom());
    EXPECT_FALSE(console()->qrWindow().isVisible());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    adapter.Disconnect();
    EXPECT_EQ(engine->Status(), TStatusType::Inject_Destroy);
}

TEST_F(SessionEndToEnd, HungPageIsRebootedAndInitialisedAgain) {
    // Connected before login, so the crash handler exists when the page freezes.
    rebootOnCrash();
    startAndLogIn();
    server.freezePage();
    ASSERT_TRUE(waitFor([&] { return crashes > 0; }, kMonitorCapMs));
    // Taken after the crash, so a later monitor update proves the reloaded page is being
    // monitored.
    const QDateTime rebooted = QDateTime::currentDateTime();
    ASSERT_TRUE(waitFor([&] { return initialised(); }, kMonitorCapMs));
    // A single announcement: the injection after the reload is silent.
    EXPECT_EQ(trail->events.filter("OnAfterInjectJS").size(), 1)
        << "the injection after the reload is not announced";
    // The reloaded page reports itself healthy once its own sync is done.
    ASSERT_TRUE(waitFor([&] { return engine->crashMonitorLastUpdate() > rebooted; }));
    const int before = server.outbox().size();
    engine->commands().SendTextMessageEx("5511988887777@c.us", "De volta", "createChat: true",
                                         "depois");
    EXPECT_TRUE(waitFor([&] { return server.outbox().size() > before; }));
    disconnectCleanly();
}

TEST_F(SessionEndToEnd, KilledBrowserProcessIsReportedAndTheSessionComesBack) {
    rebootOnCrash();
    startAndLogIn();
    // Killing the render process with SIGKILL simulates a browser crash; a fresh pid afterwards
    // shows a new process.
    const qint64 pid = console()->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return crashes > 0; }));
    // The first error reported must be the browser-process termination text.
    EXPECT_TRUE(errors.first().startsWith("Processo do navegador terminou"));
    const QDateTime rebooted = QDateTime::currentDateTime();
    ASSERT_TRUE(waitFor([&] { return initialised(); }, kMonitorCapMs));
    ASSERT_TRUE(waitFor([&] { return engine->crashMonitorLastUpdate() > rebooted; }));
    EXPECT_NE(console()->page()->renderProcessPid(), pid);
    disconnectCleanly();
}

TEST_F(SessionEndToEnd, DisconnectTwiceAndStartAgain) {
    startAndLogIn();
    disconnectCleanly();
    // A second Disconnect leaves the status unchanged.
    engine->Disconnect();
    EXPECT_EQ(engine->Status(), TStatusType::Inject_Destroy);
    // The account stays logged in on the phone side: the stored session goes straight in.
    qrCodes.clear();
    // The stored session logs in without a new scan.
    engine->FormQrCodeStart(true);
    ASSERT_TRUE(waitFor([&] { return initialised(); }));
    disconnectCleanly();
}

TEST_F(SessionEndToEnd, DeclinedShutDownLeavesTheSessionRunning) {
    startAndLogIn();
    // A refused confirmation must neither call the terminator nor stop the session.
    test.dialogs.answerNextConfirm(false);
    engine->ShutDown(true);
    EXPECT_EQ(terminated, 0);
    EXPECT_TRUE(initialised());
    test.dialogs.answerNextConfirm(true);
    engine->ShutDown(true);
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(engine->Status(), TStatusType::Inject_Destroy);
}

TEST_F(SessionEndToEnd, PageThatNeverLoadsCanStillBeClosed) {
    // Accepts connections and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    engine.reset();
    makeEngine(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    engine->FormQrCodeStart(true);
    // Right after the start the engine is still waiting for the login code.
    EXPECT_EQ(engine->Status(), TStatusType::Server_ConnectingReaderCode);
    disconnectCleanly();
}

TEST_F(SessionEndToEnd, SimulatorGoingAwayMidSessionDoesNotHang) {
    // A separate simulator, so it can be destroyed mid-session; sim is repointed for
    // startAndLogIn.
    auto going = std::make_unique<sim::SimServer>();
    ASSERT_TRUE(going->listen(0));
    engine.reset();
    makeEngine(going->url().toString());
    sim = going.get();
    startAndLogIn();
    // After the simulator is gone, sending must not block and the session must still report itself
    // initialised.
    going.reset();
    engine->commands().SendTextMessageEx("5511988887777@c.us", "Alguém?", "createChat: true", "x");
    EXPECT_TRUE(initialised());
    disconnectCleanly();
}

} // namespace
} // namespace tulipax::testing

#include "SessionEndToEndTest.moc"
