/*
 * Drives the main window built by AppFixture through side-panel clicks, header labels, dialog
 * answers and the fake engine's signals. Each test checks which page shows, which boxes appear,
 * which engine calls and messages go out, and what the database holds afterwards. Time moves only
 * through the test platform's clock, so the connection poll runs when a test advances it. Answers
 * to confirmations are queued before the click that asks them, and shown boxes are read back from
 * platform.dialogs by kind. Several tests loop over cases and reopen the window each round; the
 * database and the engine persist across rounds.
 */
#include "AppFixture.h"

#include "app/CategoryButtons.h"
#include "app/ClickableLabel.h"
#include "app/StartPage.h"
#include "app/settings/SettingsPage.h"
#include "attendance/widgets/AttendanceRequestsWindow.h"
#include "campaigns/widgets/ComposerPage.h"
#include "chatbot/widgets/ChatbotPage.h"
#include "contacts/widgets/ContactsPage.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "reports/widgets/ReportsPage.h"
#include "sms/widgets/ModemDialog.h"
#include "sms/widgets/SmsPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

class MainWindowTest : public AppFixture {
protected:
    // Keeps window->pages() order and filters by isVisible, so a test can require exactly one
    // visible page.
    QList<PageFrame*> visiblePages() const {
        QList<PageFrame*> visible;
        for (PageFrame* page : window->pages())
            if (page->isVisible())
                visible << page;
        return visible;
    }
    // The connection poll sees the engine connected.
    void connect() {
        engine.connected = true;
        // Advancing 3000 ms of fake time lets the poll run and pick up the new state, as the
        // header tests rely on.
        platform.clock.advance(3000);
    }
};

