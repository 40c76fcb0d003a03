#pragma once

#include <QString>

namespace tulipax {

class Clock;

// The time the journal writes with each mark, as the dialect stores it ("yyyy-MM-dd
// hh:mm:ss", the clock's own local time, to the second). A campaign marks twice per recipient
// and every reading of the local time consults the system's time-zone data, which costs more
// than the mark's own write. So the clock's offset from UTC is read once per minute (a zone's
// offset only changes at a whole minute) and each mark's text is made from the clock's epoch
// milliseconds with it. The text is exactly what formatting the clock's now() would give.
class JournalTime final {
public:
    explicit JournalTime(const Clock& clock);

    QString text();

private:
    void readOffset(qint64 epochMsecs);
    QString format(qint64 localSecs) const;

    const Clock& m_clock;
    // The UTC minute the offset was read in; the offset holds until it ends.
    qint64 m_minute{-1};
    qint64 m_offsetMsecs{};
    bool m_outOfRange{};
    qint64 m_second{-1};
    QString m_text;
};

} // namespace tulipax
