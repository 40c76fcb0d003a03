#pragma once

#include "app/NavigationIcons.h"

#include <QWidget>

namespace tulipax {

class CategoryButtons;
class ClickableLabel;

// The panel down the left of the main window: the logo whose double click starts the login,
// the navigation list and, at the bottom, the training, support and settings items. It
// reports which item was clicked and marks the one that led to the page shown.
class SidePanel final : public QWidget {
    Q_OBJECT
public:
    enum class Placement { Top, Bottom };

    explicit SidePanel(QWidget* parent = nullptr);

    void addItem(Placement placement, const QString& caption, NavigationIcon icon);
    // Marks the item with this caption in either list, and no other.
    void mark(const QString& caption);

    ClickableLabel* sideLogo() const { return m_sideLogo; }
    CategoryButtons* navigation() const { return m_navigation; }
    CategoryButtons* bottomNavigation() const { return m_bottomNavigation; }

signals:
    void loginRequested();
    void itemClicked(const QString& caption);

private:
    void buildLogo();
    CategoryButtons* buildList(const char* name);

    ClickableLabel* m_sideLogo{};
    CategoryButtons* m_navigation{};
    CategoryButtons* m_bottomNavigation{};
};

} // namespace tulipax
