/*
 * Builds the reports page, which shows only the pending-feature notice.
 */
#include "app/FrameRelatorios.h"

#include "app/PendingFeature.h"

namespace tulipax {

FrameRelatorios::FrameRelatorios(QWidget* parent)
    : PageFrame{QStringLiteral("Relatórios"), parent} {
    addNote(kPending);
}

} // namespace tulipax
