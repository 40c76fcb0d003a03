/*
 * Tests CampaignJournal, which keeps each campaign and the state of every recipient row in the
 * database, so that a campaign cut short can be found and resumed without sending anyone twice. A
 * crash is staged either by a worker journal on its own connection owned by a process that no
 * longer exists, or by a separate helper program that kills itself. The test then reopens as a new
 * program start would, calls markInterrupted, reads latestResumable and resumes. Most tests run on
 * both a local file and a server backend, and the virtual clock fixes every time stamp so texts
 * with times compare exactly.
 */
#include "campaigns/CampaignJournal.h"
#include "../GoneProcess.h"
#include "data/Database.h"
#include "platform/testing/VirtualClock.h"
#include "spreadsheet/SpreadsheetImporter.h"
#include "support/BackendDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <thread>

#include <unistd.h>

namespace tulipax {

// Readable failure messages for the states.
void PrintTo(RecipientState state, std::ostream* os) {
    *os << CampaignJournal::stateText(state).toStdString();
}

// Indexed by the enumerator's value, so the names must follow CampaignState's declaration order.
void PrintTo(CampaignState state, std::ostream* os) {
    static const char* const names[]{"Running", "Finished", "Stopped", "Interrupted"};
    *os << names[static_cast<int>(state)];
}

} // namespace tulipax

namespace tulipax::testing {
namespace {

// The same step the crash helper advances its clock by, so both crash paths leave identical times.
constexpr int secondsPerRow = 20;

QString chatOf(int row) {
    return QStringLiteral("55119%1@c.us").arg(row, 8, 10, QLatin1Char('0'));
}

QList<JournalRecipient> recipientsFor(int count) {
    QList<JournalRecipient> list;
    for (int row = 1; row <= count; ++row)
        list.append({row, chatOf(row), QStringLiteral("Olá, cliente %1!").arg(row)});
    return list;
}

// Every field is filled, with quotes, a comma, a blank and non-ASCII letters, so the stored
// description must come back from the database intact.
CampaignDescription description() {
    return {CampaignKind::Contacts,
            QStringLiteral("Olá, *NOME*!\nPromoção de março."),
            QStringLiteral("VOdezirAnexos/folheto.pdf"),
            {ButtonType::Ligacao, QStringLiteral("Ligue \"já\""), QStringLiteral("5511912345678"),
             false},
            {QStringLiteral("VOdezirAnexos/tabela.xlsx"), QStringLiteral("/tmp/a, b.png")},
            QStringLiteral("clientes-março.xlsx")};
}

// Everything a resumed campaign sends must be what the first run sent.
auto fieldsOf(const CampaignDescription& d) {
    // Every stored field of a description, gathered so that two descriptions compare in one
    // expectation.
    return std::tuple(d.kind, d.message, d.attachmentPath, d.buttons.type, d.buttons.rotulo,
                      d.buttons.link, d.buttons.preview, d.extraFiles, d.sourceFile);
}

QList<int> rowsOf(const QList<JournalRecipient>& recipients) {
    QList<int> rows;
    for (const JournalRecipient& r : recipients)
        rows.append(r.row);
    return rows;
}

// Both ends are included, so rowRange(38, 100) has 63 rows.
QList<int> rowRange(int first, int last) {
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows.append(row);
    return rows;
}

// An empty database, the way the program opens its own, on the backend the subclass names.
class JournalFixture : public BackendDatabase {
protected:
    // No journal is built when the base skipped the backend or failed, so tests never touch a
    // missing database.
    void SetUp() override {
        BackendDatabase::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            journal = std::make_unique<CampaignJournal>(*db, clock);
    }

    // A fresh connection and a journal owned by this process, as at program start.
    void reopen() {
        // The journal refers to the current connection, so it goes before that connection is
        // replaced.
        journal.reset();
        auto fresh = db->openForCurrentThread();
        db = std::move(fresh);
        journal = std::make_unique<CampaignJournal>(*db, clock);
    }

    // A worker that sent rows 1 to `lastSent`, began `lastSent + 1` and then died with its
    // process: no finish, its connection gone, its owner a process that no longer exists.
    qint64 crashedCampaign(int total, int lastSent) {
        // A separate connection, closed when this function returns, stands for the dead process's
        // connection.
        auto workerDb = db->openForCurrentThread();
        CampaignJournal worker(*workerDb, clock, goneProcess);
        const qint64 campaign = worker.begin(description(), recipientsFor(total));
        // With total 100 and lastSent 36, rows 1 to 36 are marked sending then sent and row 37
        // only sending, at 20 s steps, so row 37 began at 09:12:20.
        for (int row = 1; row <= lastSent + 1; ++row) {
            clock.advance(secondsPerRow * 1000);
            worker.markSending(campaign, row);
            if (row <= lastSent)
                worker.markSent(campaign, row);
        }
        return campaign;
    }

