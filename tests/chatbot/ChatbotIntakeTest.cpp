// The unread-chats and incoming-call handlers: which mode answers, what direct mode records,
// the voice-note refusal, the call rejection, and that a failing statement ends one message.
#include "ChatbotFixture.h"

#include <QSqlError>
#include <QSqlQuery>

#include <QtGlobal>

namespace tulipax::testing {
namespace {

// Filled by collectWarnings and emptied in each test's SetUp, so counts cover one test.
QStringList warnings;

// Keeps only warnings; other message types are dropped and not passed to the previous handler.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg)
        warnings << text;
}

class ChatbotIntakeTest : public ChatbotFixture {
protected:
    void SetUp() override {
        ChatbotFixture::SetUp();
        // Skipped or already failing setups stop before seeding.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Seeds the menu entry "0" and the reply "X", and turns both refusal features off, so
        // tests opt in.
        addEntry({QStringLiteral("0"), QStringLiteral("Menu")});
        addEntry({QStringLiteral("X"), QStringLiteral("Resposta X")});
        setFeature(QStringLiteral("RecusaAudio"), false, QStringLiteral("Não ouvimos áudios"));
        setFeature(QStringLiteral("RecusaLigacao"), false, QStringLiteral("Não atendemos"));
        warnings.clear();
        // The previous handler is kept so TearDown can restore it.
        m_previous = qInstallMessageHandler(collectWarnings);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    // Lets the chats of the report be answered, one per turn of the event loop.
    void receive(const Inbox& inbox) {
        bot->intake().OnGetUnReadMessages(inbox.list());
        settle();
    }
    // Counts the rows direct mode records for incoming messages.
    int received() { return rows(QStringLiteral("select * from tab_msgrecebidaschatbot")); }

private:
    QtMessageHandler m_previous{};
};

// Runs each test once per backend that bothBackends() yields, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, ChatbotIntakeTest, bothBackends(), backendName);

TEST_P(ChatbotIntakeTest, TheModeSettingAndTheSwitchesDecideWhoAnswers) {
    struct Case {
        const char* name;
        std::optional<QString> mode;
        bool on;
        bool ticked;
        QStringList calls;
        int conversations;
        int recorded;
    };
    const QString read = QStringLiteral("read ") + ana;
    const QString menu = text(ana, QStringLiteral("Menu"));
    const QString answerX = text(ana, QStringLiteral("Resposta X"));
    // Mode "1" is managed and answers with the menu; " 1 " shows the setting is trimmed, and in
    // managed mode the editor box does not matter. Mode "0" is direct: it answers "x" with entry X
    // and records it, and an unticked box leaves only the read mark. A missing mode row behaves as
    // direct. With the switch off nothing is called.
    const QList<Case> cases{
        {"managed, on", QStringLiteral("1"), true, true, {menu, read}, 1, 0},
        {"managed with blanks", QStringLiteral(" 1 "), true, false, {menu, read}, 1, 0},
        {"managed, off", QStringLiteral("1"), false, true, {}, 0, 0},
        {"direct, on", QStringLiteral("0"), true, true, {answerX, read}, 0, 1},
        {"direct, box unticked", QStringLiteral("0"), true, false, {read}, 0, 0},
        {"direct, off", QStringLiteral("0"), false, true, {}, 0, 0},
        {"no mode row", std::nullopt, true, true, {answerX, read}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case removes the mode row and the recorded messages, so no case sees another's
        // rows.
        sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'ChatbotTempo'"));
        sql(QStringLiteral("delete from tab_msgrecebidaschatbot"));
        if (c.mode)
            setConfig(QStringLiteral("ChatbotTempo"), *c.mode);
        setChatbotOn(c.on);
        editorTicked = c.ticked;
        engine.clear();
        start();
        receive(Inbox{}.chat(ana).msg(QStringLiteral("x"), 1));
        EXPECT_EQ(engine.calls, c.calls);
        EXPECT_EQ(bot->Gestor().Conversas().size(), c.conversations);
        EXPECT_EQ(received(), c.recorded);
        // Destroys the bot, so the next case's start() builds it fresh with that case's settings.
        bot.reset();
    }
}

TEST_P(ChatbotIntakeTest, DirectModeTakesEveryMessageAndRecordsEach) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    start();
    Inbox inbox;
    // Group chat: its message is neither answered nor recorded.
    inbox.chat(QStringLiteral("120363000000001@g.us"), true).msg(QStringLiteral("x"), 1);
    // Of Ana's four messages, the one sent by the account itself is skipped. "x" and "X" both
    // reach entry X, and two messages with the same stamp 4 are both answered, giving three
    // answers.
    inbox.chat(ana)
        .msg(QStringLiteral("x"), 2)
        .msg(QStringLiteral("x"), 3, QStringLiteral("chat"), true)
        .msg(QStringLiteral("X"), 4)
        .msg(QStringLiteral("x"), 4);
    receive(inbox);
    const QString answer = text(ana, QStringLiteral("Resposta X"));
    EXPECT_EQ(engine.sends(), (QStringList{answer, answer, answer}));
    const ResultSet rows = select(QStringLiteral("select * from tab_msgrecebidaschatbot"));
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.text(0, QStringLiteral("numrecebido")), ana);
    EXPECT_EQ(rows.text(0, QStringLiteral("idMsgDigitada")), QStringLiteral("0"));
    // The recorded hour comes from the virtual time, not the message stamp.
    EXPECT_EQ(rows.text(0, QStringLiteral("horarecebido")), QStringLiteral("09:00"));
    EXPECT_TRUE(rows.value(0, QStringLiteral("statusresposta")).isNull());
}

TEST_P(ChatbotIntakeTest, DirectModeRefusesAVoiceNoteAndStillChecksItsBody) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    for (const bool refusal : {true, false}) {
        SCOPED_TRACE(refusal);
        setFeature(QStringLiteral("RecusaAudio"), refusal, QStringLiteral("Não ouvimos áudios"));
        engine.clear();
        start();
        // The type " ptt " carries blanks and is still taken as a voice note.
        receive(Inbox{}.chat(ana).msg(QStringLiteral("X"), 1, QStringLiteral(" ptt ")));
        QStringList expected;
        // With refusal on, the refusal goes first and the body "X" is answered all the same; with
        // it off, only the answer is sent.
        if (refusal)
            expected << text(ana, QStringLiteral("Não ouvimos áudios"));
        expected << text(ana, QStringLiteral("Resposta X"));
        EXPECT_EQ(engine.sends(), expected);
    }
}

