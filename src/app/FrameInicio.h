#pragma once

#include "app/PageFrame.h"
#include "app/StartPageBrowser.h"

#include <QPointer>
#include <QUrl>

namespace tulipax {

class Clock;
class Timer;

// The start page: the maker's blog in a browser of its own, or on request the online
// manual. The browser is made shortly after the page, asking again every 300 ms until it
// exists; addresses chosen before then are taken without fail, and the blog is shown as soon
// as the browser is there. The browser keeps its history for as long as the page lives.
class TFrame5 final : public PageFrame {
    Q_OBJECT
public:
    static constexpr int kCreateRetryMsecs = 300;

    // Keeps a reference to `clock`, which must outlive the page.
    TFrame5(Clock& clock, QUrl blogAddress, QWidget* parent = nullptr);

    // How the browser is made; without one the page keeps asking.
    void setBrowserFactory(StartPageBrowserFactory factory);
    // Navigates the browser to `address` once it exists.
    void load(const QUrl& address);
    // The address last asked for (by load() or, at creation, the blog).
    QUrl currentUrl() const;
    // Null until it has been made.
    StartPageBrowser* browser() const { return m_browser; }
    Timer* creationTimer() const { return m_createTimer; }

private:
    void tryCreateBrowser();
    void browserCreated();

    QUrl m_blog;
    QUrl m_url;
    StartPageBrowserFactory m_factory;
    QPointer<StartPageBrowser> m_browser;
    Timer* m_createTimer{};
};

} // namespace tulipax
