/*
 * Declares the widget-based Dialogs implementation. Each message, confirmation and file-name call
 * overrides Dialogs, and all of them share the one parent pointer that setParentWidget stores.
 */
#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace tulipax {

// QMessageBox and QFileDialog, parented to the window set with setParentWidget.
class WidgetDialogs final : public Dialogs {
public:
    // Only stores the pointer. Calls made before this one have no parent set.
    void setParentWidget(QWidget* parent) { m_parent = parent; }

    void information(const QString& text, const QString& caption = {}) override;
    void error(const QString& text, const QString& caption = {}) override;
    void warning(const QString& text, const QString& caption = {}) override;
    void message(const QString& text, const QString& caption = {}) override;
    bool confirm(const QString& text, const QString& caption = {}) override;
    QString openFileName(const QString& caption, const QString& filter,
                         const QString& directory = {}) override;
    QString saveFileName(const QString& caption, const QString& filter,
                         const QString& directory = {}) override;

private:
    // Null until setParentWidget is called. The class never deletes the widget this points to.
    QWidget* m_parent{};
};

} // namespace tulipax
