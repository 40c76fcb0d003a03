#include "CampaignFixture.h"
#include "GoneProcess.h"

#include "campaigns/CampaignJournal.h"
#include "campaigns/CampaignWorker.h"

namespace tulipax::testing {
namespace {

QString chat(int i) {
    return QStringLiteral("55119222%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A merged contact campaign with the exit list on: every row sends its own text, pauses,
// then sends the opt-out notice.
class CampaignResumeTest : public CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setExitList(true, false);
        journal = std::make_unique<CampaignJournal>(*db, platform.clock);
    }
    void TearDown() override {
        journal.reset();
        CampaignFixture::TearDown();
    }

    void prepare(FakeTab& tab, int rows) {
        QStringList numbers;
        for (int i = 1; i <= rows; ++i)
            numbers << chat(i);
        tab.input.grid = gridOf(numbers);
        for (int i = 1; i <= rows; ++i)
            tab.input.grid[i][1] = QStringLiteral("Cliente%1").arg(i);
        tab.input.message = QStringLiteral("Oi #nome#");
        tab.input.tags = {{QStringLiteral("#nome#"), false, 0}};
    }

    QString messageTo(int row) const {
        return QStringLiteral("text %1@c.us|Oi Cliente%2|").arg(chat(row)).arg(row);
    }
    // How often each row's own message reached the engine since log line `from`.
    QList<int> messagesPerRow(int rows, qsizetype from = 0) const {
        QList<int> counts(rows + 1, 0);
        const QStringList lines = log.lines().mid(from);
        for (int row = 1; row <= rows; ++row)
            counts[row] = static_cast<int>(
                std::count_if(lines.cbegin(), lines.cend(), [&](const QString& line) {
                    return line.startsWith(messageTo(row));
                }));
        return counts;
    }

    // A program that dies in the pause after row `killedRow`'s first engine call: its
    // worker ends without a word to the journal, and its process is gone.
    qint64 killedCampaign(int rows, int killedRow) {
        CampaignLauncher dying{*db,    engine,     clock, platform.random, platform.dialogs,
                               window, goneProcess};
        FakeTab tab{log};
        prepare(tab, rows);
        clock.onSleep = [this, killedRow, from = log.lines().size()](int) {
            if (messagesPerRow(killedRow, from)[killedRow] > 0)
                throw WorkerKilled{};
        };
        dying.startContactCampaign(tab);
        while (dying.running())
            QCoreApplication::processEvents();
        clock.onSleep = {};
        EXPECT_FALSE(tab.ended.has_value());
        const QList<qint64> interrupted = journal->markInterrupted();
        EXPECT_EQ(interrupted.size(), 1);
        return interrupted.value(0);
    }

    std::unique_ptr<CampaignJournal> journal;
};

INSTANTIATE_TEST_SUITE_P(Backends, CampaignResumeTest, campaignBackends(), backendName);

// The engine holds a row's commands for a random pause before they leave for the page, and
// a crash in that pause loses them: until they have left, the journal keeps the row
// unconfirmed, so that resuming asks about it instead of counting it as sent.
TEST_P(CampaignResumeTest, ARowIsRecordedSentOnlyOnceTheEngineHasRunItsCommands) {
    engine.holdCommands = true;
    FakeTab tab{log};
    prepare(tab, 2);
    launcher->startContactCampaign(tab);
    QElapsedTimer guard;
    guard.start();
    while (!engine.holding() && guard.elapsed() < 30000)
        QCoreApplication::processEvents();
    ASSERT_TRUE(engine.holding());
    const std::optional<CampaignSummary> running = journal->latest(CampaignKind::Contacts);
    ASSERT_TRUE(running.has_value());
    EXPECT_EQ(journal->recipients(running->id).value(0).state, RecipientState::Sending);
    EXPECT_EQ(messagesPerRow(2), (QList<int>{0, 1, 0})) << "row 2 waits for row 1";

    engine.holdCommands = false;
    engine.releaseCommands();
    runUntilEnded({&tab});
    const QList<RecipientRecord> records = journal->recipients(running->id);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].state, RecipientState::Sent);
    EXPECT_EQ(records[1].state, RecipientState::Sent);
}

// A 100-row campaign killed after row 37's first engine call: the next start finds it
// interrupted with 36 sent and row 37 unconfirmed; resuming sends every remaining row
// exactly once, with its own merged text, and row 37 only when the user asks for it.
TEST_P(CampaignResumeTest, AKilledCampaignResumesWithoutSendingTwice) {
    for (const bool resend : {false, true}) {
        SCOPED_TRACE(resend);
        const qsizetype from = log.lines().size();
        const qint64 campaign = killedCampaign(100, 37);

        const std::optional<CampaignSummary> offer =
            journal->latestResumable(CampaignKind::Contacts);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->id, campaign);
        EXPECT_EQ(offer->state, CampaignState::Interrupted);
        EXPECT_EQ(CampaignJournal::interruptedText(*offer).section(QLatin1Char(':'), -1),
                  QStringLiteral(" 36 de 100 enviados"));
        ASSERT_EQ(offer->unconfirmed.size(), 1);
        EXPECT_EQ(offer->unconfirmed[0].row, 37);

        FakeTab resumed{log};
        resumed.input.resume = ResumeRequest{campaign, resend};
        runContacts(resumed);

        EXPECT_EQ(resumed.ended, CampaignEnd::Completed);
        QList<int> expected(101, 1);
        expected[0] = 0;
        expected[37] = resend ? 2 : 1;
        EXPECT_EQ(messagesPerRow(100, from), expected);
        // The grid shows the journal's rows as the resume found them, then the new statuses.
        ASSERT_EQ(resumed.shownRecipients.size(), 101);
        EXPECT_EQ(resumed.shownRecipients[36], (QStringList{chat(36), QStringLiteral("Enviado")}));
        EXPECT_EQ(resumed.shownRecipients[37][1],
                  resend ? QStringLiteral("Pendente") : QStringLiteral("Ignorado"));
        EXPECT_EQ(resumed.shownRecipients[38][1], QStringLiteral("Pendente"));
        EXPECT_EQ(resumed.started, 1);
        EXPECT_EQ(resumed.statuses.firstKey(), resend ? 37 : 38);
        EXPECT_EQ(resumed.statuses.value(100), QStringLiteral("Enviado"));

        const CampaignSummary done = journal->summary(campaign);
        EXPECT_EQ(done.state, CampaignState::Finished);
        EXPECT_EQ(done.sent, resend ? 100 : 99);
        EXPECT_EQ(done.skipped, resend ? 0 : 1);
        EXPECT_FALSE(journal->latestResumable(CampaignKind::Contacts).has_value());
    }
}

