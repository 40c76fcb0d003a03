#include "campaigns/JournalTime.h"
#include "data/JetDate.h"
#include "platform/testing/VirtualClock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// The text of every mark is what formatting the clock's own now() gives, whatever zone the
// clock keeps and wherever the offset changes: midnight, the end of a year, a leap day, and
// the two transitions of a zone with summer time (clocks set back and forward).
TEST(JournalTime, WritesWhatTheClocksOwnTimeReadsAcrossEveryBoundary) {
    const QTimeZone saoPaulo{QByteArrayLiteral("America/Sao_Paulo")};
    ASSERT_TRUE(saoPaulo.isValid());
    const struct {
        const char* what;
        QDateTime start;
    } cases[] = {
        {"local time, before midnight", QDateTime{QDate{2026, 3, 4}, QTime{23, 58, 30}}},
        {"UTC, end of year", QDateTime{QDate{2025, 12, 31}, QTime{23, 59, 1}, Qt::UTC}},
        {"fixed offset, leap day",
         QDateTime{QDate{2024, 2, 28}, QTime{23, 59, 59}, Qt::OffsetFromUTC, -10800}},
        {"summer time ends", QDateTime{QDate{2019, 2, 16}, QTime{23, 58, 0}, saoPaulo}},
        {"summer time begins", QDateTime{QDate{2018, 11, 3}, QTime{23, 58, 0}, saoPaulo}},
        {"before 1970", QDateTime{QDate{1969, 12, 31}, QTime{23, 59, 58}, Qt::UTC}},
    };
    for (const auto& c : cases) {
        VirtualClock clock{c.start};
        JournalTime time{clock};
        // Steps that land inside a second, on its edge and across whole minutes.
        for (const int step : {0, 400, 600, 1000, 17000, 28000, 61000, 3600000, 250}) {
            clock.advance(step);
            ASSERT_EQ(time.text(), JetDate::toStored(clock.now())) << c.what << " +" << step;
        }
    }
}

// A clock set to another time mid-campaign shows in the next mark.
TEST(JournalTime, FollowsAClockThatIsSet) {
    VirtualClock clock{QDateTime{QDate{2026, 3, 4}, QTime{9, 0}}};
    JournalTime time{clock};
    EXPECT_EQ(time.text(), QStringLiteral("2026-03-04 09:00:00"));
    clock.setNow(QDateTime{QDate{2026, 3, 4}, QTime{8, 0, 30}});
    EXPECT_EQ(time.text(), QStringLiteral("2026-03-04 08:00:30"));
    clock.setNow(QDateTime{QDate{2027, 1, 1}, QTime{0, 0, 0}});
    EXPECT_EQ(time.text(), QStringLiteral("2027-01-01 00:00:00"));
}

} // namespace
} // namespace tulipax
