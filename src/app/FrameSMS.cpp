#include "app/FrameSMS.h"

#include "app/PendingFeature.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tulipax {

FrameSMS::FrameSMS(QWidget* parent)
    : PageFrame{QStringLiteral("Envio SMS"), parent}
    , m_counter{new QLabel{QStringLiteral("Caracteres restantes 144"), this}} {
    body()->addWidget(m_counter);
    for (QLabel*& label : m_status) {
        label = new QLabel{this};
        body()->addWidget(label);
    }
    addNote(kPending);
    body()->addStretch(1);
}

} // namespace tulipax
