/*
 * Builds a fixed-width column: the clickable logo, the top navigation list, a stretch and the
 * bottom list. Both lists report clicks through one itemClicked signal that carries the caption,
 * so a receiver never sees which list or index was clicked. mark then looks that caption up again
 * in each list.
 */
#include "app/SidePanel.h"

#include "app/CategoryButtons.h"
#include "app/ClickableLabel.h"

#include <QVBoxLayout>

namespace tulipax {
namespace {

constexpr int kWidth = 260;
constexpr int kLogoHeight = 92;
constexpr int kLogoMinimumHeight = 40;

} // namespace

SidePanel::SidePanel(QWidget* parent)
    : QWidget{parent} {
    setObjectName(QStringLiteral("sidePanel"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(8, 0, 8, 10);
    layout->setSpacing(6);
    buildLogo();
    layout->addWidget(m_sideLogo);
    m_navigation = buildList("navigation");
    layout->addWidget(m_navigation);
    // The stretch takes the spare height, which pushes the bottom list down to the panel's foot.
    layout->addStretch(1);
    m_bottomNavigation = buildList("bottomNavigation");
    layout->addWidget(m_bottomNavigation);
}

void SidePanel::buildLogo() {
    m_sideLogo = new ClickableLabel{this};
    m_sideLogo->setObjectName(QStringLiteral("sideLogo"));
    // On a short screen the logo gives up height first, so every navigation item stays in
    // sight down to "Configurações".
    m_sideLogo->setMinimumHeight(kLogoMinimumHeight);
    m_sideLogo->setMaximumHeight(kLogoHeight);
    m_sideLogo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_sideLogo->setFittedPixmap(logoPixmap(64));
    m_sideLogo->setAlignment(Qt::AlignCenter);
    m_sideLogo->setCursor(Qt::PointingHandCursor);
    m_sideLogo->setToolTip(QStringLiteral("Duplo clique para conectar ao WhatsApp Web"));
    connect(m_sideLogo, &ClickableLabel::doubleClicked, this, &SidePanel::loginRequested);
}

CategoryButtons* SidePanel::buildList(const char* name) {
    auto* list = new CategoryButtons{this};
    list->setObjectName(QString::fromLatin1(name));
    // The lambda captures the list, so the index is turned into that list's caption before it
    // leaves the panel; otherwise the two lists' indexes could not be told apart.
    connect(list, &CategoryButtons::itemClicked, this,
            [this, list](int index) { emit itemClicked(list->caption(index)); });
    return list;
}

void SidePanel::addItem(Placement placement, const QString& caption, NavigationIcon icon) {
    (placement == Placement::Top ? m_navigation : m_bottomNavigation)->addItem(caption, icon);
}

void SidePanel::mark(const QString& caption) {
    for (CategoryButtons* list : {m_navigation, m_bottomNavigation}) {
        int found = -1;
        // The last matching index wins. A list without the caption gets -1 passed to setCurrent,
        // so only a list that holds the caption is given a real index.
        for (int index = 0; index < list->count(); ++index)
            if (list->caption(index) == caption)
                found = index;
        list->setCurrent(found);
    }
}

} // namespace tulipax