TEST_F(MainWindowTest, NavigationShowsExactlyOnePage) {
    // Used as indices into window->pages(), so this order must match the window's page list.
    enum Page { Start, Composer, Chatbot, Contacts, Reports, Sms, Settings };
    struct Case {
        const char* caption;
        Page page;
        // Empty means the click left the start page with no address after load({}) cleared it.
        const char* address; // of the start page afterwards
    };
    // Items that only show a box or open a separate window expect Start to stay current. Início
    // and Treinamento also load an address there.
    const Case cases[] = {
        {"Início", Start, "http://blog.test/blog"},
        {"Envio WhatsApp", Composer, ""},
        {"ChatBot", Chatbot, ""},
        {"Agenda", Start, ""},
        {"Contatos", Start, ""}, // refused while off-line
        {"Relatórios", Reports, ""},
        {"SMS", Sms, ""},
        {"Ver solicitações de atendimento", Start, ""},
        {"Treinamento", Start, "http://blog.test/manual"},
        {"Suporte", Start, ""},
        {"Configurações", Settings, ""},
    };
    // Without an engine the window stays off-line, which is why Contatos is refused.
    open(false);
    // Eight upper and three bottom items make the eleven cases above, one per item.
    ASSERT_EQ(window->sidePanel()->navigation()->count(), 8);
    ASSERT_EQ(window->sidePanel()->bottomNavigation()->count(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Visiting Relatórios and then Início gives every case the same starting point. load({})
        // then clears the address Início set, so any address afterwards comes from the case's own
        // click.
        click(QStringLiteral("Relatórios"));
        click(QStringLiteral("Início"));
        window->startPage()->load({});
        click(QString::fromUtf8(c.caption));
        PageFrame* expected = window->pages().at(c.page);
        EXPECT_EQ(visiblePages(), QList<PageFrame*>{expected});
        EXPECT_EQ(window->currentPage(), expected);
        EXPECT_EQ(window->startPage()->currentUrl(), QUrl{QString::fromUtf8(c.address)});
    }
}

TEST_F(MainWindowTest, PagesWithTabsOpenOnTheFirst) {
    open();
    // Connected, so Contatos opens instead of being refused.
    connect();
    for (const auto& [caption, frame] :
         {std::pair<const char*, PageFrame*>{"Envio WhatsApp", window->composerPage()},
          {"Contatos", window->contactsPage()}}) {
        SCOPED_TRACE(caption);
        auto* tabs = frame->findChild<QTabWidget*>();
        // Leaving the second tab selected shows that navigating back resets the page to tab 0.
        tabs->setCurrentIndex(1);
        click(QStringLiteral("Início"));
        click(QString::fromUtf8(caption));
        EXPECT_EQ(frame->currentTab(), 0);
        EXPECT_EQ(window->currentPage(), frame);
    }
}

TEST_F(MainWindowTest, MessagesOfItemsThatKeepThePage) {
    // Off-line and without an engine, each click keeps the page and raises exactly one box.
    // Answering yes to Suporte's confirm leads to nothing further.
    open(false);
    click(QStringLiteral("Agenda"));
    click(QStringLiteral("Contatos"));
    platform.dialogs.answerNextConfirm(true);
    click(QStringLiteral("Suporte"));
    ASSERT_EQ(platform.dialogs.shown().size(), 3);
    EXPECT_EQ(platform.dialogs.shown()[0].kind, Kind::Message);
    EXPECT_EQ(platform.dialogs.shown()[0].text, QStringLiteral("Função em desenvolvimento"));
    EXPECT_EQ(platform.dialogs.shown()[1].kind, Kind::Information);
    EXPECT_EQ(platform.dialogs.shown()[1].text,
              QStringLiteral("Você deve conectar previamente ao WhatsApp Web"));
    EXPECT_EQ(platform.dialogs.shown()[2].kind, Kind::Confirm);
}

TEST_F(MainWindowTest, SupportRequestGoesOutOnlyWhenConfirmedAndConnected) {
    open();
    platform.dialogs.answerNextConfirm(true);
    // Answered yes, but off-line: nothing goes out.
    click(QStringLiteral("Suporte")); // not connected yet
    platform.dialogs.answerNextConfirm(false);
    connect();
    // Connected, but answered no: still nothing.
    click(QStringLiteral("Suporte"));
    EXPECT_TRUE(engine.sent.isEmpty());
    platform.dialogs.answerNextConfirm(true);
    click(QStringLiteral("Suporte"));
    // Only the third click, confirmed while connected, sends one message to the support number
    // with the "@c.us" suffix and an empty id.
    EXPECT_EQ(engine.sent,
              QStringList{QStringLiteral("5511900000001@c.us|Já sou cliente|createChat: true|")});
    // Sending also leaves the QR form marked as showing, through setFormQrCodeShowing.
    EXPECT_TRUE(engine.qrShowing);
}

// An installation without a support account says so and sends nothing to anybody.
TEST_F(MainWindowTest, SupportWithoutANumberSaysSoInsteadOfSending) {
    endpoints.supportNumber.clear();
    open();
    connect();
    // Boxes from connecting are cleared. Every confirm would pass by default, so the empty confirm
    // list proves none was asked.
    platform.dialogs.clear();
    platform.dialogs.setDefaultConfirm(true);
    click(QStringLiteral("Suporte"));
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{QStringLiteral("Nenhum número de suporte foi configurado nesta "
                                         "instalação, por isso não é possível solicitar "
                                         "atendimento pelo WhatsApp.")});
    EXPECT_TRUE(platform.dialogs.texts(Kind::Confirm).isEmpty());
    EXPECT_TRUE(engine.sent.isEmpty());
}

TEST_F(MainWindowTest, SmsOpensModemWindowAndResetsThePage) {
    open(false);
    // Both the counter and the status labels are dirtied first, so the click's reset is visible.
    window->smsPage()->counterLabel()->setText(QStringLiteral("Caracteres restantes 3"));
    for (QLabel* status : window->smsPage()->statusLabels())
        status->setVisible(true);
    click(QStringLiteral("SMS"));
    EXPECT_TRUE(window->modemDialog()->isVisible());
    // The reset puts the counter back to its full count of 144.
    EXPECT_EQ(window->smsPage()->counterLabel()->text(),
              QStringLiteral("Caracteres restantes 144"));
    for (QLabel* status : window->smsPage()->statusLabels())
        EXPECT_FALSE(status->isVisible());
}

