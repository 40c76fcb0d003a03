// A contact on the simulated web client talks to the chatbot, which runs on the real engine
// through the main window's adapter, on a database installed in a fresh data root.
#include "engine/session/EndToEndFixture.h"

#include "chatbot/Chatbot.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/TBotManager.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "support/InstalledDatabase.h"

#include <QJsonArray>
#include <QTemporaryDir>

namespace tulipax::testing {
namespace {

const QString anaNumber = QStringLiteral("5511988887777");
const QString anaChat = anaNumber + QStringLiteral("@c.us");
// Accents, quotes and line breaks must reach the contact as written; a CR LF pair of the
// stored reply arrives as one line feed.
const QString menuStored =
    QStringLiteral("Olá! Escolha uma opção:\r\n1 - \"Produtos\"\r\n2 - Atendente");
// The expected menu text, with every CR LF of the stored reply turned into one line feed.
const QString menuText = QString{menuStored}.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
const QString exitText = QStringLiteral("Você não receberá mais nossas mensagens.");

// `operator==` and `PrintTo` let gtest compare and print lists of buttons.
struct Button {
    QString id;
    QString label;
};
// Each button is stored as a tab_auxbotoes row under entry '0'. The second label differs from the
// one in the menu text.
const QList<Button> menuButtons{{QStringLiteral("1"), QStringLiteral("Produtos")},
                                {QStringLiteral("2"), QStringLiteral("Falar com atendente")}};

bool operator==(const Button& a, const Button& b) {
    return a.id == b.id && a.label == b.label;
}

void PrintTo(const Button& b, std::ostream* out) {
    *out << b.id.toStdString() << ':' << b.label.toStdString();
}

class ChatbotEndToEnd : public SessionEndToEnd {
protected:
    // The adapter wraps the base fixture's engine and must exist before the chatbot, which takes
    // it by reference. A failed install stops SetUp before any of them is built.
    void SetUp() override {
        SessionEndToEnd::SetUp();
        if (HasFatalFailure())
            return;
        db = installDatabase(home);
        ASSERT_TRUE(db);
        seedReplies();
        adapter = std::make_unique<VodezirMainWindowEngine>(*engine);
        bot = std::make_unique<Chatbot>(*adapter, *db, platform,
                                        ChatbotSettings{QStringLiteral("QWERTYUIOPASDFGH"), 600000,
                                                        1200, QStringLiteral("Android"),
                                                        home.filePath(QStringLiteral("MSN.mp3"))});
        // The editor's "Habilitar Chatbot?" box, ticked as after opening the ChatBot page.
        bot->intake().setEditorTicked(true);
        // As the main window creates the chatbot: it takes the boundary's reports itself.
        bot->subscribe(*adapter);
    }

    // The chatbot and the adapter hold the engine, which the base fixture releases.
    void TearDown() override {
        // The chatbot goes first because it uses the adapter, and both go before the base fixture
        // releases the engine.
        bot.reset();
        adapter.reset();
        SessionEndToEnd::TearDown();
    }

    // The main menu with its buttons, the exit text, the chatbot on and the exit list on.
    void seedReplies() {
        // Empties the installer's rows so only the seeded replies and buttons exist.
        db->execute(QStringLiteral("delete from tab_chatbot"));
        db->execute(QStringLiteral("delete from tab_auxbotoes"));
        addReply(QStringLiteral("0"), menuStored);
        addReply(QStringLiteral("SAIR"), exitText);
        for (const Button& b : menuButtons) {
            db->execute(
                QStringLiteral("insert into tab_auxbotoes (IdentificaBotao, Rotulo) values ('0', "
                               ":SRotulo)"),
                {{QStringLiteral("SRotulo"),
                  QStringLiteral("{id: \"%1\", text:  \"%2\"}").arg(b.id, b.label)}});
        }
        // Turns the chatbot on, and turns on the exit list row with Codigo 1.
        db->execute(QStringLiteral("update tab_chatbotAtivo set Ligado = true"));
        db->execute(QStringLiteral("update tab_habilitasaida set Ligado = true where Codigo = 1"));
    }

    void addReply(const QString& id, const QString& text) {
        db->execute(
            QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values (:SId, "
                           ":SMsg)"),
            {{QStringLiteral("SId"), id}, {QStringLiteral("SMsg"), text}});
    }

    // Deletes any earlier row first so exactly one ChatbotTempo row remains.
    void setMode(const QString& chatbotTempo) {
        db->execute(
            QStringLiteral("delete from tab_configsGeral where TipoConfig = 'ChatbotTempo'"));
        db->execute(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values "
                                   "('ChatbotTempo', :SConfig)"),
                    {{QStringLiteral("SConfig"), chatbotTempo}});
    }

    // Leaves `word` as the only start word.
    void setStartWord(const QString& word) {
        db->execute(QStringLiteral("delete from tab_chatbotmsg"));
        db->execute(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values (:SWord)"),
                    {{QStringLiteral("SWord"), word}});
    }

    // Keeps the simulated server's outbox order and keeps only messages to Ana's chat.
    QList<sim::SentMessage> sentToAna() const {
        QList<sim::SentMessage> sent;
        for (const sim::SentMessage& m : server.outbox()) {
            if (m.to == anaChat)
                sent.append(m);
        }
        return sent;
    }

