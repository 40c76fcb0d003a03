/*
 * Runs contact and group campaigns through the fixture's launcher against a recording engine, and
 * checks the exact log of calls and pauses, the status of each row, the shared error list and the
 * dialog texts. Each test fills a FakeTab's grid and message with prepare and sets up the engine's
 * refuse and fail sets, the do-not-send table, the exit-list setting or the clock's onSleep hook.
 * It then runs the campaign and compares what came out. The onSleep hook fires on worker pauses,
 * so tests use it to stop campaigns or change the database at a chosen moment. The log, engine and
 * launcher outlive the loop iterations inside a test, so looped cases either clear that state or
 * count from an offset taken before the run.
 */
#include "CampaignFixture.h"

#include "campaigns/CampaignJournal.h"
#include "campaigns/ErrorList.h"

#include <QRegularExpression>

namespace tulipax::testing {
namespace {

// The opt-out text the campaigns send after each message while the exit list is on;
// engine.refuseContent also matches it to refuse the notice.
const QString optOut = QStringLiteral("Responda SAIR");

// Pads i to five digits behind a fixed prefix, so chat(7) gives "5511911100007" and every index up
// to 99999 gives a distinct number of the same length.
QString chat(int i) {
    return QStringLiteral("55119111%1").arg(i, 5, 10, QLatin1Char('0'));
}

// The numbers for rows 1 to count, in row order; for count 0 the list is empty, which the start
// refusal for no recipients relies on.
QStringList numbers(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << chat(i);
    return out;
}

class CampaignWorkerTest : public CampaignFixture {
protected:
    FakeTab contacts{log, QStringLiteral("contatos")};
    FakeTab groups{log, QStringLiteral("grupos")};