    // The same, by a program that kills itself right after the "sending" of row `lastSent` + 1:
    // its own process, its own connection, its write-ahead log left unfinished; its clock
    // starts at 09:00 too.
    qint64 killedCampaign(int total, int lastSent) {
        QProcess program;
        // The helper opens the same database path with its own clock, so its times match
        // crashedCampaign's.
        program.start(QStringLiteral(TULIPAX_CAMPAIGN_CRASH_HELPER),
                      {path(), QString::number(total), QString::number(lastSent)});
        EXPECT_TRUE(program.waitForFinished(30000));
        // A kill rather than a return is expected; otherwise the helper's standard error explains
        // its usage or database exit.
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit)
            << program.readAllStandardError().toStdString();
        const ResultSet latest =
            db->select(QStringLiteral("select top 1 Cod from tab_campanha order by Cod desc"));
        // The helper's campaign is the newest, found by the highest Cod; 0 comes back if the
        // helper wrote none, which fails the checks that use it.
        return latest.isEmpty() ? 0 : latest.integer(0, QStringLiteral("Cod"));
    }

    RecipientRecord recordOf(qint64 campaign, int row) {
        for (const RecipientRecord& r : journal->recipients(campaign)) {
            if (r.row == row)
                return r;
        }
        // A missing row fails the test, but a default record is returned so the remaining
        // expectations still run.
        ADD_FAILURE() << "row " << row << " not in the journal";
        return {};
    }

    VirtualClock clock;
    std::unique_ptr<CampaignJournal> journal;
};

// What needs the local file itself: a program of its own opens it and kills itself.
class CampaignJournalTest : public JournalFixture {
protected:
    Backend backend() const override { return Backend::LocalFile; }
};

// The journal's work on the local file and on a server alike.
class JournalOnEitherBackend : public JournalFixture,
                               public ::testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return GetParam(); }
};

// Runs each JournalOnEitherBackend test once per backend, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, JournalOnEitherBackend, bothBackends(), backendName);

