// Desks sharing one database send one campaign at a time: a start while another desk sends
// is refused with that desk's name, and nothing is sent.
#include "CampaignFixture.h"

#include "data/DeskLease.h"

namespace tulipax::testing {
namespace {

class CampaignLeaseTest : public CampaignFixture {
protected:
    FakeTab contacts{log, QStringLiteral("contatos")};
    FakeTab groups{log, QStringLiteral("grupos")};
};

// The refusal comes before any worker exists, so it holds on the server too.
INSTANTIATE_TEST_SUITE_P(Backends, CampaignLeaseTest, bothBackends(), backendName);

TEST_P(CampaignLeaseTest, AStartWhileAnotherDeskSendsIsRefusedWithItsNameAndSendsNothing) {
    if (!db->isShared())
        GTEST_SKIP() << "one desk on the local file: every other campaign case starts as before";
    const auto otherDb = db->openForCurrentThread();
    DeskLease other{
        *otherDb, platform.clock, DeskLease::Kind::Campaign, {QStringLiteral("caixa-2"), 202}};
    ASSERT_EQ(other.take(), std::nullopt);
    platform.clock.advance(60000);
    const struct {
        const char* name;
        std::function<void()> start;
    } starts[] = {
        {"contacts", [this] { launcher->startContactCampaign(contacts); }},
        {"groups", [this] { launcher->startGroupCampaign(groups); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        try {
            start.start();
            ADD_FAILURE() << "the campaign started";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Uma campanha está em andamento no "
                                                      "computador caixa-2 desde 09:00"));
        }
        EXPECT_FALSE(launcher->running());
    }
    EXPECT_TRUE(log.lines().isEmpty());
    EXPECT_TRUE(other.isHeld());
}

} // namespace
} // namespace tulipax::testing