    // Only the grid and the message are set; extra files, tags, attachments and the offline flag
    // stay as the tab was built unless a test sets them.
    void prepare(FakeTab& tab, const QStringList& recipients,
                 const QString& message = QStringLiteral("Oi")) {
        tab.input.grid = gridOf(recipients);
        tab.input.message = message;
    }
    // The log line for a plain text call: chat id and text separated by bars, with createChat
    // turned on.
    QString plainText(const QString& to, const QString& text = QStringLiteral("Oi")) const {
        return QStringLiteral("text %1|%2|createChat: true|").arg(to, text);
    }
    // The log line for the notice a tab shows when a row fails; row is the 1-based grid row and
    // reason is the engine-side or list-side wording, not the status text.
    QString notFor(int row, const QString& reason) const {
        return QStringLiteral("notice Não foi possível enviar a mensagem  %1. Motivo: %2")
            .arg(row)
            .arg(reason);
    }
};

// Every test here runs once for each backend campaignBackends() yields, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, CampaignWorkerTest, campaignBackends(), backendName);

// The whole order of a 60-row campaign: the long pause before rows 30 and 60 only, the
// random pause after each progress text, the message, and the opt-out notice after its
// own pause. The waits are drawn from a source seeded as the fixture's.
TEST_P(CampaignWorkerTest, SixtyRowsSeeEveryCallAndWaitInOrder) {
    // The exit list is on, so each row also gets the opt-out notice after the fixed 1500 ms pause.
    setExitList(true, false);
    prepare(contacts, numbers(60));
    runContacts(contacts);

    // The draws must be made in the same order as the worker's: at row 30 the long pause comes
    // before that row's random pause, so swapping the two calls would shift every later expected
    // value.
    SeededRandom replica;
    QStringList expected{QStringLiteral("contatos started 1")};
    for (int row = 1; row <= 60; ++row) {
        const QString to = chat(row) + QStringLiteral("@c.us");
        // Only rows 30 and 60 of 60 meet this, so exactly two long pauses appear, each before that
        // row's progress text.
        if (row % 30 == 0) {
            const int pause = replica.bounded(60000, 180000);
            expected << QStringLiteral("wait %1").arg(pause);
        }
        // The "1" after the row matches the column given in "contatos started 1", since the grid
        // holds only numbers.
        expected << QStringLiteral("contatos progress %1 de 60").arg(row)
                 << QStringLiteral("wait %1").arg(replica.bounded(17000, 28000)) << plainText(to)
                 << QStringLiteral("wait 1500") << plainText(to, optOut)
                 << QStringLiteral("contatos status %1 1 Enviado").arg(row);
    }
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(contacts.ended, CampaignEnd::Completed);
    // The closing summary is the only dialog; a completed run asks nothing.
    EXPECT_EQ(platform.dialogs.texts(),
              QStringList{QStringLiteral("Campanha concluída: 60 enviados, 0 com erro")});
}

// The exit list is left at the fixture's default; the count of 32 waits below shows that no
// opt-out or file pauses occur here.
TEST_P(CampaignWorkerTest, GroupRowThirtyWaitsExactlyTwoMinutesBeforeItsOwnPause) {
    prepare(groups, numbers(31));
    runGroups(groups);

    // 31 random pauses plus one long pause: rows 1 to 29 give indices 0 to 28, the fixed
    // two-minute wait before row 30 is index 29, and rows 30 and 31 give indices 30 and 31.
    const QStringList waits = log.only({QStringLiteral("wait")});
    ASSERT_EQ(waits.size(), 32);
    EXPECT_EQ(waits[29], QStringLiteral("wait 120000"));
    // Group pauses are drawn from [21000, 30000), a wider and later range than the contacts'
    // [17000, 28000).
    for (int i : {0, 28, 30, 31}) {
        const int wait = waits[i].mid(5).toInt();
        EXPECT_GE(wait, 21000);
        EXPECT_LT(wait, 30000);
    }
    // Groups go out through "send" with the @g.us suffix, not through "text".
    EXPECT_EQ(log.only({QStringLiteral("send")}).first(),
              QStringLiteral("send %1@g.us|Oi|").arg(chat(1)));
}

// Three failed rows bring the question before every following row until the user says
// No; a do-not-send hit in between does not count.
TEST_P(CampaignWorkerTest, ErrorQuestionBeforeEveryRowWhileThreeErrorsStand) {
    // Rows 1 to 3 fail in the engine and row 4 is on the do-not-send list, so the error count
    // stands at 3 from row 4 on.
    prepare(contacts, numbers(7));
    for (int i : {1, 2, 3})
        engine.fail << chat(i) + QStringLiteral("@c.us");
    doNotSend(chat(4) + QStringLiteral("@c.us"));
    // Yes before row 4, yes before row 5, no before row 6: three questions, and the run aborts
    // before row 6 gets a status.
    platform.dialogs.answerNextConfirm(true);
    platform.dialogs.answerNextConfirm(true);
    platform.dialogs.answerNextConfirm(false);
    runContacts(contacts);

    const QString question =
        QStringLiteral("Já encontramos 3 erros na sua lista. Deseja continuar?");
    EXPECT_EQ(platform.dialogs.texts(), (QStringList{question, question, question}));
    EXPECT_EQ(contacts.ended, CampaignEnd::Aborted);
    // The status reads "Erro formato número" while the notice gives "Número formato incorreto" for
    // the same failure.
    EXPECT_EQ(contacts.statuses.value(1), QStringLiteral("Erro formato número"));
    EXPECT_EQ(contacts.statuses.value(4), QStringLiteral("Erro Lista Banido"));
    EXPECT_EQ(contacts.statuses.value(5), QStringLiteral("Enviado"));
    EXPECT_FALSE(contacts.statuses.contains(6));
    EXPECT_EQ(log.only({QStringLiteral("notice")}).first(),
              notFor(1, QStringLiteral("Número formato incorreto")));
    // Row 4's do-not-send hit is still listed as the fourth error entry, with its own reason, even
    // though the question keeps saying 3 errors.
    EXPECT_EQ(launcher->errors().entries().at(3),
              (ErrorList::Entry{chat(4), QStringLiteral("Número na lista de banimento")}));
}

TEST_P(CampaignWorkerTest, StopDuringAPauseTakesEffectAfterThatRow) {
    // With the exit list on, each row sleeps twice: once at its random pause and once before its
    // notice, so the fourth sleep is row 2's second.
    setExitList(true, false);
    prepare(contacts, numbers(4));
    int sleeps = 0;
    // The second row's pause before its opt-out notice.
    clock.onSleep = [&](int) {
        if (++sleeps == 4)
            launcher->stopCampaigns();
    };
    runContacts(contacts);

    EXPECT_EQ(contacts.ended, CampaignEnd::Stopped);
    // Row 2 finishes its message and notice after the stop; rows 3 and 4 never start.
    EXPECT_EQ(contacts.statuses.keys(), (QList<int>{1, 2}));
    // Two texts per finished row: the message and the opt-out notice.
    EXPECT_EQ(log.only({QStringLiteral("text")}).size(), 4);
    // A stopped campaign shows no summary.
    EXPECT_TRUE(platform.dialogs.texts().isEmpty());
}

// A stop confirmed at any moment before a row's first send keeps that row from being sent;
// a row already under way finishes.
TEST_P(CampaignWorkerTest, AStopBeforeARowsFirstSendKeepsThatRowUnsent) {
    // Each case runs 3 rows on a fresh tab; counts are compared against a snapshot because the log
    // keeps earlier cases' lines.
    struct Case {
        const char* name;
        bool exitList;
        // Stops at the n-th worker pause; 0: while row 1's commands are held by the engine,
        // after its status (and row 2's progress) was shown.
        int atPause;
        QList<int> rowsWithStatus;
    };
    const Case cases[] = {
        {"while the engine holds row 1's commands", false, 0, {1}},
        {"in the pause before row 2", false, 2, {1}},
        {"in row 1's pause before its opt-out notice", true, 2, {1}},
        {"in the pause before row 2, after an opt-out notice", true, 3, {1}},
    };
    // Without the exit list, row 1 has one pause and pause 2 is row 2's; with it, pause 2 is row
    // 1's notice pause and pause 3 is row 2's first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setExitList(c.exitList, false);
        FakeTab tab{log};
        prepare(tab, numbers(3));
        int pauses = 0;
        // Set again for each case because the counter is a local of the iteration; atPause 0 never
        // matches, since the counter is at least 1 when compared.
        clock.onSleep = [&](int) {
            if (++pauses == c.atPause)
                launcher->stopCampaigns();
        };
        // Only the first case holds commands; onHold stops the campaigns and then releases row 1's
        // held commands, so row 1 still completes.
        engine.holdCommands = c.atPause == 0;
        engine.onHold = [&] {
            launcher->stopCampaigns();
            engine.releaseCommands();
        };
        const qsizetype textsBefore = log.only({QStringLiteral("text")}).size();
        runContacts(tab);
        EXPECT_EQ(tab.ended, CampaignEnd::Stopped);
        EXPECT_EQ(tab.statuses.keys(), c.rowsWithStatus);
        // Row 1 sends its message and, with the exit list on, its notice; no later row sends
        // anything.
        EXPECT_EQ(log.only({QStringLiteral("text")}).size() - textsBefore, c.exitList ? 2 : 1)
            << "row 1 only";
    }
}

// A refused opt-out notice leaves the row sent (the customer has the message) with a status
// that says so; no error box holds up the campaign, and the count and the list agree.
TEST_P(CampaignWorkerTest, ARefusedOptOutNoticeLeavesTheRowSentAndNoBoxInTheWay) {
    setExitList(true, false);
    // Rows 1 and 2 get through with their notices refused; "123" is refused as a number, so the
    // run has 2 sent rows and 3 errors in all.
    prepare(contacts, {chat(1), chat(2), QStringLiteral("123")});
    contacts.input.extraFiles = {QStringLiteral("/tmp/tabela.pdf")};
    engine.refuseContent << optOut;
    engine.refuse << QStringLiteral("123@c.us");
    runContacts(contacts);

    const QString sentWithoutNotice = QStringLiteral("Enviado (aviso de saída não enviado)");
    EXPECT_EQ(contacts.statuses.value(1), sentWithoutNotice);
    EXPECT_EQ(contacts.statuses.value(2), sentWithoutNotice);
    EXPECT_EQ(contacts.statuses.value(3), QStringLiteral("Erro Número inválido"));
    // One file per sent row: rows 1 and 2 each still send the extra file after the refused notice,
    // while row 3 stops at its refused number.
    EXPECT_EQ(log.only({QStringLiteral("file")}).size(), 2)
        << "the extra file still follows a refused notice";
    EXPECT_TRUE(log.only({QStringLiteral("error box")}).isEmpty())
        << log.only({QStringLiteral("error box")}).join(" | ").toStdString();
    // The dialog counts each refused notice as an error (2 + 1 = 3), while the journal below
    // counts rows: 2 sent, 1 failed.
    EXPECT_EQ(platform.dialogs.texts(),
              QStringList{QStringLiteral("Campanha concluída: 2 enviados, 3 com erro")});
    // The first error entry is row 1's refused notice; its reason is prefixed so it is not
    // confused with a failed message.
    EXPECT_EQ(launcher->errors().entries().value(0).tipoerro,
              QStringLiteral("Aviso de saída não enviado: Conteúdo recusado"));
    // The journal, and the banner that reads it, count the customers who got the message.
    const std::optional<CampaignSummary> done =
        CampaignJournal{*db, platform.clock}.latest(CampaignKind::Contacts);
    ASSERT_TRUE(done.has_value());
    EXPECT_EQ(std::tuple(done->sent, done->failed), std::tuple(2, 1));
}

// A row ends at its first refused or failed call: none of its later pauses (opt-out, extra
// files) runs.
TEST_P(CampaignWorkerTest, ARefusedRowSkipsItsLaterPauses) {
    setExitList(true, false);
    const QString first = QStringLiteral("123@c.us");
    // Each case names the engine set that makes row 1 end: refusal through the error event, or a
    // failed call.
    const struct {
        const char* name;
        QSet<QString> RecordingCampaignEngine::*how;
    } cases[] = {{"refused", &RecordingCampaignEngine::refuse},
                 {"failed", &RecordingCampaignEngine::fail}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTab tab{log, QStringLiteral("contatos")};
        prepare(tab, {QStringLiteral("123"), chat(2)});
        tab.input.extraFiles = {QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf")};
        engine.refuse.clear();
        engine.fail.clear();
        (engine.*c.how) << first;
        const qsizetype from = log.lines().size();
        runContacts(tab);

        const QStringList lines = log.lines().mid(from);
        // If row 2's progress never shows, indexOf gives -1 and mid(0, -1) returns every line, so
        // the size check below fails.
        const QStringList row1 = lines.mid(0, lines.indexOf("contatos progress 2 de 2"));
        ASSERT_LT(row1.size(), lines.size()) << "row 2 was reached";
        // 1500 is the wait before the opt-out notice and 2500 the wait before each extra file; row
        // 1 must have neither.
        EXPECT_TRUE(row1.filter(QRegularExpression{QStringLiteral("^wait (1500|2500)$")}).isEmpty())
            << row1.join("\n").toStdString();
        // Across the whole run exactly two 2500 waits appear, both from row 2, one per file.
        EXPECT_EQ(lines.filter(QRegularExpression{QStringLiteral("^wait 2500$")}).size(), 2)
            << "row 2 sends both files";
        EXPECT_NE(tab.statuses.value(1), QStringLiteral("Enviado"));
    }
}

// Every message goes out with the opt-out text while the exit list is on: without one the
// campaign does not start, and says where to write it.
TEST_P(CampaignWorkerTest, AnEmptyOptOutTextRefusesTheStartOnlyWithTheExitListOn) {
    // Blanks the stored opt-out message for both loop passes; a single space counts as empty.
    db->execute(QStringLiteral("update tab_chatbot set Mensagem = ' ' where Identificacao = "
                               "'IDENTIFICAMSG'"));
    for (const bool exitList : {true, false}) {
        SCOPED_TRACE(exitList);
        platform.dialogs.clear();
        setExitList(exitList, false);
        FakeTab tab{log};
        prepare(tab, numbers(1));
        runContacts(tab);
        EXPECT_EQ(tab.ended, exitList ? CampaignEnd::Refused : CampaignEnd::Completed);
        const QStringList errors = platform.dialogs.texts(ScriptedDialogs::Kind::Error);
        // The refusal comes as an error dialog; with the exit list off the run completes and only
        // its summary is shown, which is not of the error kind.
        EXPECT_EQ(errors.size(), exitList ? 1 : 0);
        if (exitList) {
            EXPECT_TRUE(errors.value(0).contains(
                QStringLiteral("Preencha a mensagem de saída em Configurações › Lista de Saída")));
        }
    }
    // Only the pass with the exit list off sends a text, so the refused pass left nothing in the
    // log.
    EXPECT_EQ(log.only({QStringLiteral("text")}).size(), 1);
}

// The list holds chat ids as typed; the lookup matches the exact text (Jet ignores only
// case and trailing blanks), and an exit recorded while the campaign runs counts at once.
TEST_P(CampaignWorkerTest, DoNotSendListSkipsExactChatIdsOnly) {
    // Sent as typed: its chat id keeps the spaces, so it does not match the spaceless entry added
    // below.
    const QString spaced = QStringLiteral("55 11 91111 0002");
    prepare(contacts, {chat(1), spaced, chat(3), chat(4)});
    doNotSend(chat(1) + QStringLiteral("@c.us"));
    // The spaceless form of the spaced number; it matches none of the ids sent, which shows the
    // lookup does not strip spaces.
    doNotSend(QStringLiteral("5511911110002@c.us"));
    // done is captured by value and mutable, so the insert runs on the first pause only, which
    // comes before row 3 is looked up.
    clock.onSleep = [&, done = false](int) mutable {
        if (done)
            return;
        done = true;
        // The chatbot records an exit on the window's connection meanwhile: here, another
        // connection of this (worker) thread.
        auto other = db->openForCurrentThread();
        // Row 3's id is stored in upper case, and row 3 is still skipped, so the comparison
        // ignores case.
        other->execute(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (:SNum)"),
                       {{QStringLiteral("SNum"), QString{chat(3) + QStringLiteral("@C.US")}}});
    };
    runContacts(contacts);

    EXPECT_EQ(contacts.statuses.value(1), QStringLiteral("Erro Lista Banido"));
    EXPECT_EQ(contacts.statuses.value(2), QStringLiteral("Enviado"));
    EXPECT_EQ(contacts.statuses.value(3), QStringLiteral("Erro Lista Banido"));
    EXPECT_EQ(contacts.statuses.value(4), QStringLiteral("Enviado"));
    EXPECT_EQ(log.only({QStringLiteral("text")}),
              (QStringList{plainText(spaced + QStringLiteral("@c.us")),
                           plainText(chat(4) + QStringLiteral("@c.us"))}));
    // Narrows the log to notices and 5000 ms waits, enough to see how a failed row's notice is
    // timed.
    const QStringList notices = log.only({QStringLiteral("notice"), QStringLiteral("wait 5000")});
    // A do-not-send hit shows its notice, waits 5 seconds, then closes it.
    EXPECT_EQ(notices.mid(0, 3),
              (QStringList{notFor(1, QStringLiteral("Lista Banido")), QStringLiteral("wait 5000"),
                           QStringLiteral("notice closed")}));
    // Two sent (rows 2 and 4) and two errors (rows 1 and 3, the second from the entry added
    // mid-run).
    EXPECT_EQ(platform.dialogs.texts(),
              QStringList{QStringLiteral("Campanha concluída: 2 enviados, 2 com erro")});
}

TEST_P(CampaignWorkerTest, GroupsAreLookedUpOnlyInMergedCampaigns) {
    const QString group = chat(1) + QStringLiteral("@g.us");
    doNotSend(group);
    // The plain group run comes first and is sent despite the listed id; only the run with a tag
    // is checked against the list.
    for (const bool tagsUsed : {false, true}) {
        SCOPED_TRACE(tagsUsed);
        FakeTab tab{log, QStringLiteral("grupos")};
        prepare(tab, {chat(1)});
        if (tagsUsed)
            tab.input.tags = {{QStringLiteral("#x#"), false, 0}};
        runGroups(tab);
        EXPECT_EQ(tab.statuses.value(1),
                  tagsUsed ? QStringLiteral("Erro Lista Banido") : QStringLiteral("Enviado"));
    }
    // One send across both passes: the run without tags.
    EXPECT_EQ(log.only({QStringLiteral("send")}),
              QStringList{QStringLiteral("send %1|Oi|").arg(group)});
}

// The engine refuses a number it cannot use through its error event while the call runs;
// the row then fails with the engine's words, once, and makes no further calls.
TEST_P(CampaignWorkerTest, ARefusedNumberFailsItsRow) {
    // Row 2 is "123" and row 4 is empty, whose chat id is just "@c.us"; both ids are refused.
    setExitList(true, true);
    prepare(contacts, {chat(1), QStringLiteral("123"), chat(3), QStringLiteral("")});
    engine.refuse << QStringLiteral("123@c.us") << QStringLiteral("@c.us");
    runContacts(contacts);

    EXPECT_EQ(contacts.statuses.value(2), QStringLiteral("Erro Número inválido"));
    EXPECT_EQ(contacts.statuses.value(3), QStringLiteral("Enviado"));
    EXPECT_EQ(contacts.statuses.value(4), QStringLiteral("Erro Número inválido"));
    // One text to "123": the refused row makes no further calls, so no opt-out notice follows it.
    EXPECT_EQ(log.only({QStringLiteral("text 123@c.us")}).size(), 1);
    EXPECT_TRUE(log.lines().contains(notFor(2, QStringLiteral("Número inválido"))));
    // Error entries keep the raw grid text (empty for row 4) and the engine's words, without the
    // "Erro" prefix of the status.
    EXPECT_EQ(launcher->errors().entries(),
              (QList<ErrorList::Entry>{{QStringLiteral("123"), QStringLiteral("Número inválido")},
                                       {QStringLiteral(""), QStringLiteral("Número inválido")}}));
}

TEST_P(CampaignWorkerTest, AnEmptyNumberIsSentToAndMarkedInvalid) {
    // A blank-only number that the engine does not refuse; it ends with the "Núm Inválido" status
    // rather than the one given for a refused id.
    prepare(contacts, {chat(1), QStringLiteral("  ")});
    runContacts(contacts);
    EXPECT_EQ(contacts.statuses.value(2), QStringLiteral("Núm Inválido"));
    EXPECT_EQ(launcher->errors().entries().value(0).tipoerro, QStringLiteral("Núm Inválido"));
}

// Other error events between the row's calls (the chatbot's) do not fail the row.
TEST_P(CampaignWorkerTest, ErrorsOfOthersDoNotFailARow) {
    prepare(contacts, {chat(1)});
    // Runs on the window's thread, and the worker blocks until it has run, so the error event
    // surely comes during a pause between the row's calls.
    clock.onSleep = [&](int) {
        QMetaObject::invokeMethod(
            &window, [&] { engine.raiseUnrelatedError(QStringLiteral("x")); },
            Qt::BlockingQueuedConnection);
    };
    runContacts(contacts);
    EXPECT_EQ(contacts.statuses.value(1), QStringLiteral("Enviado"));
}

TEST_P(CampaignWorkerTest, FinalCountIsThisCampaignsErrorsWhileTheListKeepsThemAll) {
    // The empty number gives the first campaign 1 sent and 1 error.
    prepare(contacts, {QStringLiteral(""), chat(2)});
    runContacts(contacts);
    FakeTab second{log};
    // Two blank numbers give the second campaign 2 errors; its summary does not include the first
    // campaign's error.
    prepare(second, {QStringLiteral(""), QStringLiteral(" "), chat(3)});
    runContacts(second);

    EXPECT_EQ(platform.dialogs.texts(),
              (QStringList{QStringLiteral("Campanha concluída: 1 enviados, 1 com erro"),
                           QStringLiteral("Campanha concluída: 1 enviados, 2 com erro")}));
    // The error list is not cleared between campaigns: 1 + 2 = 3 entries.
    EXPECT_EQ(launcher->errors().size(), 3);
}

TEST_P(CampaignWorkerTest, StartRefusalsChangeNothing) {
    struct Case {
        const char* name;
        QString message;
        int recipients;
        bool offline;
        QString refusal;
    };
    const QString empty = QStringLiteral(
        "Você não pode enviar mensagens sem uma lista importada ou um texto digitado");
    // Blank text and zero recipients share one refusal message; being offline has its own.
    const Case cases[] = {
        {"blank message", QStringLiteral("  \n"), 2, false, empty},
        {"no recipients", QStringLiteral("Oi"), 0, false, empty},
        {"offline", QStringLiteral("Oi"), 2, true,
         QStringLiteral("É necessário que você esteja logado previamente antes de enviar "
                        "mensagens")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.dialogs.clear();
        FakeTab tab{log};
        prepare(tab, numbers(c.recipients), c.message);
        tab.input.offline = c.offline;
        runContacts(tab);
        EXPECT_EQ(tab.ended, CampaignEnd::Refused);
        // started stays empty, so the tab is never given a status column.
        EXPECT_FALSE(tab.started.has_value());
        EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Error), QStringList{c.refusal});
    }
    // No refused start makes a call or a pause.
    EXPECT_TRUE(log.only({QStringLiteral("text"), QStringLiteral("wait")}).isEmpty());
}

// Tags are merged once, for every row before the first recipient, and each row sends its
// own merged text; the status column is the first empty one of row 1.
TEST_P(CampaignWorkerTest, MergedMessagesAreWrittenBeforeTheFirstRecipient) {
    prepare(contacts, {chat(1), chat(2)}, QStringLiteral("Oi #nome#"));
    // Row 1 has a name padded with blanks and a filled third column; row 2 leaves that column
    // empty.
    contacts.input.grid[1][1] = QStringLiteral(" Ana ");
    contacts.input.grid[1][2] = QStringLiteral("x");
    contacts.input.grid[2][1] = QStringLiteral("Bia");
    // The tag's other two fields are left as false and 0.
    contacts.input.tags = {{QStringLiteral("#nome#"), false, 0}};
    runContacts(contacts);

    // Row 1's first empty column is 3 because "x" fills column 2; row 2's empty column 2 is not
    // considered.
    EXPECT_EQ(contacts.started, 3);
    // Both rows are merged before the first progress text, in row order.
    EXPECT_EQ(log.only({QStringLiteral("contatos")}).mid(0, 4),
              (QStringList{QStringLiteral("contatos started 3"),
                           QStringLiteral("contatos merged 1"), QStringLiteral("contatos merged 2"),
                           QStringLiteral("contatos progress 1 de 2")}));
    // The merged text and the tag value both come trimmed: " Ana " becomes "Ana".
    EXPECT_EQ(contacts.workingColumns.value(1),
              (std::pair{QStringLiteral("Oi Ana"), QStringList{QStringLiteral("Ana")}}));
    EXPECT_EQ(
        log.only({QStringLiteral("text")}),
        (QStringList{plainText(chat(1) + QStringLiteral("@c.us"), QStringLiteral("Oi Ana")),
                     plainText(chat(2) + QStringLiteral("@c.us"), QStringLiteral("Oi Bia"))}));
}

// Both tabs run at once, share the error list, and one "Parar" stops both.
TEST_P(CampaignWorkerTest, AContactAndAGroupCampaignRunAtOnce) {
    // Each tab has an empty row among its three; the empty group row still goes to the engine as
    // "@g.us".
    prepare(contacts, {chat(1), QStringLiteral(""), chat(3)});
    prepare(groups, {QStringLiteral("G1"), QStringLiteral(""), QStringLiteral("G3")});
    launcher->startContactCampaign(contacts);
    launcher->startGroupCampaign(groups);
    runUntilEnded({&contacts, &groups});

    EXPECT_EQ(contacts.ended, CampaignEnd::Completed);
    EXPECT_EQ(groups.ended, CampaignEnd::Completed);
    // The contact tab's three texts include its empty row, so each tab makes three calls.
    EXPECT_EQ(log.only({QStringLiteral("send")}),
              (QStringList{QStringLiteral("send G1@g.us|Oi|"), QStringLiteral("send @g.us|Oi|"),
                           QStringLiteral("send G3@g.us|Oi|")}));
    EXPECT_EQ(log.only({QStringLiteral("text")}).size(), 3);
    // One error from each tab, kept in the same list.
    EXPECT_EQ(launcher->errors().size(), 2);
    EXPECT_EQ(platform.dialogs.texts(),
              (QStringList{QStringLiteral("Campanha concluída: 2 enviados, 1 com erro"),
                           QStringLiteral("Campanha concluída: 2 enviados, 1 com erro")}));

    FakeTab c2{log}, g2{log};
    prepare(c2, numbers(5));
    prepare(g2, numbers(5));
    // Every pause in either worker calls stopCampaigns; both campaigns end Stopped, not just the
    // one that paused.
    clock.onSleep = [&](int) { launcher->stopCampaigns(); };
    launcher->startContactCampaign(c2);
    launcher->startGroupCampaign(g2);
    runUntilEnded({&c2, &g2});
    EXPECT_EQ(c2.ended, CampaignEnd::Stopped);
    EXPECT_EQ(g2.ended, CampaignEnd::Stopped);
}

// Both campaigns may fail rows at the same time: each shows its failures in its own tab's
// notice, so neither replaces or closes the other's.
TEST_P(CampaignWorkerTest, EachCampaignShowsItsFailuresInItsOwnNotice) {
    prepare(contacts, {QStringLiteral("123"), chat(2)});
    prepare(groups, {QStringLiteral("G1"), QStringLiteral("G2")});
    engine.refuse << QStringLiteral("123@c.us") << QStringLiteral("G2@g.us");
    launcher->startContactCampaign(contacts);
    launcher->startGroupCampaign(groups);
    runUntilEnded({&contacts, &groups});

    // noticesShown holds the text without the log's "notice " prefix, so that prefix is cut from
    // the expected line.
    EXPECT_EQ(
        contacts.noticesShown(),
        QStringList{
            notFor(1, QStringLiteral("Número inválido")).mid(QStringLiteral("notice ").size())});
    // The group tab's only failure is its row 2, shown in its own notice and not in the contact
    // tab's.
    EXPECT_EQ(
        groups.noticesShown(),
        QStringList{
            notFor(2, QStringLiteral("Número inválido")).mid(QStringLiteral("notice ").size())});
}

TEST_P(CampaignWorkerTest, AnUnreadableAttachmentFailsEachRowBeforeItSends) {
    prepare(contacts, {chat(1)});
    contacts.input.sendAttachment = true;
    // The file is never created in home, so it cannot be read.
    contacts.input.attachmentPath = home.filePath(QStringLiteral("sumiu.png"));
    contacts.input.buttons = {ButtonType::Url, QStringLiteral("Ver"), QStringLiteral("https://x"),
                              false};
    runContacts(contacts);
    // The row fails with the same status as a failed call; neither the attachment nor the text
    // reaches the engine.
    EXPECT_EQ(contacts.statuses.value(1), QStringLiteral("Erro formato número"));
    EXPECT_TRUE(log.only({QStringLiteral("data"), QStringLiteral("text")}).isEmpty());
}

TEST_P(CampaignWorkerTest, StartFailsWhenTheExitListCannotBeRead) {
    // Without this table the exit-list setting cannot be read when the campaign starts.
    db->execute(QStringLiteral("drop table tab_habilitasaida"));
    EXPECT_THROW(launcher->startContactCampaign(contacts), DatabaseError);
    // The launcher is left not running, so another campaign can still be started.
    EXPECT_FALSE(launcher->running());
}

} // namespace
} // namespace tulipax::testing
