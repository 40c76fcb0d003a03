#include "app/browser/WebStartPageBrowser.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace tulipax {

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
