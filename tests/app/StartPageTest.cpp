#include "app/StartPage.h"
#include "app/browser/WebStartPageBrowser.h"
#include "platform/testing/VirtualClock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

const QUrl kBlog{QStringLiteral("http://blog.test/blog")};
const QUrl kManual{QStringLiteral("http://blog.test/manual")};

const QColor kPageColour{Qt::magenta};

// Records what it was asked to show, and shows one colour.
class RecordingBrowser final : public StartPageBrowser {
public:
    explicit RecordingBrowser(QWidget* parent)
        : StartPageBrowser{parent} {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, kPageColour);
        setPalette(colours);
    }
    void load(const QUrl& address) override { loads.append(address); }
    QUrl url() const override { return loads.isEmpty() ? QUrl{} : loads.last(); }
    QList<QUrl> loads;
};

// The page as the user has it open; it asks for its browser only while shown.
class StartPageTest : public ::testing::Test {
protected:
    StartPageTest() {
        page.resize(400, 300);
        page.show();
    }

    // The browser can be made from attempt number `madeAt` on (1 = the first).
    void refuseUntil(int madeAt) {
        page.setBrowserFactory([this, madeAt](QWidget* parent) -> StartPageBrowser* {
            ++attempts;
            return attempts < madeAt ? nullptr : new RecordingBrowser{parent};
        });
    }
    RecordingBrowser* browser() const { return static_cast<RecordingBrowser*>(page.browser()); }

    VirtualClock clock;
    StartPage page{clock, kBlog};
    int attempts{};
};

TEST_F(StartPageTest, AsksForItsBrowserEvery300MsUntilItExists) {
    EXPECT_EQ(page.heading(), QStringLiteral("Início"));
    clock.advance(900); // no way to make one yet: the page keeps asking, without failing
    refuseUntil(3);
    clock.advance(299);
    EXPECT_EQ(attempts, 0);
    clock.advance(1);
    EXPECT_EQ(attempts, 1);
    clock.advance(600);
    EXPECT_EQ(attempts, 3);
    ASSERT_NE(browser(), nullptr);
    clock.advance(3000);
    EXPECT_EQ(attempts, 3);
    EXPECT_FALSE(page.creationTimer()->isActive());
}

TEST_F(StartPageTest, AddressesChosenEarlyAreTakenAndTheBlogShowsOnceCreated) {
    refuseUntil(2);
    page.load(kManual); // "Treinamento" before the browser exists
    EXPECT_EQ(page.currentUrl(), kManual);
    clock.advance(600);
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(browser()->loads, QList<QUrl>{kBlog});
    EXPECT_EQ(page.currentUrl(), kBlog);
    RecordingBrowser* first = browser();
    page.load(kManual);
    page.load(kBlog);
    EXPECT_EQ(browser(), first);
    EXPECT_EQ(first->loads, (QList<QUrl>{kBlog, kManual, kBlog}));
}

// A browser costs a page process: the page holds one only while the user can use it, and
// each new one starts at the address the last one showed.
TEST_F(StartPageTest, HoldsABrowserOnlyWhileTheUserCanUseIt) {
    refuseUntil(1);
    clock.advance(StartPage::kCreateRetryMsecs);
    QPointer<RecordingBrowser> browsed = browser();
    ASSERT_NE(browsed, nullptr);
    page.load(kManual);

    page.hide(); // another page is shown
    EXPECT_EQ(page.browser(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browsed.isNull());
    clock.advance(3000);
    EXPECT_EQ(attempts, 1);

    page.show(); // the user comes back
    clock.advance(StartPage::kCreateRetryMsecs);
    browsed = browser();
    ASSERT_NE(browsed, nullptr);
    EXPECT_EQ(browsed->loads, QList<QUrl>{kManual});

    page.sessionStarted(); // the user now works elsewhere, the page still on screen
    ASSERT_NE(page.picture(), nullptr);
    EXPECT_EQ(page.picture()->pixmap().toImage().pixelColor(10, 10), kPageColour);
    EXPECT_EQ(page.browser(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browsed.isNull());
    clock.advance(3000);
    EXPECT_EQ(attempts, 2);

    QTest::mouseClick(page.picture(), Qt::LeftButton); // the user reaches into the page
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(browser()->loads, QList<QUrl>{kManual});
    EXPECT_EQ(page.picture(), nullptr);

    page.sessionStarted();
    page.load(kBlog); // "Início" while the picture is on screen
    ASSERT_NE(browser(), nullptr);
    EXPECT_EQ(browser()->loads, QList<QUrl>{kBlog});
    EXPECT_EQ(page.picture(), nullptr);
}

// The real web view, on a page that needs no network, and on an address nobody answers:
// that one gives way to our own page, in Portuguese, naming the address.
TEST(WebStartPageBrowserTest, ShowsThePageOrOurOwnPageWhenItCannotLoad) {
    VirtualClock clock;
    const QUrl blog{QStringLiteral("data:text/html,<title>Blog Tulipax</title><p>Novidades</p>")};
    StartPage page{clock, blog};
    page.setBrowserFactory(&WebStartPageBrowser::create);
    page.resize(800, 600);
    page.show();
    clock.advance(StartPage::kCreateRetryMsecs);
    auto* browser = qobject_cast<WebStartPageBrowser*>(page.browser());
    ASSERT_NE(browser, nullptr);
    QSignalSpy loaded{browser->view()->page(), &QWebEnginePage::loadFinished};
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(browser->view()->title(), QStringLiteral("Blog Tulipax"));

    const QUrl manual{QStringLiteral("http://127.0.0.1:1/manual")};
    page.load(manual);
    ASSERT_TRUE(loaded.wait(15000));
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
    if (loaded.isEmpty()) {
        ASSERT_TRUE(loaded.wait(15000));
    }
    EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
    EXPECT_EQ(browser->view()->title(), QStringLiteral("Página indisponível"));
    QString shown;
    browser->view()->page()->toPlainText([&shown](const QString& text) { shown = text; });
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, 15000));
    EXPECT_TRUE(shown.contains(QStringLiteral("Não foi possível carregar a página.")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Verifique sua conexão com a internet")));
    EXPECT_TRUE(shown.contains(manual.toString()));
    // The address stays the one asked for, so a new browser tries it again.
    EXPECT_EQ(browser->url(), manual);
}

} // namespace
} // namespace tulipax::testing
