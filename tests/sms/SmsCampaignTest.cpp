/*
 * Runs an SmsCampaign on a virtual clock against a modem stub, and checks the order and virtual
 * time of each row's start, skip, send and failure. The fixture's signal handlers and the stub
 * write into one shared list, so campaign signals and modem calls interleave in the order they
 * happened. Each entry begins with the clock's milliseconds. The random source always gives its
 * highest value, which fixes every pause and makes the expected times exact.
 */
#include "sms/SmsCampaign.h"
#include "sms/SmsSender.h"

#include "platform/RandomSource.h"
#include "platform/testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Every pause is the longest one, so a send that took its pause shows at once.
class LongestPause final : public RandomSource {
public:
    // Returns high - 1 whatever the low bound is; the expected times below, 24999 and 49998, are
    // one such pause and two.
    int bounded(int, int high) override { return high - 1; }
};

// A modem that answers at once and notes when it was asked and whether it was held.
class NotingSender final : public SmsSender {
public:
    explicit NotingSender(const Clock& clock)
        : m_clock{clock} {}

    // Answers synchronously with success, so the only virtual time between sends is the campaign's
    // pause. A send made while the modem was not held is marked "(solto)".
    void EnviarSMS(const QString& numero, const QString&, QObject*, Done done) override {
        events << QStringLiteral("%1 envio %2%3")
                      .arg(m_clock.monotonicMsecs())
                      .arg(numero, held ? QString{} : QStringLiteral(" (solto)"));
        done(ModemOutcome::success());
    }
    void holdForCampaign(bool hold) override { held = hold; }

    QStringList events;
    bool held{};

private:
    const Clock& m_clock;
};

class SmsCampaignTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The campaign is the connection context. Each handler appends to sender.events, so the
        // skip, start and failure lines land between the modem's own lines.
        QObject::connect(&campaign, &SmsCampaign::rowStarted, &campaign, [this](int row, int, int) {
            sender.events << QStringLiteral("%1 linha %2").arg(clock.monotonicMsecs()).arg(row);
        });
        QObject::connect(&campaign, &SmsCampaign::rowSkipped, &campaign, [this](int row) {
            sender.events
                << QStringLiteral("%1 sem número %2").arg(clock.monotonicMsecs()).arg(row);
        });
        QObject::connect(&campaign, &SmsCampaign::rowFinished, &campaign,
                         [this](int row, const ModemOutcome& outcome) {
                             // Successes are not logged here, because the modem's envio line
                             // already records them.
                             if (!outcome.ok())
                                 sender.events << QStringLiteral("%1 falha %2: %3")
                                                      .arg(clock.monotonicMsecs())
                                                      .arg(row)
                                                      .arg(outcome.error);
                         });
        QObject::connect(&campaign, &SmsCampaign::finished, &campaign,
                         [this](int sent, int failed, int skipped) {
                             // Stays empty if finished is never emitted, so the totals check
                             // cannot pass without it.
                             totals = {sent, failed, skipped};
                         });
    }

    // Order matters: clock, random and sender are built before campaign, which is given all three.
    VirtualClock clock;
    LongestPause random;
    NotingSender sender{clock};
    SmsCampaign campaign{sender, clock, random};
    QList<int> totals;
};

// A row without a number costs neither a pause nor a box; a number the modem would refuse
// fails at once; the modem is held from the first row to the end.
TEST_F(SmsCampaignTest, RowsWithoutAUsableNumberCostNoPause) {
    // Trace: rows 1, 3, 4 and 7 have no number and are skipped with no time passing. Row 2 waits
    // one pause and is sent at 24999. Row 5's number has a space and a hyphen, so it fails at
    // 24999 without a pause. Row 6 waits a second pause and is sent at 49998. That gives 2 sent, 1
    // failed and 4 skipped.
    campaign.start({{1, QString{}, "Oi"},
                    {2, "5511988887777", "Oi"},
                    {3, QString{}, "Oi"},
                    {4, QString{}, "Oi"},
                    {5, "11 98888-7777", "Oi"},
                    {6, "+5521977776666", "Oi"},
                    {7, QString{}, "Oi"}});
    // Held as soon as start returns, before any virtual time passes.
    EXPECT_TRUE(sender.held);
    ASSERT_TRUE(clock.advanceUntil([this] { return !campaign.running(); }, 600000, 1000));
    const QString refused = QStringLiteral("O número \"11 98888-7777\" não é válido: um número de "
                                           "SMS tem só algarismos, com um \"+\" no início se for "
                                           "preciso.");
    EXPECT_EQ(sender.events,
              (QStringList{"0 sem número 1", "0 linha 2", "24999 envio 5511988887777",
                           "24999 sem número 3", "24999 sem número 4", "24999 linha 5",
                           "24999 falha 5: " + refused, "24999 linha 6",
                           "49998 envio +5521977776666", "49998 sem número 7"}));
    EXPECT_EQ(totals, (QList<int>{2, 1, 4}));
    EXPECT_FALSE(sender.held) << "the campaign lets the modem go at its end";
}

} // namespace
} // namespace tulipax