TEST_F(MainWindowTest, AttendanceListReloadsFromNavigationAndAlertClick) {
    open(false);
    // Inserted after open(), so the count of 1 proves the click reloads the list rather than
    // showing what was read at start.
    sql(QStringLiteral(
        "insert into tab_solicitacaoAtendimentoChat (Nome, Data, NumeroTelefone, "
        "StatusAtendimento) values ('Ana', '03/04/2026 10:00', '5511@c.us', false)"));
    click(QStringLiteral("Ver solicitações de atendimento"));
    EXPECT_TRUE(window->attendanceWindow()->isVisible());
    EXPECT_EQ(window->attendanceWindow()->requestCount(), 1);

    window->attendanceWindow()->hide();
    // A second request arrives while the list is hidden. The alert alone must not open it; only
    // clicking the alert reopens and reloads it, giving 2.
    sql(QStringLiteral(
        "insert into tab_solicitacaoAtendimentoChat (Nome, Data, NumeroTelefone, "
        "StatusAtendimento) values ('Bia', '03/04/2026 10:05', '5512@c.us', false)"));
    window->showAttendanceAlert(QStringLiteral("Solicitação de atendimento"),
                                QStringLiteral("Bia"));
    ASSERT_EQ(platform.desktop.alerts.size(), 1);
    EXPECT_FALSE(window->attendanceWindow()->isVisible());
    platform.desktop.alerts[0].onClick();
    EXPECT_TRUE(window->attendanceWindow()->isVisible());
    EXPECT_EQ(window->attendanceWindow()->requestCount(), 2);
}

// With the exit list on, both pages that depend on it switch the chatbot on, so customers
// can answer with the exit word.
TEST_F(MainWindowTest, ExitListSwitchesTheChatbotOn) {
    for (const char* caption : {"Envio WhatsApp", "Configurações"}) {
        SCOPED_TRACE(caption);
        // The window is reopened each round over the same database.
        open(false);
        // With the exit list on, as the fixture's repair leaves it, clicking the page turns the
        // chatbot back on.
        sql(QStringLiteral("update tab_ChatBotAtivo set Ligado = false"));
        click(QString::fromUtf8(caption));
        EXPECT_TRUE(flag(QStringLiteral("select Ligado from tab_chatbotAtivo")));
        // With row 1 of the exit list off and the page's switch cleared, the click leaves the
        // chatbot off.
        sql(QStringLiteral("update tab_habilitasaida set Ligado = false where Codigo = 1"));
        sql(QStringLiteral("update tab_ChatBotAtivo set Ligado = false"));
        window->chatbotPage()->chatbotSwitch()->setChecked(false);
        click(QString::fromUtf8(caption));
        EXPECT_FALSE(flag(QStringLiteral("select Ligado from tab_chatbotAtivo")));
        // Row 1 is turned back on so the next caption starts from the same state.
        sql(QStringLiteral("update tab_habilitasaida set Ligado = true where Codigo = 1"));
    }
}

TEST_F(MainWindowTest, MissingExitListTableStopsTheFirstClickOnly) {
    for (const char* caption : {"Envio WhatsApp", "Configurações"}) {
        SCOPED_TRACE(caption);
        // Dropped again each round, because the first round's click recreates it.
        sql(QStringLiteral("drop table tab_habilitasaida"));
        open(false);
        // Boxes raised while opening are cleared, so the counts below cover the clicks only.
        platform.dialogs.clear();
        click(QString::fromUtf8(caption));
        // The first click stays on the start page, says the table will be created, and creates it
        // with both rows switched on.
        EXPECT_EQ(window->currentPage(), window->startPage());
        EXPECT_EQ(platform.dialogs.texts(Kind::Message),
                  QStringList{QStringLiteral(
                      "Seu sistema não possui uma tabela de uma atualização. Ela será criada "
                      "agora. Após o erro, clique novamente no menu desejado.")});
        EXPECT_TRUE(flag(QStringLiteral("select Ligado from tab_habilitasaida where Codigo = 1")));
        EXPECT_TRUE(flag(QStringLiteral("select Ligado from tab_habilitasaida where Codigo = 2")));
        // Once the table exists, the second click opens the page and raises no box, leaving the
        // single message.
        click(QString::fromUtf8(caption));
        EXPECT_NE(window->currentPage(), window->startPage());
        EXPECT_EQ(platform.dialogs.shown().size(), 1);
    }
}

