#pragma once

#include "app/StartPageBrowser.h"
#include "widgets/PageFrame.h"

#include <QPointer>
#include <QUrl>

class QLabel;

namespace tulipax {

class Clock;
class Timer;

// The start page: the maker's blog in a browser of its own, or on request the online
// manual. A live browser costs about as much memory as the whole WhatsApp session (a page
// process of its own and its drawing in the program), so the page holds one only while
// the user can see and use it:
// - it is made shortly after the page is shown, asking again every 300 ms until it
//   exists; the first one shows the blog, a later one the address the page last showed or
//   was asked for since;
// - it goes, with its page process, when another page is shown;
// - once the WhatsApp session has started the user works elsewhere, so a page still on
//   screen swaps its browser for a still picture of what it showed; a click or a scroll
//   on the picture, or a navigation entry, brings the live page back.
// Addresses chosen while there is no browser are taken without fail.
class StartPage final : public PageFrame {
    Q_OBJECT
public:
    static constexpr int kCreateRetryMsecs = 300;

    // Keeps a reference to `clock`, which must outlive the page.
    StartPage(Clock& clock, QUrl blogAddress, QWidget* parent = nullptr);

    // How the browser is made; without one the page keeps asking while it is shown.
    void setBrowserFactory(StartPageBrowserFactory factory);
    // Navigates the browser to `address`, or has the next browser start there; a page
    // showing its picture goes live again.
    void load(const QUrl& address);
    // The address the browser was last sent to, or the one the next browser starts at.
    QUrl currentUrl() const;
    // The WhatsApp session runs: a live page on screen keeps only its picture.
    void sessionStarted();

    // Null while there is no live browser.
    StartPageBrowser* browser() const { return m_browser; }
    // Null unless the page shows the picture in place of its browser.
    QLabel* picture() const;
    Timer* creationTimer() const { return m_createTimer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryCreateBrowser();
    void browserCreated();
    void releaseBrowser();
    void showPicture();
    void dropPicture();
    void goLive();

    QUrl m_blog;
    QUrl m_url;
    StartPageBrowserFactory m_factory;
    QPointer<StartPageBrowser> m_browser;
    QPointer<QLabel> m_picture;
    Timer* m_createTimer{};
    bool m_madeBefore{false};
};

} // namespace tulipax