TEST_P(ChatbotIntakeTest, DirectModeExitsAtEveryExitWord) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    addEntry({QStringLiteral("SAIR"), QStringLiteral("Você saiu da lista")});
    start();
    // Each "sair" is answered and adds its own row to tab_numeronaoenvio, hence two rows.
    receive(Inbox{}.chat(ana).msg(QStringLiteral("sair"), 1).msg(QStringLiteral("sair"), 1));
    const QString exitText = text(ana, QStringLiteral("Você saiu da lista"));
    EXPECT_EQ(engine.sends(), (QStringList{exitText, exitText}));
    EXPECT_EQ(rows(QStringLiteral("select * from tab_numeronaoenvio where Numero = '") + ana +
                   QStringLiteral("'")),
              2);
}

// The window gets a turn between two chats of one report: a long report must not freeze it.
TEST_P(ChatbotIntakeTest, TheChatsOfAReportAreAnsweredOnePerEventLoopTurn) {
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        setConfig(QStringLiteral("ChatbotTempo"), QString::fromLatin1(mode));
        setChatbotOn(true);
        engine.clear();
        start();
        bot->intake().OnGetUnReadMessages(Inbox{}
                                              .chat(ana)
                                              .msg(QStringLiteral("X"), 1)
                                              .chat(bia)
                                              .msg(QStringLiteral("X"), 2)
                                              .list());
        // Nothing runs during the call itself; every chat waits for a later event-loop turn.
        EXPECT_EQ(engine.calls, QStringList{});
        qsizetype callsBetweenChats = -1;
        // Queued after Ana's turn, this runs between the two chats and records how many calls
        // exist at that moment.
        platform.clock.callLater(0, bot.get(), [&] { callsBetweenChats = engine.calls.size(); });
        settle();
        EXPECT_EQ(callsBetweenChats, 2); // Ana's read mark and answer, nothing of Bia's yet
        EXPECT_EQ(engine.calls.size(), 4);
        // Bia's last call is Ana's second call with the id replaced: the read mark in both modes.
        EXPECT_EQ(engine.calls.last(), QString{engine.calls.at(1)}.replace(ana, bia));
        EXPECT_EQ(bot->intake().pendingChats(), 0);
        sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'ChatbotTempo'"));
        bot.reset();
    }
}