TEST_F(MainWindowTest, SettingsPageAddsMissingExitSwitchesOff) {
    // With no rows at all, opening Settings inserts both exit switches and leaves them off.
    sql(QStringLiteral("delete from tab_habilitasaida"));
    open(false);
    click(QStringLiteral("Configurações"));
    EXPECT_EQ(window->currentPage(), window->settingsPage());
    EXPECT_EQ(
        db->select(QStringLiteral("select * from tab_habilitasaida where Ligado = false")).count(),
        2);
}

TEST_F(MainWindowTest, ChatbotPageShowsTheStoredSwitches) {
    struct Case {
        bool chatbot, buttons;
        // An empty label means the header label must be hidden.
        const char* label; // empty: hidden
        bool box1, box2;
    };
    const Case cases[] = {
        {false, false, "", false, false},
        {false, true, "", false, false},
        {true, false, "ChatBot Ativo", true, false},
        {true, true, "ChatBot Ativo - Função botões ativo", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        open(false);
        // The bool formats as 1 or 0 inside the SQL statement.
        sql(QStringLiteral("update tab_chatbotAtivo set Ligado = %1").arg(c.chatbot));
        sql(QStringLiteral("update tab_botoesAtivo set Ligado = %1").arg(c.buttons));
        click(QStringLiteral("ChatBot"));
        EXPECT_EQ(window->currentPage(), window->chatbotPage());
        // The label shows only when the chatbot is on; the buttons state adds the suffix to its
        // text.
        EXPECT_EQ(window->header()->chatbotStateLabel()->isVisible(), *c.label != 0);
        if (*c.label) {
            EXPECT_EQ(window->header()->chatbotStateLabel()->text(), QString::fromUtf8(c.label));
        }
        EXPECT_EQ(window->chatbotPage()->chatbotSwitch()->isChecked(), c.box1);
        EXPECT_EQ(window->chatbotPage()->buttonsSwitch()->isChecked(), c.box2);
    }
}

TEST_F(MainWindowTest, ChatbotPageCreatesTheRatingTable) {
    // Clicking ChatBot recreates the dropped rating table and reports it in one information box.
    sql(QStringLiteral("drop table tab_avaliacaoChatbot"));
    open(false);
    click(QStringLiteral("ChatBot"));
    EXPECT_EQ(window->currentPage(), window->chatbotPage());
    EXPECT_EQ(platform.dialogs.texts(Kind::Information).size(), 1);
    EXPECT_NO_THROW(db->select(QStringLiteral("select top 1 NumFone from tab_avaliacaoChatbot")));
}

TEST_F(MainWindowTest, UntickingTheChatbotSwitchesButtonsOffToo) {
    open(false);
    sql(QStringLiteral("update tab_chatbotAtivo set Ligado = true"));
    sql(QStringLiteral("update tab_botoesAtivo set Ligado = true"));
    click(QStringLiteral("ChatBot"));
    // Unticking the chatbot writes both flags off and hides the header label, even though buttons
    // were on.
    window->chatbotPage()->chatbotSwitch()->setChecked(false);
    EXPECT_FALSE(flag(QStringLiteral("select Ligado from tab_chatbotAtivo")));
    EXPECT_FALSE(flag(QStringLiteral("select Ligado from tab_botoesAtivo")));
    EXPECT_FALSE(window->header()->chatbotStateLabel()->isVisible());
}

TEST_F(MainWindowTest, ClosingAlwaysEndsWithTheChatbotOff) {
    for (const bool withEngine : {false, true}) {
        SCOPED_TRACE(withEngine);
        processEnds.clear();
        // The engine outlives the window, so its calls are cleared each round.
        engine.calls.clear();
        // A script file is written before opening, so the check below shows closing deletes it.
        writeScript("script\n");
        open(withEngine);
        sql(QStringLiteral("update tab_ChatBotAtivo set Ligado = true"));
        window->close();
        EXPECT_FALSE(flag(QStringLiteral("select Ligado from tab_chatbotAtivo")));
        EXPECT_EQ(engine.actions(),
                  withEngine ? QStringList{QStringLiteral("ShutDown 1")} : QStringList{});
        // The last responsive wait during closing is 2000 ms.
        EXPECT_EQ(platform.clock.responsiveWaits().last(), 2000);
        EXPECT_FALSE(QFile::exists(DataRoot::scriptFile()));
        // Closing reports exactly one end, with code 0.
        EXPECT_EQ(processEnds, QList<int>{0});
    }
}

TEST_F(MainWindowTest, ClosingEndsTheProgramEvenWhenTheDatabaseFails) {
    open();
    // Dropping the table makes the write that switches the chatbot off fail. Closing must still
    // end with code 0.
    sql(QStringLiteral("drop table tab_chatbotAtivo"));
    window->close();
    EXPECT_EQ(processEnds, QList<int>{0});
}

TEST_F(MainWindowTest, ConnectionStateFollowsPollAndDisconnects) {
    open();
    // A poll while the engine is not connected leaves the header off-line, with no disconnect
    // label.
    platform.clock.advance(3000);
    EXPECT_EQ(window->header()->connectionStateLabel()->text(),
              QStringLiteral("Você está off-line"));
    EXPECT_FALSE(window->header()->disconnectLabel()->isVisible());

    connect();
    EXPECT_EQ(window->header()->connectionStateLabel()->text(),
              QStringLiteral("Você está conectado!"));
    EXPECT_TRUE(window->header()->disconnectLabel()->isVisible());
    EXPECT_TRUE(window->header()->accountNumberLabel()->isVisible());
    EXPECT_TRUE(engine.calls.contains(QStringLiteral("GetBatteryStatus")));
    // The number shown comes from the engine's MyNumber() once this signal arrives.
    emit engine.OnGetMyNumber();
    EXPECT_EQ(window->header()->accountNumberLabel()->text(),
              QStringLiteral("Número em uso: 5511987654321"));

    // A disconnect from the phone shows one message and hides every connected-only label.
    emit engine.OnDisconnectedBrute();
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              QStringList{QStringLiteral("Conexão foi finalizada pelo celular")});
    EXPECT_EQ(window->header()->connectionStateLabel()->text(),
              QStringLiteral("Você está off-line"));
    EXPECT_FALSE(window->header()->disconnectLabel()->isVisible());
    EXPECT_FALSE(window->header()->accountNumberLabel()->isVisible());
    EXPECT_FALSE(window->header()->chatbotStateLabel()->isVisible());
}

