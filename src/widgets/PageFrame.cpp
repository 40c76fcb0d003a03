#include "widgets/PageFrame.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tulipax {

PageFrame::PageFrame(const QString& heading, QWidget* parent)
    : QWidget{parent}
    , m_heading{new QLabel{heading, this}} {
    setObjectName(QStringLiteral("page"));
    auto* layout = new QVBoxLayout{this};
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    m_heading->setObjectName(QStringLiteral("pageHeading"));
    QFont font = m_heading->font();
    font.setPixelSize(24);
    font.setBold(true);
    m_heading->setFont(font);
    // The heading keeps its height at the top even while the body is still empty (the start
    // page's browser arrives a moment later).
    m_heading->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(m_heading);
    m_body = new QVBoxLayout;
    m_body->setSpacing(10);
    layout->addLayout(m_body, 1);
}

QString PageFrame::heading() const {
    return m_heading->text();
}

int PageFrame::currentTab() const {
    return m_tabs ? m_tabs->currentIndex() : -1;
}

void PageFrame::showFirstTab() {
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
}

QTabWidget* PageFrame::addTabs(const QStringList& captions) {
    m_tabs = new QTabWidget{this};
    // The end-to-end suite switches the visible page's tabs by this name.
    m_tabs->setObjectName(QStringLiteral("pageTabs"));
    for (const QString& caption : captions) {
        auto* page = new QWidget{m_tabs};
        page->setLayout(new QVBoxLayout);
        m_tabs->addTab(page, caption);
    }
    m_body->addWidget(m_tabs, 1);
    return m_tabs;
}

} // namespace tulipax
