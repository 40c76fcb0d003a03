/*
 * A chatbot engine test double that records each operation as one text line, together with the
 * clock's monotonic milliseconds at that moment. The lines go into `calls` and the times into
 * `moments`, two lists kept index for index. Tests compare `calls` or `sends()` with expected
 * lines and subtract `moments` to check delays. `clear()` empties both lists together so they stay
 * aligned. Sends from RecordingSender arrive through the `record` override.
 */
#pragma once

#include "chatbot/ChatbotEngine.h"
#include "platform/Clock.h"

#include "support/RecordingSender.h"

#include <QStringList>

namespace tulipax::testing {

// Records every engine operation as one line, with the virtual moment it was issued.
class RecordingEngine final : public ChatbotEngine, public RecordingSender {
public:
    // Only a reference is kept, so the clock must outlive the engine.
    explicit RecordingEngine(const Clock& clock)
        : m_clock{clock} {}

    void ReadMessages(const QString& vID) override { record(QStringLiteral("read ") + vID); }
    void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                             const QString& etapa) override {
        record(QStringLiteral("recording %1|%2|%3").arg(phoneNumber, duration, etapa));
    }
    void setKeepAlive(bool Ativo) override {
        record(QStringLiteral("keepAlive ") + (Ativo ? QStringLiteral("true") : "false"));
    }
    void rejectCall(const QString& id) override { record(QStringLiteral("reject ") + id); }

    // The calls other than the read marks.
    QStringList sends() const {
        QStringList result;
        for (const QString& call : calls) {
            if (!call.startsWith(QStringLiteral("read ")))
                result << call;
        }
        return result;
    }
    // Both lists are emptied together, so `moments[i]` stays the time of `calls[i]`.
    void clear() {
        calls.clear();
        moments.clear();
    }

    QStringList calls;
    QList<qint64> moments;

private:
    // Every recorded operation, including sends routed through RecordingSender, passes here and
    // appends one entry to each list.
    void record(const QString& call) override {
        calls << call;
        moments << m_clock.monotonicMsecs();
    }

    const Clock& m_clock;
};

} // namespace tulipax::testing