TEST_F(MainWindowTest, DisconnectLabelLogsOutAnAuthenticatedSession) {
    open();
    connect();
    // Cleared so only the calls made by the disconnect click are compared.
    engine.calls.clear();
    QTest::mouseClick(window->header()->disconnectLabel(), Qt::LeftButton);
    // The session is checked with a raising Auth before Logout and Disconnect run, in that order.
    EXPECT_EQ(engine.actions(), (QStringList{QStringLiteral("Auth 1"), QStringLiteral("Logout"),
                                             QStringLiteral("Disconnect")}));
    EXPECT_EQ(window->header()->connectionStateLabel()->text(),
              QStringLiteral("Você está off-line"));
    EXPECT_FALSE(window->header()->disconnectLabel()->isVisible());
}

TEST_F(MainWindowTest, DisconnectWhileTheSessionIsDownShowsTheEnginesRefusal) {
    open();
    connect();
    // The header still shows connected because no poll has run since the engine went down.
    engine.connected = false; // rebooting: the header still offers the disconnect
    QTest::mouseClick(window->header()->disconnectLabel(), Qt::LeftButton);
    // The refusal comes from the fake's Auth(true) signal, shown by the window as an error box;
    // Logout is never reached.
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Não Conectado ao Servidor de serviço")});
    EXPECT_FALSE(engine.actions().contains(QStringLiteral("Logout")));
}

