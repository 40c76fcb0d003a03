/*
 * Builds the modem dialog window, which holds only the pending-feature notice in a vertical
 * layout.
 */
#include "app/FormAtivaSMS.h"

#include "app/PendingFeature.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tulipax {

FormAtivaSMS::FormAtivaSMS(QWidget* parent)
    : QWidget{parent, Qt::Dialog} {
    setWindowTitle(QStringLiteral("Ativando Modem"));
    auto* layout = new QVBoxLayout{this};
    layout->addWidget(new QLabel{kPending, this});
    resize(360, 160);
}

} // namespace tulipax
