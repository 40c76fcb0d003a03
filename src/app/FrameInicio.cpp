#include "app/FrameInicio.h"

#include "platform/Clock.h"

#include <QVBoxLayout>

namespace tulipax {

TFrame5::TFrame5(Clock& clock, QUrl blogAddress, QWidget* parent)
    : PageFrame{QStringLiteral("Início"), parent}
    , m_blog{std::move(blogAddress)}
    , m_createTimer{clock.createTimer(this)} {
    m_createTimer->setInterval(kCreateRetryMsecs);
    connect(m_createTimer, &Timer::timeout, this, &TFrame5::tryCreateBrowser);
    m_createTimer->start();
}

void TFrame5::setBrowserFactory(StartPageBrowserFactory factory) {
    m_factory = std::move(factory);
}

void TFrame5::load(const QUrl& address) {
    m_url = address;
    if (m_browser)
        m_browser->load(address);
}

QUrl TFrame5::currentUrl() const {
    return m_url;
}

// The timer stays off while one attempt runs and is switched on again only when the
// browser could not be made.
void TFrame5::tryCreateBrowser() {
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

void TFrame5::browserCreated() {
    body()->addWidget(m_browser, 1);
    load(m_blog);
}

} // namespace tulipax
