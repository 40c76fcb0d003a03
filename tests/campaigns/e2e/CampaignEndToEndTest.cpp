// A small contact campaign runs on the real engine through the main window's adapter, on a
// database installed in a fresh data root; the campaign's own pauses run in virtual time,
// the page's work in real time.
#include "campaigns/CampaignFixture.h"
#include "data/ShellSettings.h"
#include "engine/session/EndToEndFixture.h"
#include "messaging/NumberedReplies.h"
#include "support/InstalledDatabase.h"

namespace tulipax::testing {
namespace {

// Adds three things to the session fixture: a database installed in a temporary home, the main
// window adapter over the base fixture's engine, and a launcher built on both with the test's
// clock, random source and dialogs.
class CampaignEndToEnd : public SessionEndToEnd {
protected:
    void SetUp() override {
        SessionEndToEnd::SetUp();
        // Nothing below can be built once the base fixture has failed to start.
        if (HasFatalFailure())
            return;
        db = installDatabase(home);
        ASSERT_TRUE(db);
        // This switch is off here so each recipient gets only the campaign message; the numbered
        // test turns it on and then receives a second, exit message.
        db->execute(QStringLiteral("update tab_habilitasaida set Ligado = false"));
        adapter = std::make_unique<VodezirMainWindowEngine>(*engine);
        launcher = std::make_unique<CampaignLauncher>(*db, *adapter, test.clock, test.random,
                                                      test.dialogs, window);
    }

    // The launcher and the adapter hold the engine, which the base fixture releases.
    void TearDown() override {
        launcher.reset();
        adapter.reset();
        SessionEndToEnd::TearDown();
    }

    QList<sim::SentMessage> sentTo(const QString& chatId) const {
        QList<sim::SentMessage> sent;
        // The simulated server's outbox filtered to one chat, in the order the outbox holds it.
        for (const sim::SentMessage& m : server.outbox()) {
            if (m.to == chatId)
                sent.append(m);
        }
        return sent;
    }

    // Declared before the database so that it is destroyed after it, removing the directory only
    // once the file inside is released.
    QTemporaryDir home;
    std::unique_ptr<Database> db;
    std::unique_ptr<VodezirMainWindowEngine> adapter;
    EventLog log;
    QObject window;
    std::unique_ptr<CampaignLauncher> launcher;
};

TEST_F(CampaignEndToEnd, EachRecipientGetsTheFileWithItsOwnMergedCaption) {
    const QString file = home.filePath(QStringLiteral("folheto.pdf"));
    QFile pdf{file};
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // A minimal file so the attachment has real bytes; only its name is checked at the recipient.
    pdf.write(QByteArray("%PDF-1.4\n% folheto de teste\n%%EOF\n"));
    pdf.close();
    // One name holds double quotes, which the merge must place in the caption as they are.
    const QStringList names{QStringLiteral("Ana"), QStringLiteral("Bia \"B\""),
                            QStringLiteral("Caio")};
    const QStringList numbers{QStringLiteral("5511988880001"), QStringLiteral("5511988880002"),
                              QStringLiteral("5511988880003")};
    FakeTab tab{log};
    tab.input.grid = gridOf(numbers);
    // gridOf puts the numbers under a header row, so recipient i sits on grid row i + 1, and its
    // name goes in column 1 of that row.
    for (int i = 0; i < 3; ++i)
        tab.input.grid[i + 1][1] = names[i];
    tab.input.message = QStringLiteral("Olá #nome#, veja o folheto.");
    tab.input.tags = {{QStringLiteral("#nome#"), false, 0}};
    tab.input.sendAttachment = true;
    tab.input.attachmentPath = file;
    startAndLogIn();

    launcher->startContactCampaign(tab);
    // Waits until the tab has been told the outcome and the launcher has stopped running.
    ASSERT_TRUE(waitFor([&] { return tab.ended.has_value() && !launcher->running(); }));
    EXPECT_EQ(tab.ended, CampaignEnd::Completed);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QString chatId = numbers[i] + QStringLiteral("@c.us");
        // A message may reach the simulated server after the campaign's end is reported, so each
        // chat is awaited on its own with the longer cap.
        ASSERT_TRUE(waitFor([&] { return !sentTo(chatId).isEmpty(); }, kMonitorCapMs));
        const sim::SentMessage sent = sentTo(chatId).first();
        EXPECT_EQ(sent.caption, QStringLiteral("Olá %1, veja o folheto.").arg(names[i]));
        EXPECT_EQ(sent.fileName, QStringLiteral("folheto.pdf"));
        // Statuses are keyed by grid row, so recipient i is row i + 1.
        EXPECT_EQ(tab.statuses.value(i + 1), QStringLiteral("Enviado"));
    }
    // The only dialog shown is the closing summary with its counts.
    EXPECT_EQ(test.dialogs.texts(),
              QStringList{QStringLiteral("Campanha concluída: 3 enviados, 0 com erro")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    disconnectCleanly();
}

// Under "Texto numerado" the reply button and the exit button arrive as plain lines, numbered
// on from the message into the opt-out notice, with no buttons for the page to drop.
TEST_F(CampaignEndToEnd, NumberedTextReachesTheRecipientAsPlainLines) {
    ShellSettings{*db}.setMenuStyle(MenuStyle::numbered);
    db->execute(QStringLiteral("update tab_habilitasaida set Ligado = true"));
    // Puts a known exit notice in place of any earlier one, so the second message can be compared
    // exactly.
    db->execute(QStringLiteral("delete from tab_chatbot where Identificacao = 'IDENTIFICAMSG'"));
    db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                               "('IDENTIFICAMSG', 'Responda SAIR')"));
    NumberedReplies replies;
    // The launcher records each numbered option here, so that a later reply can be mapped back to
    // it.
    launcher->setNumberedReplies(&replies);
    const QString chatId = QStringLiteral("5511988880009@c.us");
    FakeTab tab{log};
    tab.input.grid = gridOf({QStringLiteral("5511988880009")});
    tab.input.message = QStringLiteral("Promoção de hoje");
    tab.input.buttons = {ButtonType::Resposta, QStringLiteral("Quero"), {}, false};
    startAndLogIn();

    launcher->startContactCampaign(tab);
    ASSERT_TRUE(waitFor([&] { return tab.ended.has_value() && !launcher->running(); }));
    ASSERT_TRUE(waitFor([&] { return sentTo(chatId).size() == 2; }, kMonitorCapMs));
    const QList<sim::SentMessage> sent = sentTo(chatId);
    EXPECT_EQ(sent[0].text, QStringLiteral("Promoção de hoje\n\n1 - Quero"));
    EXPECT_EQ(sent[1].text, QStringLiteral("Responda SAIR\n\n2 - SAIR"));
    for (const sim::SentMessage& m : sent)
        EXPECT_FALSE(m.options.contains(QStringLiteral("buttons")));
    // A reply of 1 from this chat resolves to the button's id1.
    const std::optional<NumberedChoice> chosen = replies.choice(chatId, QStringLiteral("1"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->id, QStringLiteral("id1"));
    EXPECT_EQ(tab.statuses.value(1), QStringLiteral("Enviado"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    disconnectCleanly();
}

} // namespace
} // namespace tulipax::testing
