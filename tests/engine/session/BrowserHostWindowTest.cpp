// The browser host without a browser: console filtering, login-code handling, the QR window
// and the window's close behaviour.
#include "SessionFixture.h"

#include "engine/BrowserHostWindow.h"
#include "engine/QrCodeWindow.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/VOdezirConfig.h"
#include "platform/testing/TestPlatform.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

// Records every notify and myNumber call in order and counts qrCodeRead calls; qrHandler decides
// what hasQrCodeHandler reports, and the other overrides return fixed values.
class FakeOwner final : public HostOwner {
public:
    QList<std::pair<TTypeHeader, QString>> notified;
    int codes{0};
    VOdezirConfig settings{SessionRuntime::start().AppFolder()};
    QueryMarks queryMarks;

    void notify(TTypeHeader header) override { notified.append({header, {}}); }
    void myNumber(const QString& value) override {
        notified.append({TTypeHeader::Th_GetMyNumber, value});
    }
    TStatusType status() const override { return TStatusType::Server_Connecting; }
    void setStatus(TStatusType) override {}
    bool authenticated() const override { return false; }
    bool terminating() const override { return false; }
    const VOdezirConfig& config() const override { return settings; }
    QStringList script() const override { return {}; }
    QString startAddress() const override { return {}; }
    // The console log folder is taken from the global runtime's LogConsole.
    QString logFolder() const override { return GlobalCEFApp()->LogConsole(); }
    bool hasQrCodeHandler() const override { return qrHandler; }
    bool qrHandler{true};
    QueryMarks& marks() override { return queryMarks; }
    void scriptInjected() override {}
    void crashMonitorStarted() override {}
    void qrCodeRead(const TResultQRCodeClass&) override { ++codes; }
    void browserProcessGone(const QString&) override {}
};

// Builds a getQrCode console line whose PNG is a 48x48 square of a single grey level, padded with
// 2400 zero bytes. The same seed gives identical data, a different seed gives a different code,
// and either is far longer than the short placeholder used elsewhere.
QString codeLine(int seed) {
    QImage image{48, 48, QImage::Format_RGB32};
    image.fill(QColor::fromRgb(seed, seed, seed));
    QByteArray png;
    QBuffer buffer{&png};
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png.append(QByteArray(2400, '\0'));
    return QStringLiteral(
               "{\"name\":\"getQrCode\",\"result\":{\"AQrCode\":\"data:image/png;base64,%1\"}}")
        .arg(QString::fromLatin1(png.toBase64()));
}

class BrowserHostWindowTest : public ::testing::Test {
protected:
    // Console logging is on only while the host is built, yet later tests still find log entries,
    // so the host keeps the setting it saw at construction.
    BrowserHostWindowTest() {
        SessionRuntime::start().setLogConsoleActive(true);
        host = std::make_unique<BrowserHostWindow>(owner, services);
        SessionRuntime::start().setLogConsoleActive(false);
    }
    // Removes the console file so each test's log starts empty.
    ~BrowserHostWindowTest() override { QFile::remove(host->log().consoleFile()); }

    QByteArray logText() {
        QFile file{host->log().consoleFile()};
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
    }

    TestPlatform test;
    PlatformServices services{test.services()};
    FakeOwner owner;
    std::unique_ptr<BrowserHostWindow> host;
};

// Ignored lines are logged under CONSOLE IGNORADO, and empty results give no entry at all. A
// getMyNumber answer is logged under CONSOLE, reported to the owner without the part from @ on,
// and sets FHeaderAtual.
TEST_F(BrowserHostWindowTest, ConsoleLinesAreIgnoredDroppedOrProcessed) {
    struct Case {
        QString line;
        const char* logged; // the caption written, or null for no entry
        bool notifies;
    };
    const Case cases[] = {
        {"js.abr: sendTextMessage falhou", "CONSOLE IGNORADO", false},
        {"[object Object]", "CONSOLE IGNORADO", false},
        {"{\"result\":[]}", nullptr, false},
        {"{\"name\":\"getUnreadMessages\",\"result\":\"{\\\"result\\\":[]}\"}", nullptr, false},
        {"{\"name\":\"getMyNumber\",\"result\":\"{\\\"result\\\":\\\"5511999990000@c.us\\\"}\"}",
         "CONSOLE", true},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty log and no notifications.
        QFile::remove(host->log().consoleFile());
        owner.notified.clear();
        host->consoleMessage(c.line);
        const QByteArray log = logText();
        if (c.logged)
            EXPECT_TRUE(log.contains(
                QByteArray{QByteArray{" - "} + c.logged + "]  \n" + c.line.toLatin1()}))
                << log.toStdString();
        else
            EXPECT_TRUE(log.isEmpty()) << c.line.toStdString();
        EXPECT_EQ(!owner.notified.isEmpty(), c.notifies) << c.line.toStdString();
    }
    ASSERT_FALSE(owner.notified.isEmpty());
    EXPECT_EQ(owner.notified.first(),
              std::make_pair(TTypeHeader::Th_GetMyNumber, QString{"5511999990000"}));
    EXPECT_EQ(host->FHeaderAtual(), TTypeHeader::Th_GetMyNumber);
}

