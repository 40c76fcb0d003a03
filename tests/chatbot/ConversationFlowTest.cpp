// The managed mode's turns through the manager: the word lists, the menu with its file and
// buttons, the voice-note refusal in every state, the exit path and its records.
#include "ChatbotFixture.h"

namespace tulipax::testing {
namespace {

using S = TSituacaoConversa;

class ConversationFlowTest : public ChatbotFixture {
protected:
    void SetUp() override {
        ChatbotFixture::SetUp();
        // Returns before seeding rows when the base fixture skipped the test or failed fatally, so
        // the rows are only added once a database is in place.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Seeds the menu entry "0", the exit word, the "INATIVACHATBOT" notice and the voice-note
        // refusal switched off; tests that need refusal switch it on themselves.
        addEntry({QStringLiteral("0"), QStringLiteral("Menu")});
        addEntry({QStringLiteral("SAIR"), QStringLiteral("Você saiu")});
        addEntry({QStringLiteral("INATIVACHATBOT"), QStringLiteral("Inativo")});
        setFeature(QStringLiteral("RecusaAudio"), false, QStringLiteral("Sem áudios"));
    }

    // Feeds one message from one contact through the manager's AdministrarChatList, the
    // managed-mode path. Each call bumps the stamp by one, so successive messages carry ascending
    // stamps 1, 2, 3 and so on.
    void write(const QString& from, const QString& body,
               const QString& type = QStringLiteral("chat")) {
        bot->Gestor().AdministrarChatList(engine,
                                          Inbox{}.chat(from).msg(body, ++m_stamp, type).list());
    }
    // Yields nullptr once the manager no longer holds a conversation for the contact; the tests
    // use that to show a conversation has ended.
    TBotConversa* conversa(const QString& id) { return bot->Gestor().BuscarConversa(id); }
    // Counts the contact's rows in the do-not-send table. The number is pasted into the SQL text.
    int doNotSend(const QString& id) {
        return rows(QStringLiteral("select * from tab_numeronaoenvio where Numero = '") + id +
                    QStringLiteral("'"));
    }
    // The plain text send that carries the menu entry's message to the given contact.
    QString menu(const QString& to) { return text(to, QStringLiteral("Menu")); }

private:
    // Kept across bot.reset() within a test, so stamps keep rising even when a case starts a new
    // bot.
    double m_stamp{};
};

// Every test runs once for each backend given by bothBackends().
INSTANTIATE_TEST_SUITE_P(Backends, ConversationFlowTest, bothBackends(), backendName);

// Each case opens a fresh conversation with "olá" and then sends one reply. A word from a list
// counts only when the whole trimmed reply is that word, ignoring case and, for "início", the
// accent. "SAIR AGORA" or a fragment such as "cio" stays an ordinary attended message.
TEST_P(ConversationFlowTest, AnAttendedTextBelongsToAWordListOnlyAsAWholeWord) {
    enum class Outcome { Exit, Finish, Menu, Ordinary };
    struct Case {
        QString reply;
        Outcome outcome;
    };
    const QList<Case> cases{
        {QStringLiteral("sair"), Outcome::Exit},
        {QStringLiteral("Sair"), Outcome::Exit},
        {QStringLiteral(" SAIR "), Outcome::Exit},
        {QStringLiteral("finalizar"), Outcome::Finish},
        {QStringLiteral("início"), Outcome::Menu},
        {QStringLiteral("Início"), Outcome::Menu},
        {QStringLiteral("INÍCIO"), Outcome::Menu},
        {QStringLiteral("inicio"), Outcome::Menu},
        {QStringLiteral("a"), Outcome::Ordinary},
        {QStringLiteral("s"), Outcome::Ordinary},
        {QStringLiteral("ir"), Outcome::Ordinary},
        {QStringLiteral("n"), Outcome::Ordinary},
        {QStringLiteral("cio"), Outcome::Ordinary},
        {QStringLiteral("SAIR AGORA"), Outcome::Ordinary},
    };
    // Shows that an ordinary reply is still looked up as an identifier: "n" matches this "N" entry
    // and gets "Resposta N" while the conversation stays attended.
    addEntry({QStringLiteral("N"), QStringLiteral("Resposta N")});
    // Makes the menu word also an identifier. "início", "Início" and "INÍCIO" upper-case to
    // "INÍCIO" and so get this entry after the menu. "inicio" upper-cases to "INICIO", matches
    // only the menu word and gets the menu alone.
    addEntry({QStringLiteral("INÍCIO"), QStringLiteral("Também uma entrada")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Empties the do-not-send table so an exit case's count of 1 comes from its own turn and
        // not from an earlier exit case.
        sql(QStringLiteral("delete from tab_numeronaoenvio"));
        start();
        write(ana, QStringLiteral("olá"));
        // Drops the menu sent for "olá", so only the reply's sends are compared.
        engine.clear();
        write(ana, c.reply);
        switch (c.outcome) {
        case Outcome::Exit:
            EXPECT_EQ(engine.sends(), QStringList{text(ana, QStringLiteral("Você saiu"))});
            EXPECT_EQ(doNotSend(ana), 1);
            EXPECT_EQ(conversa(ana), nullptr);
            break;
        case Outcome::Finish:
            // The finish word sends nothing, unlike the exit word, yet the conversation still
            // ends.
            EXPECT_EQ(engine.sends(), QStringList{});
            EXPECT_EQ(conversa(ana), nullptr);
            break;
        case Outcome::Menu: {
            QStringList expected{menu(ana)};
            if (c.reply.toUpper() == QStringLiteral("INÍCIO"))
                expected << text(ana, QStringLiteral("Também uma entrada"));
            EXPECT_EQ(engine.sends(), expected);
            ASSERT_NE(conversa(ana), nullptr);
            break;
        }
        case Outcome::Ordinary:
            EXPECT_EQ(doNotSend(ana), 0);
            ASSERT_NE(conversa(ana), nullptr);
            EXPECT_EQ(conversa(ana)->Situacao(), S::saEmAtendimento);
            EXPECT_EQ(engine.sends(), c.reply == QStringLiteral("n")
                                          ? QStringList{text(ana, QStringLiteral("Resposta N"))}
                                          : QStringList{});
            break;
        }
        // Destroys the bot so the next case's start() begins with no conversations.
        bot.reset();
    }
}

// For each combination of a menu file and menu buttons, the first message of a conversation gets
// the expected sends. With both, the file goes with an empty caption and the menu text rides on
// the buttons message that follows.
TEST_P(ConversationFlowTest, TheMenuSendsItsFileThenItsButtonsAfterAPause) {
    struct Case {
        const char* name;
        QString file;
        bool buttons;
        QStringList sends;
    };
    // Expected button list, as button() renders each label, joined by ", " in the order the
    // buttons are added.
    const QString varBotoes =
        button(QStringLiteral("1")) + QStringLiteral(", ") + button(QStringLiteral("2"));
    const QList<Case> cases{
        {"text only", {}, false, {text(ana, QStringLiteral("Menu"))}},
        {"buttons", {}, true, {buttonsText(ana, QStringLiteral("Menu"), varBotoes)}},
        {"file",
         QStringLiteral("/menu.jpg"),
         false,
         {QStringLiteral("file %1|/menu.jpg|123|Menu|-").arg(ana)}},
        {"file and buttons",
         QStringLiteral("/menu.jpg"),
         true,
         {QStringLiteral("file %1|/menu.jpg|123||-").arg(ana),
          buttonsText(ana, QStringLiteral("Menu"), varBotoes)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("delete from tab_auxbotoes"));
        // EnviaArquivo is set true only when a path is given, so an empty path also switches off
        // the file.
        sql(QStringLiteral("update tab_chatbot set CaminhoArquivo = :SPath, EnviaArquivo = "
                           ":BFile where Identificacao = '0'"),
            {{QStringLiteral("SPath"), c.file}, {QStringLiteral("BFile"), !c.file.isEmpty()}});
        if (c.buttons) {
            addButton(QStringLiteral("0"), QStringLiteral("1"));
            addButton(QStringLiteral("0"), QStringLiteral("2"));
        }
        engine.clear();
        // Snapshot of the responsive waits so far, so the check below counts only the waits of
        // this case.
        const int waits = platform.clock.responsiveWaits().size();
        // Android would take template buttons elsewhere; the menu always goes plain.
        start();
        write(ana, QStringLiteral("quero comprar"));
        EXPECT_EQ(engine.sends(), c.sends);
        // Only the file-and-buttons case has two sends; the gap between their moments must be
        // exactly the flow's fileThenButtonsMsec.
        if (c.sends.size() == 2) {
            // The read mark comes after the turn.
            EXPECT_EQ(engine.moments[1] - engine.moments[0], ConversationFlow::fileThenButtonsMsec);
        }
        // One responsive wait for each send after the first: two sends give one wait, a single
        // send gives none.
        EXPECT_EQ(platform.clock.responsiveWaits().size() - waits, c.sends.size() - 1);
        bot.reset();
    }
}

// Two contacts' menus interleave, and each buttons message still goes to the contact whose file
// came before it.
TEST_P(ConversationFlowTest, TheButtonsAfterTheMenuFileReachTheSameContact) {
    sql(QStringLiteral("update tab_chatbot set CaminhoArquivo = '/menu.jpg', EnviaArquivo = "
                       "true where Identificacao = '0'"));
    addButton(QStringLiteral("0"), QStringLiteral("1"));
    start();
    // Bia writes while Ana's menu pauses between its file and its buttons.
    platform.clock.callLater(700, bot.get(), [this] { write(bia, QStringLiteral("oi")); });
    write(ana, QStringLiteral("oi"));
    const QString buttons = buttonsText(ana, QStringLiteral("Menu"), button(QStringLiteral("1")));
    // Four sends in all: each contact's file and buttons.
    ASSERT_EQ(engine.sends().size(), 4);
    // Ana's buttons come last, after Bia's turn has run inside Ana's pause.
    EXPECT_EQ(engine.sends().last(), buttons);
    // The expected Ana message with her number swapped for Bia's is Bia's own buttons message.
    EXPECT_TRUE(engine.sends().contains(QString{buttons}.replace(ana, bia)));
}

// With refusal on, a voice note from Bia gets the refusal text whatever state she is in, and
// nothing when refusal is off. The cases differ only in what happens before the voice note.
TEST_P(ConversationFlowTest, AVoiceNoteIsRefusedInEveryState) {
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const QList<Case> cases{
        {"new", [] {}},
        {"attended", [this] { write(bia, QStringLiteral("oi")); }},
        {"waiting",
         [this] {
             // In the "waiting" case two other contacts write first, so Bia arrives after them.
             write(ana, QStringLiteral("oi"));
             write(caio, QStringLiteral("oi"));
         }},
    };
    // Runs every case with refusal on and then off; setFeature also carries the refusal text.
    for (const bool refusal : {true, false}) {
        setFeature(QStringLiteral("RecusaAudio"), refusal, QStringLiteral("Sem áudios"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string{c.name} + (refusal ? " on" : " off"));
            // Each case starts a new bot with the same argument, 2.
            start(2);
            c.before();
            engine.clear();
            write(bia, QStringLiteral("áudio"), QStringLiteral("ptt"));
            EXPECT_EQ(engine.sends(), refusal ? QStringList{text(bia, QStringLiteral("Sem áudios"))}
                                              : QStringList{});
            // The last message was a voice note, so its countdown ends in the refusal too.
            engine.clear();
            // Moves the fake clock 600000 ms ahead so the conversation's inactivity countdown runs
            // out.
            platform.clock.advance(600000);
            // Keeps only sends addressed to Bia, since other contacts' conversations can also time
            // out in the "waiting" case.
            const QStringList atInactivity = engine.sends().filter(bia);
            EXPECT_EQ(atInactivity, refusal ? QStringList{text(bia, QStringLiteral("Sem áudios"))}
                                            : QStringList{});
            bot.reset();
        }
    }
}

TEST_P(ConversationFlowTest, TheExitWordListsTheContactAndEndsTheConversation) {
    start();
    write(ana, QStringLiteral("oi"));
    engine.clear();
    // Mixed case, as in the word-list test.
    write(ana, QStringLiteral("Sair"));
    EXPECT_EQ(engine.sends(), QStringList{text(ana, QStringLiteral("Você saiu"))});
    EXPECT_EQ(doNotSend(ana), 1);
    EXPECT_EQ(conversa(ana), nullptr);
    // A listed contact who writes again opens a new conversation and gets the menu.
    write(ana, QStringLiteral("oi"));
    EXPECT_EQ(engine.sends().last(), menu(ana));
    // The new conversation neither adds a second do-not-send row nor removes the first.
    EXPECT_EQ(doNotSend(ana), 1);
}

// Blank texts are not sent; the exit still lists the contact and ends the conversation
// once, and an inactive conversation still goes.
TEST_P(ConversationFlowTest, BlankNoticesAreNotSentAndTheConversationStillEnds) {
    // Sets the three notices to two spaces, which counts as blank.
    for (const char* notice : {"SAIR", "INATIVACHATBOT", "INATIVACHATBOTAT"})
        sql(QStringLiteral("update tab_chatbot set Mensagem = '  ' where Identificacao = :SId"),
            {{QStringLiteral("SId"), QString::fromUtf8(notice)}});
    // "INATIVACHATBOTAT" has no row in this fixture, so it is added here with an empty message.
    addEntry({QStringLiteral("INATIVACHATBOTAT"), QString{}});
    // A pending attendance request (StatusAtendimento false) for Bia, so her conversation is that
    // of a contact already queued for an attendant.
    sql(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, NumeroTelefone, "
                       "StatusAtendimento) values ('Bia', '04/03/2026 09:00', :STel, false)"),
        {{QStringLiteral("STel"), bia}});
    start();
    write(ana, QStringLiteral("oi"));
    engine.clear();
    write(ana, QStringLiteral("sair"));
    // Lets pending deferred work run, so a late send would show up in the check below.
    settle();
    EXPECT_EQ(engine.sends(), QStringList{});
    EXPECT_EQ(doNotSend(ana), 1);
    EXPECT_EQ(conversa(ana), nullptr);

    // Ana, already listed by the exit, and Bia, with her queued request, each start a conversation
    // that times out silently and is removed.
    for (const QString& id : {ana, bia}) {
        SCOPED_TRACE(id.toStdString());
        write(id, QStringLiteral("oi"));
        engine.clear();
        platform.clock.advance(600000);
        // Flushes any deferred work the timeout started before the sends are checked.
        settle();
        EXPECT_EQ(engine.sends(), QStringList{});
        EXPECT_EQ(conversa(id), nullptr);
    }
}

// After the first message the flow's current conversation is the one the manager holds: step 1,
// the menu text as its question and no answer yet.
TEST_P(ConversationFlowTest, SendersKeepTheConversationsLastExchange) {
    start();
    write(ana, QStringLiteral("oi"));
    TBotConversa* c = conversa(ana);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(bot->flow().ConversaAtual(), c);
    EXPECT_EQ(c->Etapa(), 1);
    EXPECT_EQ(c->Pergunta(), QStringLiteral("Menu"));
    EXPECT_EQ(c->Resposta(), QString{});
}

} // namespace
} // namespace tulipax::testing
