#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

namespace tulipax {

// The browser that fills the start page. The window library knows it only through this
// interface, so the window and its tests need no browser engine; the program plugs in the
// embedded web view.
class StartPageBrowser : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void load(const QUrl& address) = 0;
    // The address of the page shown (or being loaded).
    virtual QUrl url() const = 0;
};

// Makes the start page's browser inside `parent` (which owns it), or returns null when it
// cannot be made yet; the page then asks again a little later.
using StartPageBrowserFactory = std::function<StartPageBrowser*(QWidget* parent)>;

} // namespace tulipax
