#pragma once

#include "app/StartPageBrowser.h"

#include <memory>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace tulipax {

// The start page's embedded web view. It browses in a profile of its own that keeps
// nothing on disk, apart from the engine's WhatsApp Web browser and its login. A page that
// cannot be loaded is replaced by a page of our own, in Portuguese, that names the address
// and tells the user what to check; the browser's own error page would be in English.
class WebStartPageBrowser final : public StartPageBrowser {
    Q_OBJECT
public:
    explicit WebStartPageBrowser(QWidget* parent = nullptr);
    ~WebStartPageBrowser() override;

    // The factory the program hands to the start page.
    static StartPageBrowser* create(QWidget* parent);

    void load(const QUrl& address) override;
    // The address asked for, also while our page tells that it could not be loaded.
    QUrl url() const override;
    QWebEngineView* view() const { return m_view; }

    // The page shown in place of `address` when it cannot be loaded.
    static QString unavailablePage(const QUrl& address);

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);

    // The page must go before its profile, and the view before the page.
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    QWebEngineView* m_view{};
    // The address last asked for, and whether our page now stands in for it.
    QUrl m_requested;
    bool m_unavailable{false};
};

} // namespace tulipax
