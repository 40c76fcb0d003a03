/*
 * Test double for the attendance engine: each send, list or window call becomes one text line in
 * `calls`, and the clock's monotonic milliseconds at that moment go to the same index in `at`, so
 * tests check both content and timing.
 */
#pragma once

#include "attendance/AttendanceEngine.h"
#include "platform/Clock.h"

#include "support/RecordingSender.h"

#include <QStringList>

namespace tulipax::testing {

// Records every engine operation as one line, and the virtual moment of each send.
class RecordingAttendanceEngine final : public AttendanceEngine, public RecordingSender {
public:
    explicit RecordingAttendanceEngine(const Clock& clock)
        : m_clock{clock} {}

    bool TestConnect() override { return connected; }
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID) override {
        record(QStringLiteral("list %1|%2|%3|%4|%5")
                   .arg(phoneNumber, buttonText, description, sections, xSeuID));
    }
    void setFormQrCodeShowing(bool showing) override {
        record(QStringLiteral("showWindow %1").arg(showing));
    }

    bool connected{};
    QStringList calls;
    QList<qint64> at;

private:
    // Appending to both lists together keeps calls[i] and at[i] describing the same operation.
    void record(const QString& line) override {
        calls << line;
        at << m_clock.monotonicMsecs();
    }

    const Clock& m_clock;
};

} // namespace tulipax::testing
