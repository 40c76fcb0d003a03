#pragma once

#include <QString>

namespace tulipax {

class Clock;

// The time the journal writes with each mark, as the dialect stores it ("yyyy-MM-dd
// hh:mm:ss", the clock's own local time, to the second). A campaign marks twice per recipient
// and every reading of the local time consults the system's time-zone data, which costs more
// than the mark's own write. So the clock's offset from UTC is read once, with the moment its
// zone next changes it, and each mark's text is made from the clock's epoch milliseconds with
// it until then, or for an hour at most (a change of the system's zone shows within the
// hour). The text is exactly what formatting the clock's now() would give.
class JournalTime final {
public:
    explicit JournalTime(const Clock& clock);

    QString text();

private:
    void readOffset(qint64 epochMsecs);
    QString format(qint64 localSecs) const;

    const Clock& m_clock;
    // The clock's epoch milliseconds for which the offset holds: from its reading up to the
    // zone's next transition or the end of the hour.
    qint64 m_validFrom{1};
    qint64 m_validUntil{0};
    qint64 m_offsetMsecs{};
    bool m_outOfRange{};
    qint64 m_second{-1};
    QString m_text;
};

} // namespace tulipax
