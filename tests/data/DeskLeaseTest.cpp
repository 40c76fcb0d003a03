#include "support/BackendDatabase.h"

#include "data/DeskLease.h"
#include "data/TableCreation.h"
#include "platform/testing/VirtualClock.h"

#include <QSignalSpy>

#include <optional>

namespace tulipax::testing {
namespace {

const DeskIdentity caixa1{QStringLiteral("caixa-1"), 101};
const DeskIdentity caixa2{QStringLiteral("caixa-2"), 202};

// The lease table on either backend, this desk's clock at 04/03/2026 09:00 (virtual), and a
// second desk with a connection of its own.
class DeskLeaseTest : public EitherBackend {
protected:
    void SetUp() override {
        EitherBackend::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TableCreation{*db, {}}.lease();
        otherDb = db->openForCurrentThread();
    }

    std::unique_ptr<DeskLease> lease(Database& on, const DeskIdentity& who,
                                     DeskLease::Kind kind = DeskLease::Kind::Chatbot) {
        return std::make_unique<DeskLease>(on, clock, kind, who);
    }

    // The other desk's row as it would have written it `renewedAgoMsecs` ago.
    void heldBy(const DeskIdentity& who, qint64 renewedAgoMsecs) {
        db->execute(QStringLiteral("insert into tab_lease (Nome, Computador, Processo, Desde, "
                                   "Renovado) values ('chatbot', :SComp, :NProc, :DDesde, "
                                   ":DRenovado)"),
                    {{QStringLiteral("SComp"), who.computer},
                     {QStringLiteral("NProc"), who.process},
                     {QStringLiteral("DDesde"), clock.now().addSecs(-3600)},
                     {QStringLiteral("DRenovado"), clock.now().addMSecs(-renewedAgoMsecs)}});
    }

    VirtualClock clock;
    std::unique_ptr<Database> otherDb;
};

INSTANTIATE_TEST_SUITE_P(Backends, DeskLeaseTest, bothBackends(), backendName);

// A free lease is granted and stays with its desk while renewed: a second desk is refused
// however long it asks, and on the local file (one desk) everyone is granted. Given back, the
// next desk takes it at once.
TEST_P(DeskLeaseTest, OneDeskHoldsWhileItRenewsAndTheNextTakesItWhenGivenBack) {
    const bool shared = db->isShared();
    auto first = lease(*db, caixa1);
    ASSERT_EQ(first->take(), std::nullopt);
    EXPECT_TRUE(first->isHeld());
    EXPECT_EQ(first->take(), std::nullopt) << "taking a lease one holds renews it";

    auto second = lease(*otherDb, caixa2);
    clock.advance(10 * DeskLease::kTakeOverMsecs);
    const std::optional<DeskLease::Holder> refused = second->take();
    if (!shared) {
        EXPECT_EQ(refused, std::nullopt);
        return;
    }
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->computer, caixa1.computer);
    EXPECT_EQ(refused->process, caixa1.process);
    EXPECT_EQ(second->refusal(*refused),
              QStringLiteral("O chatbot está ativo no computador caixa-1 desde 09:00"));
    EXPECT_TRUE(first->isHeld());

    // Another lease name is another lease.
    auto campaign = lease(*otherDb, caixa2, DeskLease::Kind::Campaign);
    EXPECT_EQ(campaign->take(), std::nullopt);
    auto otherCampaign = lease(*db, caixa1, DeskLease::Kind::Campaign);
    const auto campaignHolder = otherCampaign->take();
    ASSERT_TRUE(campaignHolder.has_value());
    EXPECT_EQ(otherCampaign->refusal(*campaignHolder),
              QStringLiteral("Uma campanha está em andamento no computador caixa-2 desde 09:01"));

    first->release();
    EXPECT_EQ(second->take(), std::nullopt);
}

// A holder that stopped renewing (killed, cut off) keeps the lease until its renewal has
// lapsed for longer than the renewal period, then the next desk takes it over.
TEST_P(DeskLeaseTest, ALapsedHolderIsTakenOverOnlyAfterTheLapse) {
    if (!db->isShared())
        GTEST_SKIP() << "one desk on the local file: nobody else can hold the lease";
    const struct {
        const char* name;
        qint64 renewedAgoMsecs;
        bool granted;
    } cases[] = {
        {"just renewed", 0, false},
        {"one renewal missed", DeskLease::kRenewMsecs + 1000, false},
        {"lapsed at the limit", DeskLease::kTakeOverMsecs, false},
        {"lapsed past the limit", DeskLease::kTakeOverMsecs + 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("delete from tab_lease"));
        heldBy(caixa2, c.renewedAgoMsecs);
        auto mine = lease(*db, caixa1);
        const auto holder = mine->take();
        EXPECT_EQ(!holder.has_value(), c.granted);
        EXPECT_EQ(mine->isHeld(), c.granted);
        if (holder) {
            EXPECT_EQ(mine->refusal(*holder),
                      QStringLiteral("O chatbot está ativo no computador caixa-2 desde 08:00"));
        }
    }
}

// A renewal that finds the lease taken over, or cannot reach the database, gives the lease
// up and says why; never silently.
TEST_P(DeskLeaseTest, ARenewalThatFailsGivesTheLeaseUpWithAMessage) {
    if (!db->isShared())
        GTEST_SKIP() << "one desk on the local file: nothing can take the lease from it";
    const struct {
        const char* name;
        std::function<void(Database&)> fault;
        QString message;
    } cases[] = {
        {"taken over",
         [](Database& on) {
             on.execute(QStringLiteral("update tab_lease set Computador = 'caixa-2', Processo = "
                                       "202"));
         },
         QStringLiteral("O chatbot está ativo no computador caixa-2 desde 09:00; este "
                        "computador deixou de atendê-lo.")},
        {"database gone", [](Database& on) { on.close(); },
         QStringLiteral("Não foi possível renovar a reserva \"chatbot\" no banco de dados")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto connection = db->openForCurrentThread();
        connection->execute(QStringLiteral("delete from tab_lease"));
        auto mine = lease(*connection, caixa1);
        QSignalSpy lost{mine.get(), &DeskLease::lost};
        ASSERT_EQ(mine->take(), std::nullopt);
        clock.advance(3 * DeskLease::kRenewMsecs);
        EXPECT_EQ(lost.count(), 0);
        c.fault(*connection);
        clock.advance(DeskLease::kRenewMsecs);
        ASSERT_EQ(lost.count(), 1);
        EXPECT_TRUE(lost.at(0).at(0).toString().startsWith(c.message))
            << lost.at(0).at(0).toString().toStdString();
        EXPECT_FALSE(mine->isHeld());
        clock.advance(10 * DeskLease::kRenewMsecs);
        EXPECT_EQ(lost.count(), 1) << "given up once, not renewed again";
        mine.reset();
    }
}

} // namespace
} // namespace tulipax::testing
