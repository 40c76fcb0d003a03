/*
 * Builds the message-sending page with one tab for numbers and one for groups, each holding only
 * the pending notice.
 */
#include "app/FrameEnvioMensagem.h"

#include "app/PendingFeature.h"
#include <QTabWidget>

namespace tulipax {

FrameEnvioMensagem::FrameEnvioMensagem(QWidget* parent)
    : PageFrame{QStringLiteral("Envio de mensagens"), parent} {
    const QTabWidget* tabs =
        addTabs(QString::fromUtf8("Envio de mensagens ;Envio de mensagens em Grupos")
                    .split(QLatin1Char(';')));
    for (int index = 0; index < tabs->count(); ++index)
        addNote(kPending, tabs->widget(index));
}

} // namespace tulipax
