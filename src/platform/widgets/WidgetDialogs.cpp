/*
 * Shows the program's dialogs as modal Qt message boxes and file pickers over m_parent, using the
 * application display name as caption when none is given. Each message box runs its own event loop
 * and is destroyed right after it returns; confirm is true only for Yes.
 */
#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace tulipax {
namespace {

QString captionOr(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}

QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                    const QString& caption, QMessageBox::StandardButtons buttons) {
    // Held in a QPointer: the parent may be destroyed while the box runs its own loop.
    QPointer<QMessageBox> box = new QMessageBox{icon, captionOr(caption), text, buttons, parent};
    // Kept alive after exec() so the answer can be read and the box deleted here, not on close.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    const auto answer = static_cast<QMessageBox::StandardButton>(box->exec());
    // If the parent's destruction already took the box, the guarded pointer is null and this
    // delete does nothing.
    delete box.data();
    return answer;
}

} // namespace

void WidgetDialogs::information(const QString& text, const QString& caption) {
    showBox(m_parent, QMessageBox::Information, text, caption, QMessageBox::Ok);
}

void WidgetDialogs::error(const QString& text, const QString& caption) {
    showBox(m_parent, QMessageBox::Critical, text, caption, QMessageBox::Ok);
}

void WidgetDialogs::warning(const QString& text, const QString& caption) {
    showBox(m_parent, QMessageBox::Warning, text, caption, QMessageBox::Ok);
}

void WidgetDialogs::message(const QString& text, const QString& caption) {
    showBox(m_parent, QMessageBox::NoIcon, text, caption, QMessageBox::Ok);
}

bool WidgetDialogs::confirm(const QString& text, const QString& caption) {
    return showBox(m_parent, QMessageBox::Question, text, caption,
                   QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString WidgetDialogs::openFileName(const QString& caption, const QString& filter,
                                    const QString& directory) {
    // QFileDialog takes the folder before the filter, and returns an empty string when the picker
    // is cancelled.
    return QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

QString WidgetDialogs::saveFileName(const QString& caption, const QString& filter,
                                    const QString& directory) {
    return QFileDialog::getSaveFileName(m_parent, caption, directory, filter);
}

} // namespace tulipax
