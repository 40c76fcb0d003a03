/*
 * Builds a non-blocking warning dialog: a bold red message label above a fixed line saying the
 * window will close by itself. showNotice fills the label and shows the dialog, and closeNotice
 * hides it so the next notice reuses the same window.
 */
#include "campaigns/widgets/CampaignNoticeWindow.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tulipax {

CampaignNoticeWindow::CampaignNoticeWindow(QWidget* parent)
    : QDialog{parent} {
    setWindowTitle(QStringLiteral("Atenção!"));
    auto* layout = new QVBoxLayout{this};
    m_text = new QLabel{this};
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    layout->addWidget(m_text);
    layout->addWidget(new QLabel{
        QStringLiteral("Esta mensagem fechará automaticamente e o processo continuará"), this});
    setMinimumWidth(420);
}

// Not modal: the user may keep working while the campaign runs.
void CampaignNoticeWindow::showNotice(const QString& text) {
    m_text->setText(text);
    show();
    // raise brings the window back to the front when a new notice arrives while it is still open.
    raise();
}

void CampaignNoticeWindow::closeNotice() {
    hide();
}

} // namespace tulipax
