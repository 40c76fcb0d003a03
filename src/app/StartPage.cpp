#include "app/StartPage.h"

#include "platform/Clock.h"

#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tulipax {

StartPage::StartPage(Clock& clock, QUrl blogAddress, QWidget* parent)
    : PageFrame{QStringLiteral("Início"), parent}
    , m_blog{std::move(blogAddress)}
    , m_url{m_blog}
    , m_createTimer{clock.createTimer(this)} {
    m_createTimer->setInterval(kCreateRetryMsecs);
    connect(m_createTimer, &Timer::timeout, this, &StartPage::tryCreateBrowser);
}

void StartPage::setBrowserFactory(StartPageBrowserFactory factory) {
    m_factory = std::move(factory);
}

void StartPage::load(const QUrl& address) {
    m_url = address;
    if (m_browser)
        m_browser->load(address);
    else if (m_picture)
        goLive();
}

QUrl StartPage::currentUrl() const {
    return m_url;
}

QLabel* StartPage::picture() const {
    return m_picture;
}

void StartPage::sessionStarted() {
    if (m_browser && isVisible())
        showPicture();
}

void StartPage::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    if (!m_browser && !m_picture && !m_createTimer->isActive())
        m_createTimer->start();
}

// A minimised window hides its pages too (spontaneously); the page is still the one the
// user has open, so it keeps its browser and history for when the window comes back.
void StartPage::hideEvent(QHideEvent* event) {
    PageFrame::hideEvent(event);
    if (event->spontaneous())
        return;
    m_createTimer->stop();
    dropPicture();
    releaseBrowser();
}

// Only a deliberate click or scroll wakes the page: a pointer passing over the picture
// would reload the page for nothing.
bool StartPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)) {
        goLive();
        return true;
    }
    return PageFrame::eventFilter(watched, event);
}

// The timer stays off while one attempt runs and is switched on again only when the
// browser could not be made.
void StartPage::tryCreateBrowser() {
    m_createTimer->stop();
    if (m_browser)
        return;
    m_browser = m_factory ? m_factory(this) : nullptr;
    if (!m_browser) {
        m_createTimer->start();
        return;
    }
    browserCreated();
}

void StartPage::browserCreated() {
    body()->addWidget(m_browser, 1);
    const QUrl first = m_madeBefore ? m_url : m_blog;
    m_madeBefore = true;
    load(first);
}

// The address is kept from the browser itself, so a link the user followed is where the
// next browser starts. Deleted later: this may run inside the browser's own event chain.
void StartPage::releaseBrowser() {
    if (!m_browser)
        return;
    if (const QUrl shown = m_browser->url(); !shown.isEmpty())
        m_url = shown;
    StartPageBrowser* browser = m_browser;
    m_browser = nullptr;
    browser->hide();
    browser->deleteLater();
}

void StartPage::showPicture() {
    const QPixmap still = m_browser->grab();
    releaseBrowser();
    m_picture = new QLabel{this};
    m_picture->setObjectName(QStringLiteral("StartPagePicture"));
    // The picture must not hold the window at the size it was taken at.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setPixmap(still);
    m_picture->installEventFilter(this);
    body()->addWidget(m_picture, 1);
}

void StartPage::dropPicture() {
    if (!m_picture)
        return;
    QLabel* picture = m_picture;
    m_picture = nullptr;
    picture->hide();
    picture->deleteLater();
}

void StartPage::goLive() {
    dropPicture();
    tryCreateBrowser();
}

} // namespace tulipax