// The engine reports a chat until it is marked read, so a report can repeat a message that is
// still waiting for its turn: it is answered once, and each contact's messages keep their order.
TEST_P(ChatbotIntakeTest, AReportArrivingWhileChatsWaitNeitherRepeatsNorReordersThem) {
    // Both reports list Ana's a1 and Bia's b1, and the second lists Bia first and adds Ana's a2.
    // Repeated ids are answered once, and Ana's a2 still follows her a1.
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    addEntry({QStringLiteral("Y"), QStringLiteral("Resposta Y")});
    start();
    Inbox first;
    first.chat(ana).msg(QStringLiteral("X"), 1).id(QStringLiteral("a1"));
    first.chat(bia).msg(QStringLiteral("X"), 2).id(QStringLiteral("b1"));
    Inbox second;
    second.chat(bia).msg(QStringLiteral("X"), 2).id(QStringLiteral("b1"));
    second.chat(ana)
        .msg(QStringLiteral("X"), 1)
        .id(QStringLiteral("a1"))
        .msg(QStringLiteral("Y"), 3)
        .id(QStringLiteral("a2"));
    bot->intake().OnGetUnReadMessages(first.list());
    bot->intake().OnGetUnReadMessages(second.list());
    settle();
    EXPECT_EQ(engine.sends(), (QStringList{text(ana, QStringLiteral("Resposta X")),
                                           text(bia, QStringLiteral("Resposta X")),
                                           text(ana, QStringLiteral("Resposta Y"))}));
    EXPECT_EQ(received(), 3);
    // Once answered, a message reported again is new to the direct mode, as it always was.
    receive(first);
    EXPECT_EQ(engine.sends().size(), 5);
}

TEST_P(ChatbotIntakeTest, ACallIsRejectedAfterRingingTwoSecondsWhenTheFeatureIsOn) {
    // The switch is off, yet the call rejection depends only on the RecusaLigacao feature.
    setChatbotOn(false);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        setFeature(QStringLiteral("RecusaLigacao"), on, QStringLiteral("Não atendemos"));
        engine.clear();
        start();
        TIncomingiCall call;
        call.Id = QStringLiteral("CALL-1");
        call.Sender = bia;
        const qint64 rang = platform.clock.monotonicMsecs();
        bot->intake().OnGetIncomingiCall(call);
        if (!on) {
            EXPECT_EQ(engine.calls, QStringList{});
            continue;
        }
        EXPECT_EQ(engine.calls, (QStringList{QStringLiteral("reject CALL-1"),
                                             text(bia, QStringLiteral("Não atendemos"))}));
        // The reject is logged rejectAfterMsec after ringing, and the last responsive wait on the
        // clock has that same length.
        EXPECT_EQ(engine.moments.first() - rang, ChatbotIntake::rejectAfterMsec);
        EXPECT_EQ(platform.clock.responsiveWaits().last(), ChatbotIntake::rejectAfterMsec);
    }
}

// A chat whose turn failed stays unread, so the page reports it again; the other chats of
// the report are answered all the same.
TEST_P(ChatbotIntakeTest, AFailingStatementCostsOneChatItsTurnUntilItIsReportedAgain) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    start();
    // Renaming the table makes the chatbot's statements fail for every chat of the report.
    sql(QStringLiteral("alter table tab_chatbotmsg rename to tab_chatbotmsg_fora"));
    Inbox report;
    report.chat(ana).msg(QStringLiteral("X"), 1).chat(bia).msg(QStringLiteral("X"), 2);
    receive(report);
    EXPECT_EQ(engine.calls, QStringList{});
    // One warning per chat and no calls at all, so neither chat is answered nor marked read.
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings.first().startsWith(
        QStringLiteral("Chatbot: não foi possível responder a mensagem de ") + ana));
    // With the table restored, the same report answers both chats and marks each read.
    sql(QStringLiteral("alter table tab_chatbotmsg_fora rename to tab_chatbotmsg"));
    receive(report);
    EXPECT_EQ(
        engine.calls,
        (QStringList{text(ana, QStringLiteral("Resposta X")), QStringLiteral("read ") + ana,
                     text(bia, QStringLiteral("Resposta X")), QStringLiteral("read ") + bia}));
}

