#include "app/browser/WebStartPageBrowser.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tulipax {
namespace {

// The engine takes a moment to take the page apart after its objects are gone.
constexpr int kSettleMsecs = 2000;

// The browser leaves some tens of megabytes freed all over the program's heap, which the C
// library keeps for later use unless asked to hand the unused pages back.
void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

WebStartPageBrowser::WebStartPageBrowser(QWidget* parent)
    : StartPageBrowser{parent}
    , m_profile{std::make_unique<QWebEngineProfile>()}
    , m_page{std::make_unique<QWebEnginePage>(m_profile.get())}
    , m_view{new QWebEngineView{this}} {
    m_view->setPage(m_page.get());
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

WebStartPageBrowser::~WebStartPageBrowser() {
    delete m_view;
    m_page.reset();
    m_profile.reset();
    QTimer::singleShot(kSettleMsecs, QCoreApplication::instance(), &returnFreedMemory);
}

StartPageBrowser* WebStartPageBrowser::create(QWidget* parent) {
    return new WebStartPageBrowser{parent};
}

void WebStartPageBrowser::load(const QUrl& address) {
    m_page->load(address);
}

QUrl WebStartPageBrowser::url() const {
    return m_page->url();
}

} // namespace tulipax
