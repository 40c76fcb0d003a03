#pragma once

#include "app/StartPageBrowser.h"

#include <memory>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tulipax {

// The start page's embedded web view. It browses in a profile of its own that keeps
// nothing on disk, apart from the engine's WhatsApp Web browser and its login. A page that
// cannot be loaded shows the browser's own error page.
class WebStartPageBrowser final : public StartPageBrowser {
    Q_OBJECT
public:
    explicit WebStartPageBrowser(QWidget* parent = nullptr);
    ~WebStartPageBrowser() override;

    // The factory the program hands to the start page.
    static StartPageBrowser* create(QWidget* parent);

    void load(const QUrl& address) override;
    QUrl url() const override;
    QWebEngineView* view() const { return m_view; }

private:
    // The page must go before its profile, and the view before the page.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    QWebEngineView* m_view{};
};

} // namespace tulipax