TEST_F(CampaignJournalTest, CrashAfterRow37IsFoundAtStartWith36SentAnd37Unconfirmed) {
    struct Case {
        const char* name;
        std::function<qint64()> crash;
    };
    const Case cases[]{
        {"connection dropped, owner gone", [this] { return crashedCampaign(100, 36); }},
        {"process killed", [this] { return killedCampaign(100, 36); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 campaign = c.crash();
        // Every mark was committed as it was made: the window's connection saw it already.
        EXPECT_EQ(recordOf(campaign, 37).state, RecipientState::Sending);

        reopen();
        // The new program start finds the campaign as interrupted; a second call returns nothing,
        // because the campaign no longer counts as running.
        EXPECT_EQ(journal->markInterrupted(), QList<qint64>{campaign});
        EXPECT_EQ(journal->markInterrupted(), QList<qint64>{}) << "found once only";

        const auto latest = journal->latestResumable(CampaignKind::Contacts);
        ASSERT_TRUE(latest.has_value());
        EXPECT_EQ(latest->id, campaign);
        EXPECT_EQ(latest->state, CampaignState::Interrupted);
        // Of 100 rows, 36 were sent, and row 37 is unconfirmed and counted as neither sent nor
        // pending, which leaves 63 pending.
        EXPECT_EQ(std::tuple(latest->total, latest->sent, latest->pending),
                  std::tuple(100, 36, 63));
        ASSERT_EQ(latest->unconfirmed.size(), 1);
        EXPECT_EQ(latest->unconfirmed[0].row, 37);
        EXPECT_EQ(latest->unconfirmed[0].chatId, chatOf(37));
        // Row 37 began 37 rows of 20 s after 09:00: the last the journal heard of the campaign.
        EXPECT_EQ(CampaignJournal::interruptedText(*latest),
                  QStringLiteral("Campanha interrompida em 04/03/2026 09:12: 36 de 100 enviados"));
    }
}

TEST_P(JournalOnEitherBackend, ResumeSendsEveryoneNotServedExactlyOnce) {
    struct Case {
        const char* name;
        bool resend;
        int firstRow;
        RecipientState row37;
        QString reason37;
    };
    const Case cases[]{
        {"unconfirmed row skipped", false, 38, RecipientState::Skipped,
         QStringLiteral("não confirmado")},
        {"unconfirmed row sent again", true, 37, RecipientState::Pending, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 campaign = crashedCampaign(100, 36);
        reopen();
        journal->markInterrupted();

        // Without resend, the unconfirmed row 37 is marked skipped with a reason and the plan
        // starts at 38. With resend, it goes back to pending and the plan starts at 37.
        const ResumePlan plan = journal->resume(campaign, c.resend);
        EXPECT_EQ(plan.campaign, campaign);
        EXPECT_EQ(rowsOf(plan.recipients), rowRange(c.firstRow, 100));
        EXPECT_EQ(plan.recipients.back(),
                  (JournalRecipient{100, chatOf(100), QStringLiteral("Olá, cliente 100!")}));
        EXPECT_EQ(fieldsOf(plan.description), fieldsOf(description()));
        EXPECT_EQ(recordOf(campaign, 37).state, c.row37);
        EXPECT_EQ(recordOf(campaign, 37).reason, c.reason37);
        EXPECT_EQ(recordOf(campaign, 36).state, RecipientState::Sent);

        // Running again, owned by this process: neither interrupted nor offered again.
        EXPECT_EQ(journal->summary(campaign).state, CampaignState::Running);
        EXPECT_EQ(journal->markInterrupted(), QList<qint64>{});
        EXPECT_FALSE(journal->latestResumable(CampaignKind::Contacts).has_value());
        EXPECT_THROW(journal->resume(campaign, c.resend), std::runtime_error)
            << "a running campaign resumed twice would send twice";
    }
}

TEST_P(JournalOnEitherBackend, StoppedCampaignResumesAfterItsLastHandledRowOnly) {
    const qint64 campaign = journal->begin(description(), recipientsFor(10));
    for (int row = 1; row <= 4; ++row) {
        journal->markSending(campaign, row);
        journal->markSent(campaign, row);
    }
    journal->markSending(campaign, 5);
    journal->markFailed(campaign, 5, QStringLiteral("Erro de formato de número"));
    // Row 6 is skipped without having been marked sending.
    journal->markSkipped(campaign, 6, QStringLiteral("Número na lista de banimento"));
    // Every row was handled at 09:00; the stop is stamped a minute later, and that minute is what
    // interruptedText shows.
    clock.advance(60'000);
    journal->finish(campaign, CampaignState::Stopped);
    CampaignDescription groups = description();
    groups.kind = CampaignKind::Groups;
    // Begun by this process and left running, so after reopening it is neither offered nor
    // interrupted.
    const qint64 groupCampaign = journal->begin(groups, recipientsFor(2));

    reopen();
    EXPECT_FALSE(journal->latestResumable(CampaignKind::Groups).has_value()) << "still running";
    EXPECT_EQ(journal->markInterrupted(), QList<qint64>{}) << "stopped is not interrupted";
    const auto latest = journal->latestResumable(CampaignKind::Contacts);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->state, CampaignState::Stopped);
    // Rows 1 to 4 sent, 5 failed, 6 skipped, and 7 to 10 pending.
    EXPECT_EQ(std::tuple(latest->sent, latest->failed, latest->skipped, latest->pending),
              std::tuple(4, 1, 1, 4));
    EXPECT_EQ(CampaignJournal::interruptedText(*latest),
              QStringLiteral("Campanha interrompida em 04/03/2026 09:01: 4 de 10 enviados"));

    // Failed and skipped rows count as handled, so resuming a stopped campaign sends only rows 7
    // to 10.
    EXPECT_EQ(rowsOf(journal->resume(campaign, false).recipients), rowRange(7, 10));
    for (int row = 7; row <= 10; ++row)
        journal->markSent(campaign, row);
    journal->finish(campaign, CampaignState::Finished);
    EXPECT_FALSE(journal->latestResumable(CampaignKind::Contacts).has_value());
    // A finished campaign cannot be resumed, with or without resend.
    EXPECT_THROW(journal->resume(campaign, true), std::runtime_error);

    // A stopped campaign is offered only until the user starts another one of its kind.
    journal->finish(groupCampaign, CampaignState::Stopped);
    const auto stoppedGroups = journal->latestResumable(CampaignKind::Groups);
    ASSERT_TRUE(stoppedGroups.has_value());
    EXPECT_EQ(stoppedGroups->id, groupCampaign);
    // A newer groups campaign, even one that finishes at once, hides the older stopped one.
    journal->finish(journal->begin(groups, recipientsFor(1)), CampaignState::Finished);
    EXPECT_FALSE(journal->latestResumable(CampaignKind::Groups).has_value());
}

TEST_P(JournalOnEitherBackend, RunningCampaignIsInterruptedOnlyWhenItsOwnerIsGone) {
    // A stamp pairs a pid with its start time, so a reused pid with a later start is not taken for
    // the owner.
    const ProcessStamp self = ProcessStamp::current();
    const auto parent = ProcessStamp::of(::getppid());
    ASSERT_TRUE(parent.has_value());
    struct Case {
        const char* name;
        ProcessStamp owner;
        bool interrupted;
    };
    const Case cases[]{
        {"no process has the id", goneProcess, true},
        {"id reused by a process started later", {self.pid, self.started + 1}, true},
        {"this process", self, false},
        {"another process that still runs", *parent, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The worker shares this connection; only its owner stamp differs between cases.
        CampaignJournal worker(*db, clock, c.owner);
        const qint64 campaign = worker.begin(description(), recipientsFor(2));
        const QList<qint64> found = journal->markInterrupted();
        EXPECT_EQ(found.contains(campaign), c.interrupted);
        EXPECT_EQ(journal->summary(campaign).state,
                  c.interrupted ? CampaignState::Interrupted : CampaignState::Running);
    }
}

TEST_P(JournalOnEitherBackend, FaultyCallsChangeNothing) {
    QList<JournalRecipient> twice = recipientsFor(3);
    // Row 1 appears twice, which makes begin throw.
    twice.append(twice.front());
    EXPECT_THROW(journal->begin(description(), twice), DatabaseError);
    EXPECT_TRUE(db->select(QStringLiteral("select Cod from tab_campanha")).isEmpty())
        << "a campaign half written would be offered for resuming";

    const qint64 campaign = journal->begin(description(), recipientsFor(3));
    // Row 4 is not in a three-row campaign, and campaign + 1 does not exist; both marks throw.
    EXPECT_THROW(journal->markSent(campaign, 4), DatabaseError);
    EXPECT_THROW(journal->markSent(campaign + 1, 1), DatabaseError);
    // finish does not accept Interrupted as a final state.
    EXPECT_THROW(journal->finish(campaign, CampaignState::Interrupted), std::invalid_argument);
    EXPECT_THROW(journal->resume(campaign, false), std::runtime_error) << "still running";
    // After all the failed calls, every row is still pending.
    for (const RecipientRecord& r : journal->recipients(campaign))
        EXPECT_EQ(r.state, RecipientState::Pending);
}

TEST_P(JournalOnEitherBackend, ExportedSheetReadsBackWithEveryRecipientsFate) {
    // Four rows: row 1 sent at 09:00:20, and row 2 begun at 09:00:40 and left unconfirmed.
    const qint64 campaign = crashedCampaign(4, 1);
    reopen();
    journal->markInterrupted();
    // Resending puts row 2 back to pending while it keeps its time. Row 3 fails at 09:00:40 since
    // the clock has not moved, and row 4 was never touched so it has no time.
    journal->resume(campaign, true);
    journal->markFailed(campaign, 3, QStringLiteral("Erro de formato de número"));
    const QString file = dir.filePath(QStringLiteral("campanha.xlsx"));
    journal->exportSheet(campaign, file);

    const SpreadsheetGrid sheet = SpreadsheetImporter().importFile(file);
    const QList<QStringList> expected{
        {QStringLiteral("Número"), QStringLiteral("Situação"), QStringLiteral("Motivo"),
         QStringLiteral("Horário")},
        {chatOf(1), QStringLiteral("Enviado"), QString(), QStringLiteral("04/03/2026 09:00:20")},
        {chatOf(2), QStringLiteral("Pendente"), QString(), QStringLiteral("04/03/2026 09:00:40")},
        {chatOf(3), QStringLiteral("Falhou"), QStringLiteral("Erro de formato de número"),
         QStringLiteral("04/03/2026 09:00:40")},
        {chatOf(4), QStringLiteral("Pendente"), QString(), QString()},
    };
    // The sheet may hold more rows than these, so only the first ones are compared.
    ASSERT_GE(sheet.rowCount(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(sheet.cell(row, column), expected[row][column])
                << "row " << row << " column " << column;
    }
}

// The worker writes on its own connection while the window reads on the main one; neither
// may ever see a "database is locked" failure.
TEST_P(JournalOnEitherBackend, WindowReadsWhileWorkerWrites) {
    const int rows = 300;
    const qint64 campaign = journal->begin(description(), recipientsFor(rows));
    // done is atomic because the worker sets it while this thread polls it; workerFailure is read
    // only after join.
    std::atomic<bool> done{false};
    std::string workerFailure;
    std::thread worker([&] {
        try {
            auto own = db->openForCurrentThread();
            CampaignJournal writer(*own, clock);
            for (int row = 1; row <= rows; ++row) {
                writer.markSending(campaign, row);
                writer.markSent(campaign, row);
            }
        } catch (const std::exception& error) {
            workerFailure = error.what();
        }
        done = true;
    });
    int reads = 0;
    try {
        // Reads at least once, even if the worker finishes first.
        for (; !done || reads == 0; ++reads)
            journal->recipients(campaign);
    } catch (const DatabaseError& error) {
        ADD_FAILURE() << "window read failed: " << error.what();
    }
    worker.join();
    EXPECT_EQ(workerFailure, "");
    // All 300 marks landed in spite of the concurrent reads.
    EXPECT_EQ(journal->summary(campaign).sent, rows);
}

} // namespace
} // namespace tulipax::testing