// A box that stays open while the engine goes on reporting, as a modal box's own event
// loop lets it.
class BoxWhileEngineReports final : public Dialogs {
public:
    explicit BoxWhileEngineReports(ScriptedDialogs& shown)
        : m_shown{shown} {}
    // Runs once, during the first error box, and is then emptied by std::exchange, so error boxes
    // raised from inside it do not run it again.
    std::function<void()> meanwhile;

    void information(const QString& t, const QString& c) override { m_shown.information(t, c); }
    // Records the box first, then runs meanwhile, as if engine signals arrived while the box
    // stayed open.
    void error(const QString& t, const QString& c) override {
        m_shown.error(t, c);
        if (auto reports = std::exchange(meanwhile, {}))
            reports();
    }
    void warning(const QString& t, const QString& c) override { m_shown.warning(t, c); }
    void message(const QString& t, const QString& c) override { m_shown.message(t, c); }
    bool confirm(const QString& t, const QString& c) override { return m_shown.confirm(t, c); }
    QString openFileName(const QString& c, const QString& f, const QString& d) override {
        return m_shown.openFileName(c, f, d);
    }
    QString saveFileName(const QString& c, const QString& f, const QString& d) override {
        return m_shown.saveFileName(c, f, d);
    }

private:
    ScriptedDialogs& m_shown;
};

TEST_F(MainWindowTest, EngineErrorsAreShownOneBoxAtATimeWithoutRepeats) {
    BoxWhileEngineReports boxes{platform.dialogs};
    PlatformServices services = platform.services();
    services.dialogs = &boxes;
    // Built directly rather than through open(), so the dialogs can be replaced. The window is
    // never shown.
    window = std::make_unique<MainWindow>(services, *db, endpoints, home.path(), &engine);
    window->setProcessEnd([](int) {});
    const QString refused = QStringLiteral("Não Conectado ao Servidor de serviço");
    const QString unknown = QStringLiteral("Erro Desconhecido");
    // While the first box is open, the same refusal comes again and the unknown error twice, once
    // with detail and once without. No box may open on top.
    boxes.meanwhile = [&] {
        EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 1) << "no second box on top";
        emit engine.OnErroAndWarning(refused, {});
        emit engine.OnErroAndWarning(unknown, QStringLiteral("js.abr"));
        emit engine.OnErroAndWarning(unknown, {});
        EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 1) << "no second box on top";
    };
    emit engine.OnErroAndWarning(refused, {});
    // After the first box closes, exactly one more follows, for the unknown error. The repeated
    // refusal and the second unknown report are not shown.
    EXPECT_EQ(platform.dialogs.texts(Kind::Error), (QStringList{refused, unknown}));

    // Once its box has closed, the same refusal shows again, making three error boxes.
    emit engine.OnErroAndWarning(refused, {});
    EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 3) << "a closed box can come again";
}

// A campaign reports the refusals of its own calls in the row's status: a box for them would
// hold the campaign until someone answers it.
TEST_F(MainWindowTest, ACampaignsOwnRefusalsRaiseNoBox) {
    open(true);
    const QString refused = QStringLiteral("Não existe nenhum conteúdo a ser enviado na mensagem");
    // While set, a refusal raises no box. After it is cleared, the same refusal shows one.
    engine.setCallerReportsRefusals(true);
    emit engine.OnErroAndWarning(refused, {});
    engine.setCallerReportsRefusals(false);
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
    emit engine.OnErroAndWarning(refused, {});
    EXPECT_EQ(platform.dialogs.texts(Kind::Error), QStringList{refused});
}

