// The conversation manager driven through its chat-list entry, with the flow answering the
// turns, on a recording engine in virtual time.
#include "ChatbotFixture.h"

#include "platform/AppEndpoints.h"

#include <QPointer>
#include <QRegularExpression>

namespace tulipax::testing {
namespace {

using S = TSituacaoConversa;

class TBotManagerTest : public ChatbotFixture {
protected:
    // The audio refusal is off. The manager tests use only the root menu and the two inactivity
    // notices, and the second notice is the one expected while a request is open.
    void SetUp() override {
        ChatbotFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setFeature(QStringLiteral("RecusaAudio"), false, QStringLiteral("Sem áudios"));
        addEntry({QStringLiteral("0"), QStringLiteral("Menu")});
        addEntry({QStringLiteral("INATIVACHATBOT"), QStringLiteral("Inativo")});
        addEntry({QStringLiteral("INATIVACHATBOTAT"), QStringLiteral("Inativo em atendimento")});
    }

    // Feeds the manager one chat-list poll holding a single chat with a single message. `t` is the
    // message's time stamp, which the manager uses to drop repeats.
    void write(const QString& from, const QString& body, double t,
               const QString& type = QStringLiteral("chat")) {
        bot->Gestor().AdministrarChatList(engine, Inbox{}.chat(from).msg(body, t, type).list());
    }
    TBotManager& gestor() { return bot->Gestor(); }
    TBotConversa* conversa(const QString& id) { return gestor().BuscarConversa(id); }
    // The expected root menu text sent to `to`.
    QString menu(const QString& to) { return text(to, QStringLiteral("Menu")); }
};

INSTANTIATE_TEST_SUITE_P(Backends, TBotManagerTest, bothBackends(), backendName);

// With a limit of one, Bia waits with no countdown until Ana's conversation ends. Then Bia gets
// the menu and her countdown starts. The inactivity case also sends Ana the inactive notice,
// before Bia's menu.
TEST_P(TBotManagerTest, AWaitingContactIsServedAtOnceWhenTheOnlyPlaceFrees) {
    struct Case {
        const char* name;
        std::function<void()> endFirst;
        QStringList firstGets;
    };
    const QList<Case> cases{
        {"inactivity",
         [this] { platform.clock.advance(600000); },
         {QStringLiteral("text %1|Inativo|createChat: true|").arg(ana)}},
        {"finish word", [this] { write(ana, QStringLiteral("Finalizar"), 3); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty record and, through `bot.reset()` at its end, a fresh
        // chatbot.
        engine.clear();
        start(1);
        write(ana, QStringLiteral("oi"), 1);
        write(bia, QStringLiteral("bom dia"), 2);
        EXPECT_EQ(engine.sends(), QStringList{menu(ana)});
        ASSERT_NE(conversa(bia), nullptr);
        EXPECT_EQ(conversa(bia)->Situacao(), S::saEmEspera);
        EXPECT_FALSE(conversa(bia)->timerActive());

        engine.clear();
        c.endFirst();
        EXPECT_EQ(engine.sends(), c.firstGets + QStringList{menu(bia)});
        EXPECT_EQ(conversa(ana), nullptr);
        ASSERT_NE(conversa(bia), nullptr);
        EXPECT_EQ(conversa(bia)->Situacao(), S::saEmAtendimento);
        EXPECT_TRUE(conversa(bia)->timerActive());
        bot.reset();
    }
}

// Bia leaves while waiting, and Caio then waits with two messages, the last of them a voice note.
// When Ana's countdown frees the place, Caio is served with that last message. With the refusal
// off nothing goes to him, and his conversation stays new.
TEST_P(TBotManagerTest, TheWaitingContactIsServedWithItsLastMessage) {
    start(1);
    write(ana, QStringLiteral("oi"), 1);
    write(bia, QStringLiteral("bom dia"), 2);
    write(bia, QStringLiteral("sair"), 3);
    // The waiting contact's exit is answered at once, and its place in the queue goes.
    EXPECT_EQ(conversa(bia), nullptr);
    write(caio, QStringLiteral("olá"), 4);
    write(caio, QStringLiteral("ptt-audio"), 5, QStringLiteral("ptt"));
    engine.clear();
    platform.clock.advance(600000);
    // Caio's last message was a voice note: the turn that serves him meets it first, and
    // with the refusal off nothing is sent to him.
    EXPECT_EQ(engine.sends(),
              QStringList{QStringLiteral("text %1|Inativo|createChat: true|").arg(ana)});
    ASSERT_NE(conversa(caio), nullptr);
    EXPECT_EQ(conversa(caio)->Situacao(), S::saNova);
}

// Only the end of a conversation that held a place lets a waiting contact in: never more
// contacts are served than the limit, whoever leaves; an administrator comes on top.
TEST_P(TBotManagerTest, OnlyAnEndThatFreesAPlaceServesTheNextWaitingContact) {
    struct Case {
        const char* name;
        bool adminWaitsToo; // the administrator came in over the full limit
        QString leaving;
        QString leavingText;
        QStringList served; // afterwards, in order of arrival
    };
    const QString admin = QStringLiteral("5511911110004@c.us");
    // In "a waiting contact says sair", Ana holds the only place while Bia and Caio wait. Bia
    // leaving frees no place, so only Ana is served. In the last case the administrator arrived at
    // 2 and Bia at 3, so when Ana leaves, the served list is administrator first, then Bia.
    const QList<Case> cases{
        {"the served contact says sair", false, ana, QStringLiteral("sair"), {bia}},
        {"a waiting contact says sair", false, bia, QStringLiteral("sair"), {ana}},
        {"the last waiting contact says sair", false, caio, QStringLiteral("sair"), {ana}},
        {"the served contact finishes", false, ana, QStringLiteral("finalizar"), {bia}},
        {"the administrator over the limit leaves", true, admin, QStringLiteral("sair"), {ana}},
        {"the served contact leaves beside the administrator",
         true,
         ana,
         QStringLiteral("sair"),
         {admin, bia}},
    };
    // Gives the exit word a reply entry.
    addEntry({QStringLiteral("SAIR"), QStringLiteral("Até logo")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        write(ana, QStringLiteral("oi"), 1);
        if (c.adminWaitsToo)
            write(admin, passPhrase, 2);
        write(bia, QStringLiteral("oi"), 3);
        write(caio, QStringLiteral("oi"), 4);
        write(c.leaving, c.leavingText, 5);
        EXPECT_EQ(gestor().BuscarConversa(c.leaving), nullptr);
        QStringList served;
        // Counts every remaining conversation that is not waiting, in the manager's order.
        for (const TBotConversa* conversa : gestor().Conversas()) {
            if (conversa->Situacao() != S::saEmEspera)
                served << conversa->ID();
        }
        EXPECT_EQ(served, c.served);
        bot.reset();
    }
}

TEST_P(TBotManagerTest, ThePassPhraseOpensAnAdministratorConversationEvenWhenFull) {
    struct Case {
        const char* name;
        QString firstText;
        TTipoUsuario expected;
        S situacao;
    };
    // Only the exact phrase as a first message makes an administrator, who is let in over the full
    // limit. Any other casing or spacing makes an ordinary client, who waits because Ana holds the
    // one place.
    const QList<Case> cases{
        {"pass phrase", passPhrase, TTipoUsuario::tpAdm, S::saNova},
        {"lower case", passPhrase.toLower(), TTipoUsuario::tpCliente, S::saEmEspera},
        {"leading space", QStringLiteral(" ") + passPhrase, TTipoUsuario::tpCliente, S::saEmEspera},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1);
        write(ana, QStringLiteral("oi"), 1);
        engine.clear();
        write(bia, c.firstText, 2);
        ASSERT_NE(conversa(bia), nullptr);
        EXPECT_EQ(conversa(bia)->TipoUsuario(), c.expected);
        EXPECT_EQ(conversa(bia)->Situacao(), c.situacao);
        // An administrator is never sent the menu, not even after início.
        write(bia, QStringLiteral("início"), 3);
        EXPECT_EQ(engine.sends(), QStringList{});
        bot.reset();
    }
}

// The phrase only counts as a conversation's first message, and later it leaves the user a client.
TEST_P(TBotManagerTest, ThePassPhraseLaterInAConversationChangesNothing) {
    start();
    write(ana, QStringLiteral("oi"), 1);
    write(ana, passPhrase, 2);
    EXPECT_EQ(conversa(ana)->TipoUsuario(), TTipoUsuario::tpCliente);
}

TEST_P(TBotManagerTest, ThePassPhraseIsADeploymentSettingOfSixteenCapitals) {
    // With the variable unset, the default phrase must be sixteen capital letters. The manager's
    // phrase must equal the one the fixture uses.
    qunsetenv("TULIPAX_ADMIN_PASS");
    const QString phrase = AppEndpoints::fromEnvironment().adminPassPhrase;
    EXPECT_TRUE(QRegularExpression{QStringLiteral("^[A-Z]{16}$")}.match(phrase).hasMatch())
        << phrase.toStdString();
    start();
    EXPECT_EQ(gestor().SenhaADM(), passPhrase);
}

// Only a positive count is a limit: zero or a typo would leave every new contact waiting.
TEST_P(TBotManagerTest, TheLimitOfConversationsIsADeploymentSettingOf1200) {
    const struct {
        const char* value;
        int limit;
    } cases[]{{nullptr, 1200}, {"2", 2}, {"0", 1200}, {"-3", 1200}, {"dois", 1200}};
    for (const auto& c : cases) {
        if (c.value)
            qputenv("TULIPAX_SIMULTANEOUS", c.value);
        else
            qunsetenv("TULIPAX_SIMULTANEOUS");
        EXPECT_EQ(AppEndpoints::fromEnvironment().simultaneousConversations, c.limit)
            << (c.value ? c.value : "(unset)");
    }
    // Removed so no later test sees the value.
    qunsetenv("TULIPAX_SIMULTANEOUS");
}

// The three messages share stamp 10, so only the first makes a turn, even with a different body. A
// later stamp, 11, makes a new turn, and "início" resends the menu.
TEST_P(TBotManagerTest, AMessageSeenTwiceByItsTimeStampMakesOneTurn) {
    start();
    write(ana, QStringLiteral("oi"), 10);
    write(ana, QStringLiteral("oi"), 10);
    write(ana, QStringLiteral("outra coisa com o mesmo carimbo"), 10);
    EXPECT_EQ(engine.sends(), QStringList{menu(ana)});
    EXPECT_EQ(conversa(ana)->Resposta(), QString{});
    write(ana, QStringLiteral("início"), 11);
    EXPECT_EQ(engine.sends(), (QStringList{menu(ana), menu(ana)}));
}

TEST_P(TBotManagerTest, InactivityEndsTheConversationAfterTheConfiguredTime) {
    struct Case {
        const char* name;
        std::optional<bool> requestHandled;
        QString notice;
    };
    // A request whose StatusAtendimento is false selects the "in service" notice. No request, or a
    // handled one, selects the plain notice.
    const QList<Case> cases{
        {"no request", std::nullopt, QStringLiteral("Inativo")},
        {"open request", false, QStringLiteral("Inativo em atendimento")},
        {"handled request", true, QStringLiteral("Inativo")},
    };
    // After the conversation ends, "Ótimo" must not be answered with this entry's reply. It opens
    // a new conversation, which gets the menu, and no evaluation row is written.
    addEntry({QStringLiteral("ÓTIMO"), QStringLiteral("Obrigado")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no service requests.
        sql(QStringLiteral("delete from tab_solicitacaoAtendimentoChat"));
        if (c.requestHandled) {
            sql(QStringLiteral("insert into tab_solicitacaoAtendimentoChat (Nome, Data, "
                               "NumeroTelefone, StatusAtendimento) values ('Ana', :SData, :STel, "
                               ":BDone)"),
                {{QStringLiteral("SData"), QStringLiteral("04/03/2026 09:00")},
                 {QStringLiteral("STel"), ana},
                 {QStringLiteral("BDone"), *c.requestHandled}});
        }
        start();
        write(ana, QStringLiteral("oi"), 1);
        // At 300000 ms the new message restarts the countdown. 599999 ms after it nothing is sent,
        // and one more millisecond reaches exactly 600000 and ends the conversation.
        platform.clock.advance(300000);
        write(ana, QStringLiteral("nada"), 2); // restarts the countdown
        engine.clear();
        platform.clock.advance(599999);
        EXPECT_EQ(engine.sends(), QStringList{});
        platform.clock.advance(1);
        EXPECT_EQ(engine.sends(), QStringList{text(ana, c.notice)});
        EXPECT_EQ(conversa(ana), nullptr);
        write(ana, QStringLiteral("Ótimo"), 3);
        EXPECT_EQ(engine.sends(), (QStringList{text(ana, c.notice), menu(ana)}));
        EXPECT_EQ(rows(QStringLiteral("select * from tab_avaliacaoChatbot")), 0);
        bot.reset();
        engine.clear();
    }
}

TEST_P(TBotManagerTest, AZeroInactivityTimeNeverEndsAConversation) {
    // A zero inactivity time keeps the conversation in service even after a full day of virtual
    // time.
    start(1200, 0);
    write(ana, QStringLiteral("oi"), 1);
    platform.clock.advance(24 * 3600 * 1000);
    ASSERT_NE(conversa(ana), nullptr);
    EXPECT_EQ(conversa(ana)->Situacao(), S::saEmAtendimento);
}

// The test expects the group chat to get nothing, not even a read mark. Ana's flagged message and
// Bia's empty chat are only marked read. Caio's first message opens his conversation and is
// answered before his read mark, and his later "sair" is not taken.
TEST_P(TBotManagerTest, OnlyTheFirstMessageOfAContactsChatIsTaken) {
    start();
    Inbox inbox;
    inbox.chat(QStringLiteral("120363000000001@g.us"), true).msg(QStringLiteral("oi"), 1);
    inbox.chat(ana).msg(QStringLiteral("oi"), 2, QStringLiteral("chat"), true);
    inbox.chat(bia);
    inbox.chat(caio).msg(QStringLiteral("oi"), 3).msg(QStringLiteral("sair"), 4);
    gestor().AdministrarChatList(engine, inbox.list());
    EXPECT_EQ(engine.calls,
              (QStringList{QStringLiteral("read ") + ana, QStringLiteral("read ") + bia, menu(caio),
                           QStringLiteral("read ") + caio}));
    EXPECT_EQ(gestor().Conversas().size(), 1);
}

TEST_P(TBotManagerTest, ANewConversationTakesTheSendersIdentity) {
    struct Case {
        QString id;
        QString pushname;
        QString formattedName;
        QString telefone;
        QString nome;
    };
    // When the sender has no pushname, the name falls back to the formatted name. The second id is
    // a bare number and yields an empty telephone.
    const QList<Case> cases{
        {ana, QStringLiteral("Ana"), QStringLiteral("+55 11 91111-0001"),
         QStringLiteral("5511911110001"), QStringLiteral("Ana")},
        {QStringLiteral("5511911110009"),
         {},
         QStringLiteral("+55 11 91111-0009"),
         {},
         QStringLiteral("+55 11 91111-0009")},
    };
    start();
    for (const Case& c : cases) {
        TMessagesClass message;
        message.T = 1;
        message.Sender = std::make_unique<TSenderClass>();
        message.Sender->Id = c.id;
        message.Sender->Pushname = c.pushname;
        message.Sender->FormattedName = c.formattedName;
        const TBotConversa* made = gestor().NovaConversa(message);
        EXPECT_EQ(made->ID(), c.id);
        EXPECT_EQ(made->Telefone(), c.telefone);
        EXPECT_EQ(made->Nome(), c.nome);
        EXPECT_EQ(made->TempoInatividade(), 600000);
    }
}

// The wrapped turn checks that the conversation finalized by its own "finalizar" is still alive
// right after the flow runs. Lookup drops it at once, but it stays in the retired list until
// `settle()` and is destroyed only then.
TEST_P(TBotManagerTest, AConversationEndedByItsOwnTurnIsReleasedOnlyAfterTheTurn) {
    start();
    QPointer<TBotConversa> watched;
    bool aliveAfterOwnTurn = false;
    // `watched` is set only after the first message, so the check runs only on the "finalizar"
    // turn.
    gestor().OnInteracao = [this, &watched, &aliveAfterOwnTurn](TBotConversa& c) {
        const S before = c.Situacao();
        bot->flow().GestorInteracao(c);
        if (before == S::saEmAtendimento && watched == &c)
            aliveAfterOwnTurn = !watched.isNull() && c.Situacao() == S::saFinalizada;
    };
    write(ana, QStringLiteral("oi"), 1);
    watched = conversa(ana);
    write(ana, QStringLiteral("finalizar"), 2);
    EXPECT_TRUE(aliveAfterOwnTurn);
    EXPECT_EQ(conversa(ana), nullptr);
    EXPECT_FALSE(watched.isNull());
    EXPECT_EQ(gestor().retiredCount(), 1);
    settle();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(gestor().retiredCount(), 0);
}

TEST_P(TBotManagerTest, AConversationEndedByItsCountdownIsReleasedAfterTheTick) {
    start();
    write(ana, QStringLiteral("oi"), 1);
    QPointer<TBotConversa> watched = conversa(ana);
    QStringList order;
    // The destroyed signal records the release, so the test can check it comes after the turn that
    // ended the countdown.
    QObject::connect(watched.data(), &QObject::destroyed, &gestor(),
                     [&order] { order << QStringLiteral("released"); });
    gestor().OnInteracao = [this, &order](TBotConversa& c) {
        bot->flow().GestorInteracao(c);
        order << QStringLiteral("turn %1").arg(static_cast<int>(c.Situacao()));
    };
    platform.clock.advance(600000);
    EXPECT_EQ(order, (QStringList{QStringLiteral("turn 4"), QStringLiteral("released")}));
    EXPECT_TRUE(watched.isNull());
}

} // namespace
} // namespace tulipax::testing
