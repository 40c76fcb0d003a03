#pragma once

#include <QString>

class QWidget;

namespace tulipax {

// Message boxes and file pickers. Every dialog the program shows goes through here, so
// tests can script the answers and read what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Information box (icon "i"), caption defaults to the application title.
    virtual void information(const QString& text, const QString& caption = {}) = 0;
    virtual void error(const QString& text, const QString& caption = {}) = 0;
    virtual void warning(const QString& text, const QString& caption = {}) = 0;
    // Plain message box without an icon (the program's "ShowMessage").
    virtual void message(const QString& text, const QString& caption = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString& text, const QString& caption = {}) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(const QString& caption, const QString& filter,
                                 const QString& directory = {}) = 0;
    virtual QString saveFileName(const QString& caption, const QString& filter,
                                 const QString& directory = {}) = 0;
};

// QMessageBox and QFileDialog, parented to the window set with setParentWidget.
class WidgetDialogs final : public Dialogs {
public:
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
    QWidget* m_parent{};
};

} // namespace tulipax