TEST_F(MainWindowTest, LogoDoubleClickStartsTheLogin) {
    open(false);
    // Without an engine, the double-click only raises one information box.
    QTest::mouseDClick(window->sidePanel()->sideLogo(), Qt::LeftButton);
    EXPECT_EQ(platform.dialogs.texts(Kind::Information).size(), 1);

    // With an engine, the login asks Auth without raising, switches to the HTTP QR code, and
    // starts and marks the visible QR form.
    open(true);
    QTest::mouseDClick(window->sidePanel()->sideLogo(), Qt::LeftButton);
    EXPECT_EQ(engine.actions(),
              (QStringList{QStringLiteral("Auth 0"), QStringLiteral("useHttpQrCode"),
                           QStringLiteral("FormQrCodeStart 1"),
                           QStringLiteral("setFormQrCodeShowing 1")}));
}

// From the double-click until the session is ready or the login ends, the header says
// the program is connecting; the poll settles it either way.
TEST_F(MainWindowTest, HeaderShowsConnectingUntilTheLoginSettles) {
    const QString connecting = QStringLiteral("Conectando…");
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds);
        open(true);
        // The engine is reporting a connection in progress.
        engine.connected = false;
        engine.connecting = true;
        QTest::mouseDClick(window->sidePanel()->sideLogo(), Qt::LeftButton);
        EXPECT_EQ(window->header()->connectionStateLabel()->text(), connecting);
        // A poll while the engine is still connecting keeps the label.
        platform.clock.advance(3000);
        EXPECT_EQ(window->header()->connectionStateLabel()->text(), connecting);
        engine.connecting = false;
        engine.connected = succeeds;
        // The next poll after connecting ends settles the label to the outcome.
        platform.clock.advance(3000);
        EXPECT_EQ(window->header()->connectionStateLabel()->text(),
                  succeeds ? QStringLiteral("Você está conectado!")
                           : QStringLiteral("Você está off-line"));
    }
}

// The engine's unread messages reach the chatbot the window owns, which answers through the
// same boundary; with the editor's box unticked the chatbot stays quiet.
TEST_F(MainWindowTest, UnreadMessagesReachTheChatbot) {
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        open(true);
        // open(true) must leave the window with a non-null Gestor().
        ASSERT_NE(window->Gestor(), nullptr);
        engine.sent.clear();
        // Set before the report, so it decides whether the chatbot answers.
        window->chatbotPage()->chatbotSwitch()->setChecked(ticked);
        TChatList chats;
        // One unread chat holding one text message sent by the chat's own id.
        auto chat = std::make_unique<TChatClass>();
        chat->Id = QStringLiteral("5511911110001@c.us");
        auto message = std::make_unique<TMessagesClass>();
        message->Body = QStringLiteral("oi");
        message->T = 1700000000;
        message->Type = QStringLiteral("chat");
        message->Sender = std::make_unique<TSenderClass>();
        message->Sender->Id = chat->Id;
        chat->Messages.push_back(std::move(message));
        chats.Result.push_back(std::move(chat));
        // Reaches every live subscriber. Windows from earlier rounds are skipped through their
        // destroyed contexts.
        engine.reportUnread(chats);
        // Replies are counted only after 5000 ms of fake time has passed.
        platform.clock.advance(5000);
        EXPECT_EQ(engine.sent.size(), ticked ? 1 : 0) << engine.sent.join('\n').toStdString();
    }
}

TEST_F(MainWindowTest, CrashReportsRebootTheSessionWhenItIsBroken) {
    struct Case {
        bool mainLoaded, authenticated, monitorJsCrash, reboot;
    };
    // A reboot is expected whenever the main page is not loaded, the session is not authenticated,
    // or the monitor reports a script crash; a healthy report causes none.
    const Case cases[] = {
        {true, true, false, false},
        {true, true, true, true},
        {false, true, false, true},
        {true, false, false, true},
    };
    open();
    for (const Case& c : cases) {
        // The window stays open across cases, so calls are cleared per case.
        engine.calls.clear();
        emit engine.OnWPPMonitorCrash(c.mainLoaded, c.authenticated, c.monitorJsCrash);
        EXPECT_EQ(engine.actions().contains(QStringLiteral("RebootWPP")), c.reboot)
            << c.mainLoaded << c.authenticated << c.monitorJsCrash;
    }
}

} // namespace
} // namespace tulipax::testing