    // Waits until Ana holds `count` messages from the account.
    bool anaReceived(qsizetype count) {
        // Returns false if the count is not reached within kMonitorCapMs, so callers can stop with
        // ASSERT.
        return waitFor([&] { return sentToAna().size() >= count; }, kMonitorCapMs);
    }

    QStringList doNotSendList() {
        const ResultSet rows = db->select(QStringLiteral("select Numero from tab_numeronaoenvio"));
        QStringList numbers;
        for (int row = 0; row < rows.count(); ++row)
            numbers << rows.text(row, QStringLiteral("Numero"));
        return numbers;
    }

    // Reads the id and text of each entry of the options' "buttons" array. A message without
    // buttons gives an empty list.
    static QList<Button> buttonsOf(const sim::SentMessage& m) {
        QList<Button> buttons;
        for (const QJsonValue& b : m.options.value(QStringLiteral("buttons")).toArray()) {
            buttons.append(
                {b[QStringLiteral("id")].toString(), b[QStringLiteral("text")].toString()});
        }
        return buttons;
    }

    QTemporaryDir home;
    std::unique_ptr<Database> db;
    std::unique_ptr<VodezirMainWindowEngine> adapter;
    std::unique_ptr<Chatbot> bot;
};

TEST_F(ChatbotEndToEnd, ManagedModeGreetsWithTheMenuAndHonoursTheExitWord) {
    setMode(QStringLiteral("1"));
    startAndLogIn();

    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("Oi"));
    ASSERT_TRUE(anaReceived(1)) << "no main menu";
    const sim::SentMessage menu = sentToAna().first();
    EXPECT_EQ(menu.type, QStringLiteral("chat"));
    EXPECT_EQ(menu.text, menuText);
    EXPECT_EQ(buttonsOf(menu), menuButtons);
    ASSERT_EQ(bot->Gestor().Conversas().size(), 1);
    EXPECT_EQ(bot->Gestor().Conversas().first()->Situacao(), TSituacaoConversa::saEmAtendimento);

    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("sair"));
    ASSERT_TRUE(anaReceived(2)) << "no exit text";
    const sim::SentMessage farewell = sentToAna().at(1);
    EXPECT_EQ(farewell.text, exitText);
    EXPECT_TRUE(buttonsOf(farewell).isEmpty());
    // The exit word puts Ana's chat on the do-not-send list and ends her conversation. No message
    // follows the exit text.
    EXPECT_EQ(doNotSendList(), QStringList{anaChat});
    EXPECT_TRUE(bot->Gestor().Conversas().isEmpty()) << "the conversation ended with the exit";
    EXPECT_EQ(sentToAna().size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    disconnectCleanly();
}

TEST_F(ChatbotEndToEnd, DirectModeAnswersAStartWordAndTheExitEntry) {
    setMode(QStringLiteral("0"));
    setStartWord(QStringLiteral("Oi"));
    startAndLogIn();

    // A start word answers the root text alone: buttons belong to the menu of a conversation.
    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("Oi"));
    ASSERT_TRUE(anaReceived(1)) << "no answer to the start word";
    EXPECT_EQ(sentToAna().first().text, menuText);
    EXPECT_TRUE(buttonsOf(sentToAna().first()).isEmpty());
    // The start word's message is logged as one received-message row.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_msgrecebidaschatbot")).count(), 1);

    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("sair"));
    ASSERT_TRUE(anaReceived(2)) << "no exit text";
    EXPECT_EQ(sentToAna().at(1).text, exitText);
    // Polled until the do-not-send list holds Ana's chat, rather than checked once.
    EXPECT_TRUE(waitFor([&] { return doNotSendList() == QStringList{anaChat}; }));
    EXPECT_TRUE(bot->Gestor().Conversas().isEmpty()) << "the direct mode keeps no conversation";
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    disconnectCleanly();
}

// Accounts whose customers do not see buttons get the menu as numbered text, and the
// customer's number is answered as the button it names.
TEST_F(ChatbotEndToEnd, NumberedMenuIsPlainTextAndTheNumberAnswersItsButton) {
    // The "Texto numerado" setting turns the stored buttons into numbered lines after the menu
    // text and sends no buttons. The number "1" then answers the entry named by its label,
    // Produtos.
    setMode(QStringLiteral("1"));
    db->execute(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values "
                               "('Botoes', 'Texto numerado')"));
    addReply(QStringLiteral("Produtos"), QStringLiteral("Temos pizzas e lanches."));
    startAndLogIn();

    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("Oi"));
    ASSERT_TRUE(anaReceived(1)) << "no main menu";
    const sim::SentMessage menu = sentToAna().first();
    EXPECT_EQ(menu.type, QStringLiteral("chat"));
    EXPECT_EQ(menu.text, menuText + QStringLiteral("\n\n1 - Produtos\n2 - Falar com atendente"));
    EXPECT_TRUE(buttonsOf(menu).isEmpty());

    server.contactWrites(anaNumber, QStringLiteral("Ana"), QStringLiteral("1"));
    ASSERT_TRUE(anaReceived(2)) << "no answer to the number";
    EXPECT_EQ(sentToAna().at(1).text, QStringLiteral("Temos pizzas e lanches."));
    EXPECT_EQ(sentToAna().size(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    disconnectCleanly();
}

} // namespace
} // namespace tulipax::testing
