/*
 * Shows error texts one box at a time through the dialogs, in arrival order, skipping duplicates.
 */
#include "app/ErrorBoxQueue.h"

#include "platform/Dialogs.h"

namespace tulipax {

ErrorBoxQueue::ErrorBoxQueue(Dialogs& dialogs)
    : m_dialogs{dialogs} {}

void ErrorBoxQueue::show(const QString& text) {
    if ((m_open && text == m_showing) || m_waiting.contains(text))
        return;
    m_waiting.append(text);
    // A call made while a box is open returns here, and the outer loop below shows its text later.
    if (m_open)
        return;
    m_open = true;
    while (!m_waiting.isEmpty()) {
        m_showing = m_waiting.takeFirst();
        m_dialogs.error(m_showing);
    }
    m_showing.clear();
    m_open = false;
}

} // namespace tulipax