// "Parar" and "No" to the error question both leave the campaign stopped, offered for
// resuming; the resume sends only what was never sent, and failed rows stay failed.
TEST_P(CampaignResumeTest, AStoppedOrAbortedCampaignResumesWhereItEnded) {
    struct Case {
        const char* name;
        bool stopAfterRowFour;
        CampaignEnd end;
        QList<int> sentBefore;
        QList<int> failed;
    };
    const Case cases[] = {
        {"Parar after row 4", true, CampaignEnd::Stopped, {1, 2, 3, 4}, {}},
        {"No after three failures", false, CampaignEnd::Aborted, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTab first{log};
        prepare(first, 8);
        if (c.stopAfterRowFour) {
            clock.onSleep = [this](int) {
                if (!log.only({messageTo(4)}).isEmpty())
                    launcher->stopCampaigns();
            };
        }
        for (int row : c.failed)
            engine.fail << chat(row) + QStringLiteral("@c.us");
        if (!c.failed.isEmpty())
            platform.dialogs.answerNextConfirm(false);
        runContacts(first);
        clock.onSleep = {};
        engine.fail.clear();
        EXPECT_EQ(first.ended, c.end);

        const std::optional<CampaignSummary> offer =
            journal->latestResumable(CampaignKind::Contacts);
        ASSERT_TRUE(offer.has_value());
        EXPECT_EQ(offer->state, CampaignState::Stopped);
        EXPECT_EQ(offer->sent, c.sentBefore.size());
        EXPECT_EQ(offer->failed, c.failed.size());

        const qsizetype from = log.lines().size();
        FakeTab resumed{log};
        resumed.input.resume = ResumeRequest{offer->id, false};
        runContacts(resumed);
        QList<int> expected(9, 1);
        expected[0] = 0;
        for (int row : c.sentBefore + c.failed)
            expected[row] = 0;
        EXPECT_EQ(messagesPerRow(8, from), expected);
        for (int row : c.failed)
            EXPECT_EQ(resumed.shownRecipients.value(row).value(1), QStringLiteral("Falhou"));
        EXPECT_EQ(journal->summary(offer->id).state, CampaignState::Finished);
    }
}

// Every mark is written as it happens, in the journal's own words, on the worker's
// connection: do-not-send hits and blank numbers are skipped, refusals failed with the
// engine's text. A campaign whose journal can no longer be written stops sending.
TEST_P(CampaignResumeTest, EveryRowIsRecordedAndAnUnwritableJournalStopsTheCampaign) {
    FakeTab tab{log};
    prepare(tab, 4);
    tab.input.grid[4][0] = QStringLiteral(" ");
    doNotSend(chat(2) + QStringLiteral("@c.us"));
    engine.refuse << chat(3) + QStringLiteral("@c.us");
    runContacts(tab);
    const std::optional<CampaignSummary> last = journal->latest(CampaignKind::Contacts);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->state, CampaignState::Finished);
    EXPECT_FALSE(journal->latest(CampaignKind::Groups).has_value());
    QList<std::pair<RecipientState, QString>> marks;
    for (const RecipientRecord& r : journal->recipients(last->id))
        marks.append({r.state, r.reason});
    EXPECT_EQ(marks, (QList<std::pair<RecipientState, QString>>{
                         {RecipientState::Sent, QString{}},
                         {RecipientState::Skipped, QStringLiteral("Lista Banido")},
                         {RecipientState::Failed, QStringLiteral("Número inválido")},
                         {RecipientState::Skipped, QStringLiteral("Núm Inválido")}}));

    FakeTab broken{log};
    prepare(broken, 5);
    const qsizetype from = log.lines().size();
    clock.onSleep = [&, done = false](int) mutable {
        if (done || messagesPerRow(1, from)[1] == 0)
            return;
        done = true;
        db->openForCurrentThread()->execute(QStringLiteral("drop table tab_campanhadestinatario"));
    };
    runContacts(broken);
    EXPECT_EQ(broken.ended, CampaignEnd::Aborted);
    EXPECT_EQ(messagesPerRow(5, from), (QList<int>{0, 1, 0, 0, 0, 0}));
    ASSERT_FALSE(platform.dialogs.texts(ScriptedDialogs::Kind::Error).isEmpty());
    EXPECT_TRUE(platform.dialogs.texts(ScriptedDialogs::Kind::Error)
                    .last()
                    .startsWith(QStringLiteral("O registro da campanha falhou")));
}

} // namespace
} // namespace tulipax::testing
