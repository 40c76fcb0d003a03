/*
 * Builds the contacts page with a Contatos tab and a Grupos tab, each showing only the
 * pending-feature notice.
 */
#include "app/FrameContatos.h"

#include "app/PendingFeature.h"
#include <QTabWidget>

namespace tulipax {

FrameContatos::FrameContatos(QWidget* parent)
    : PageFrame{QStringLiteral("Contatos"), parent} {
    const QTabWidget* tabs = addTabs(QString::fromUtf8("Contatos;Grupos").split(QLatin1Char(';')));
    for (int index = 0; index < tabs->count(); ++index)
        addNote(kPending, tabs->widget(index));
}

} // namespace tulipax
