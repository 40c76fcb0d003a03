#include "app/FrameInicio.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tulipax {

FrameInicio::FrameInicio(QWidget* parent)
    : PageFrame{QStringLiteral("Início"), parent}
    , m_address{new QLabel{this}} {
    m_address->setObjectName(QStringLiteral("pageNote"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body()->addWidget(m_address);
    body()->addStretch(1);
}

void FrameInicio::load(const QUrl& address) {
    m_url = address;
    m_address->setText(QStringLiteral("Endereço: ") + address.toDisplayString());
}

QUrl FrameInicio::currentUrl() const {
    return m_url;
}

} // namespace tulipax