TEST_P(ChatbotIntakeTest, AFailingTurnLeavesTheManagerServingTheNextContact) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("1"));
    setChatbotOn(true);
    // Room for one simultaneous conversation.
    start(1);
    // Without tab_chatbot, Ana's first message fails and logs one warning.
    sql(QStringLiteral("alter table tab_chatbot rename to tab_chatbot_fora"));
    receive(Inbox{}.chat(ana).msg(QStringLiteral("oi"), 1));
    EXPECT_EQ(warnings.size(), 1);
    sql(QStringLiteral("alter table tab_chatbot_fora rename to tab_chatbot"));
    receive(Inbox{}.chat(ana).msg(QStringLiteral("finalizar"), 2));
    // Ana's "finalizar" gets the menu as a new contact's message, while Bia gets nothing yet.
    receive(Inbox{}.chat(bia).msg(QStringLiteral("oi"), 3));
    // Ana's failed menu left her new; her next message is answered as a new contact's.
    EXPECT_EQ(engine.sends(), (QStringList{text(ana, QStringLiteral("Menu"))}));
    // After Ana's second "finalizar", the next send is Bia's menu.
    receive(Inbox{}.chat(ana).msg(QStringLiteral("finalizar"), 4));
    EXPECT_EQ(engine.sends().last(), text(bia, QStringLiteral("Menu")));
}