// The short AAAA code keeps the animation and is not reported. The first real code switches to the
// QR view and reports once, the identical repeat is dropped, and a different image reports again.
TEST_F(BrowserHostWindowTest, LoginCodeShownOnceAndAnimationUntilTheCanvasHoldsOne) {
    QrCodeWindow& window = host->qrWindow();
    host->consoleMessage(
        "{\"name\":\"getQrCode\",\"result\":{\"AQrCode\":\"data:image/png;base64,AAAA\"}}");
    EXPECT_EQ(window.view(), QrCodeWindow::View::Animation);
    EXPECT_EQ(window.windowTitle(), "Carregando QR Code...");
    EXPECT_EQ(owner.codes, 0);

    host->consoleMessage(codeLine(10));
    host->consoleMessage(codeLine(10));
    EXPECT_EQ(owner.codes, 1);
    EXPECT_EQ(window.view(), QrCodeWindow::View::QrCode);
    EXPECT_EQ(window.windowTitle(), "Aponte seu celular agora!");
    host->consoleMessage(codeLine(200));
    EXPECT_EQ(owner.codes, 2);
}

// Closing the QR window asks for confirmation. No keeps it visible with capture running; Yes hides
// it, stops the capture timer and notifies Th_Abort last.
TEST_F(BrowserHostWindowTest, QrWindowCancelAsksAndStopsTheBrowserOnlyOnYes) {
    host->StartQrCode(TFormQrCodeType::Ft_Desktop, false);
    QrCodeWindow& window = host->qrWindow();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.captureTimer().isActive());

    test.dialogs.answerNextConfirm(false);
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(test.dialogs.texts(), QStringList{"Cancelar entrada ao Servidor de serviço?"});

    owner.notified.clear();
    test.dialogs.answerNextConfirm(true);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.captureTimer().isActive());
    ASSERT_FALSE(owner.notified.isEmpty());
    EXPECT_EQ(owner.notified.last().first, TTypeHeader::Th_Abort);
}

// With no window type the host needs the application's QR handler and throws without it. With a
// handler, it captures without showing a window and notifies Th_ConnectingFt_Desktop.
TEST_F(BrowserHostWindowTest, CodeWithoutAnyWindowNeedsTheApplicationsHandler) {
    owner.qrHandler = false;
    EXPECT_THROW(host->StartQrCode(TFormQrCodeType::Ft_None, true), EngineException);
    owner.qrHandler = true;
    host->StartQrCode(TFormQrCodeType::Ft_None, true);
    EXPECT_FALSE(host->qrWindow().isVisible());
    EXPECT_TRUE(host->qrWindow().captureTimer().isActive()) << "capturing runs without a window";
    EXPECT_EQ(owner.notified.last().first, TTypeHeader::Th_ConnectingFt_Desktop);
}

// Any other named console answer, here a battery level, hides the QR window.
TEST_F(BrowserHostWindowTest, AnyOtherConsoleAnswerHidesTheQrWindow) {
    host->StartQrCode(TFormQrCodeType::Ft_Desktop, false);
    ASSERT_TRUE(host->qrWindow().isVisible());
    host->consoleMessage(
        "{\"name\":\"getBatteryLevel\",\"result\":\"{\\\"result\\\":\\\"80\\\"}\"}");
    EXPECT_FALSE(host->qrWindow().isVisible());
}

// forceDestroy reports Th_Disconnected, Th_Destroying and Th_Destroy in that order and leaves the
// host released.
TEST_F(BrowserHostWindowTest, ForcedDestroyReportsEveryStepOfAClosingBrowser) {
    host->forceDestroy();
    QStringList headers;
    for (const auto& [header, value] : owner.notified)
        headers << typeHeaderName(header);
    EXPECT_EQ(headers, (QStringList{"Th_Disconnected", "Th_Destroying", "Th_Destroy"}));
    EXPECT_TRUE(host->isReleased());
}

// The first watch period shows nothing; each later one without a browser shows a Tela branca
// dialog, so three periods give two dialogs.
TEST_F(BrowserHostWindowTest, MissingBrowserIsAnnouncedFromTheSecondWatchOn) {
    test.clock.advance(BrowserHostWindow::kWhiteScreenMsec);
    EXPECT_TRUE(test.dialogs.shown().isEmpty());
    test.clock.advance(2 * BrowserHostWindow::kWhiteScreenMsec);
    EXPECT_EQ(test.dialogs.texts(), (QStringList{"Tela branca", "Tela branca"}));
}

// Without a browser executeJS throws the not-connected text. Closing hides the window without
// releasing it, and minimising, once events are processed, also just hides it.
TEST_F(BrowserHostWindowTest, CommandsNeedABrowserAndCloseOrMinimiseOnlyHides) {
    try {
        host->executeJS("getMyNumber();", true);
        ADD_FAILURE() << "a command without a browser must be refused";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.message(), "Você não está conectado ao Servidor de serviço");
    }
    host->show();
    host->close();
    EXPECT_FALSE(host->isVisible());
    EXPECT_FALSE(host->isReleased());
    host->show();
    host->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(host->isVisible());
    EXPECT_FALSE(host->isMinimized());
}

} // namespace
} // namespace tulipax::testing
