/*
 * Records every dialog request in m_shown in call order and answers confirmations and file pickers
 * from their own queues, first in first out. When a queue is empty the prompt counts as
 * unscripted: confirm returns the default and the pickers return an empty path.
 */
#include "platform/testing/ScriptedDialogs.h"

namespace tulipax {

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    // File pickers carry no text, so they add empty strings to this list.
    for (const Shown& s : m_shown)
        result.append(s.text);
    return result;
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList result;
    for (const Shown& s : m_shown)
        if (s.kind == kind)
            result.append(s.text);
    return result;
}

void ScriptedDialogs::information(const QString& text, const QString& caption) {
    m_shown.append({Kind::Information, text, caption});
}

void ScriptedDialogs::error(const QString& text, const QString& caption) {
    m_shown.append({Kind::Error, text, caption});
}

void ScriptedDialogs::warning(const QString& text, const QString& caption) {
    m_shown.append({Kind::Warning, text, caption});
}

void ScriptedDialogs::message(const QString& text, const QString& caption) {
    m_shown.append({Kind::Message, text, caption});
}

bool ScriptedDialogs::confirm(const QString& text, const QString& caption) {
    m_shown.append({Kind::Confirm, text, caption});
    // The request is recorded before answering, so an unscripted confirmation still appears in
    // shown().
    if (m_confirms.isEmpty()) {
        ++m_unscripted;
        return m_defaultConfirm;
    }
    return m_confirms.dequeue();
}

QString ScriptedDialogs::nextFile() {
    if (m_files.isEmpty()) {
        ++m_unscripted;
        return {};
    }
    return m_files.dequeue();
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString& filter,
                                      const QString& directory) {
    // The text stays empty; the picker's caption, filter and proposed folder are kept instead.
    m_shown.append({Kind::OpenFile, {}, caption, filter, directory});
    return nextFile();
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString& filter,
                                      const QString& directory) {
    m_shown.append({Kind::SaveFile, {}, caption, filter, directory});
    return nextFile();
}

} // namespace tulipax
