#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace tulipax {

// Dialogs for tests: answers are queued beforehand and every dialog shown is recorded.
// A confirmation with no scripted answer is answered with `defaultConfirm` and counted.
class ScriptedDialogs final : public Dialogs {
public:
    enum class Kind { Information, Error, Warning, Message, Confirm, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text;
        QString caption;
        // File pickers only: the filter and the folder or file they proposed.
        QString filter{};
        QString directory{};
    };

    void answerNextConfirm(bool yes) { m_confirms.enqueue(yes); }
    void answerNextFileName(const QString& path) { m_files.enqueue(path); }
    void setDefaultConfirm(bool yes) { m_defaultConfirm = yes; }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QStringList texts(Kind kind) const;
    int unscriptedPrompts() const { return m_unscripted; }
    void clear() { m_shown.clear(); }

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
    QString nextFile();

    QList<Shown> m_shown;
    QQueue<bool> m_confirms;
    QQueue<QString> m_files;
    bool m_defaultConfirm{};
    int m_unscripted{};
};

} // namespace tulipax