// The database refuses one table's writes, as when another program holds it locked. Each
// backend's own trigger language, run as written.
class LockedTable final {
public:
    LockedTable(Database& db, const QString& table)
        : m_db{db}
        , m_table{table} {
        // The non-shared backend uses the SQLite trigger form with raise(abort); the shared
        // backend needs a plpgsql function and then a per-row trigger.
        if (!m_db.isShared()) {
            m_db.execute(QStringLiteral("create trigger trava before insert on %1 begin select "
                                        "raise(abort, 'database is locked'); end")
                             .arg(table));
            return;
        }
        run(QStringLiteral("create or replace function trava() returns trigger language plpgsql "
                           "as $$ begin raise exception 'database is locked'; end $$"));
        run(QStringLiteral("create trigger trava before insert on %1 for each row execute "
                           "function trava()")
                .arg(table));
    }
    // Dropping the trigger when the object leaves scope unlocks the table for the retry.
    ~LockedTable() {
        if (m_db.isShared())
            run(QStringLiteral("drop trigger trava on %1").arg(m_table));
        else
            m_db.execute(QStringLiteral("drop trigger trava"));
    }
    // Copying is deleted because each copy's destructor would drop the same trigger again.
    LockedTable(const LockedTable&) = delete;
    LockedTable& operator=(const LockedTable&) = delete;

private:
    void run(const QString& sql) {
        QSqlQuery query{m_db.connection()};
        // A failed setup statement becomes a test failure carrying the driver's error text.
        EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    Database& m_db;
    QString m_table;
};

// A message whose turn a refused write ended is neither answered nor marked read: the page
// reports the chat again, and then it is answered once, with its rows written once.
TEST_P(ChatbotIntakeTest, AMessageWhoseTurnFailsIsTakenUpAtTheChatsNextReport) {
    struct Case {
        const char* name;
        const char* mode;
        bool inAttendance; // managed: the menu was sent before
        QString body;
        QString table;
        QString answer;
    };
    // Each case locks the table its message writes to. The first report must end with no call, no
    // alert and one warning; the second must send the answer and the read mark and leave exactly
    // one row. inAttendance first sends "oi" so that managed mode has shown the menu.
    const QList<Case> cases{
        {"direct, the message's record", "0", false, QStringLiteral("X"),
         QStringLiteral("tab_msgrecebidaschatbot"), QStringLiteral("Resposta X")},
        {"direct, an attendance request", "0", false, QStringLiteral("atender"),
         QStringLiteral("tab_solicitacaoAtendimentoChat"), QStringLiteral("Um momento")},
        {"direct, a rating", "0", false, QStringLiteral("ótimo"),
         QStringLiteral("tab_avaliacaoChatbot"), QStringLiteral("Obrigado")},
        {"direct, an exit", "0", false, QStringLiteral("sair"),
         QStringLiteral("tab_numeronaoenvio"), QStringLiteral("Até logo")},
        {"managed, an attendance request", "1", true, QStringLiteral("atender"),
         QStringLiteral("tab_solicitacaoAtendimentoChat"), QStringLiteral("Um momento")},
        {"managed, a rating", "1", true, QStringLiteral("ótimo"),
         QStringLiteral("tab_avaliacaoChatbot"), QStringLiteral("Obrigado")},
        {"managed, the exit word of a new contact", "1", false, QStringLiteral("sair"),
         QStringLiteral("tab_numeronaoenvio"), QStringLiteral("Até logo")},
    };
    addEntry({QStringLiteral("ATENDER"), QStringLiteral("Um momento"), {}, true});
    addEntry({QStringLiteral("ÓTIMO"), QStringLiteral("Obrigado")});
    addEntry({QStringLiteral("SAIR"), QStringLiteral("Até logo")});
    setChatbotOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setConfig(QStringLiteral("ChatbotTempo"), QString::fromLatin1(c.mode));
        // Emptied first, so the single row afterwards belongs to the retried message.
        sql(QStringLiteral("delete from ") + c.table);
        start();
        if (c.inAttendance)
            receive(Inbox{}.chat(ana).msg(QStringLiteral("oi"), 1).id(QStringLiteral("m1")));
        engine.clear();
        // Cleared, so any alert from the failed attempt would be counted.
        platform.desktop.alerts.clear();
        warnings.clear();
        Inbox report;
        report.chat(ana).msg(c.body, 2).id(QStringLiteral("m2"));
        {
            const LockedTable locked{*db, c.table};
            receive(report);
        }
        EXPECT_EQ(engine.calls, QStringList{});
        EXPECT_EQ(platform.desktop.alerts.size(), 0);
        EXPECT_EQ(warnings.size(), 1);
        receive(report);
        EXPECT_EQ(engine.calls, (QStringList{text(ana, c.answer), QStringLiteral("read ") + ana}));
        EXPECT_EQ(rows(QStringLiteral("select * from ") + c.table), 1);
        bot.reset();
    }
}

// The messages answered before the failure are not answered again when the chat is taken up.
TEST_P(ChatbotIntakeTest, ADirectChatIsTakenUpAtTheMessageThatFailed) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setChatbotOn(true);
    addEntry({QStringLiteral("ÓTIMO"), QStringLiteral("Obrigado")});
    start();
    Inbox report;
    report.chat(ana)
        .msg(QStringLiteral("X"), 1)
        .id(QStringLiteral("m1"))
        .msg(QStringLiteral("ótimo"), 2)
        .id(QStringLiteral("m2"))
        .msg(QStringLiteral("X"), 3)
        .id(QStringLiteral("m3"));
    {
        // m1 is answered before m2's rating write is refused, which ends the turn there.
        const LockedTable locked{*db, QStringLiteral("tab_avaliacaoChatbot")};
        receive(report);
    }
    EXPECT_EQ(engine.calls, QStringList{text(ana, QStringLiteral("Resposta X"))});
    // The retry answers only m2 and m3 and then marks the chat read; m1 is not answered again.
    receive(report);
    EXPECT_EQ(
        engine.calls,
        (QStringList{text(ana, QStringLiteral("Resposta X")), text(ana, QStringLiteral("Obrigado")),
                     text(ana, QStringLiteral("Resposta X")), QStringLiteral("read ") + ana}));
}

} // namespace
} // namespace tulipax::testing
