#pragma once

#include <QString>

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

} // namespace tulipax
