#include "app/browser/WebStartPageBrowser.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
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
    // Our own page replaces the browser's, which would flash in English first.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(m_page.get(), &QWebEnginePage::loadingChanged, this,
            &WebStartPageBrowser::loadingChanged);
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
    m_requested = address;
    m_unavailable = false;
    m_page->load(address);
}

QUrl WebStartPageBrowser::url() const {
    return m_unavailable ? m_requested : m_page->url();
}

// Only the failure of the address last asked for counts: a load that a newer one cut short
// fails too, and must not cover the page now coming.
void WebStartPageBrowser::loadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus || info.url() != m_requested)
        return;
    qWarning("Página inicial não carregada (%s): %s", qUtf8Printable(m_requested.toString()),
             qUtf8Printable(info.errorString()));
    m_unavailable = true;
    m_page->setHtml(unavailablePage(m_requested));
}

QString WebStartPageBrowser::unavailablePage(const QUrl& address) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
               "<title>Página indisponível</title><style>"
               "body{font-family:sans-serif;color:#1d2b28;background:#f3f6f5;margin:48px;}"
               "h1{font-size:20px;color:#12453f;}p{font-size:15px;}"
               "code{color:#5f6f6b;word-break:break-all;}</style></head><body>"
               "<h1>Não foi possível carregar a página.</h1>"
               "<p>Verifique sua conexão com a internet e escolha a página no menu novamente.</p>"
               "<p>Endereço: <code>%1</code></p></body></html>")
        .arg(address.toString().toHtmlEscaped());
}

} // namespace tulipax
