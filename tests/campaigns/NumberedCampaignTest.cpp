// A contact campaign under "Texto numerado", through the launcher and its worker: what the
// engine is asked to send, and the options left for the chatbot to read the answers by.
#include "CampaignFixture.h"

#include "chatbot/NumberedReplies.h"
#include "data/ShellSettings.h"

namespace tulipax::testing {
namespace {

// Recipients in grid order; chatId gives each one's contact id.
const QString first = QStringLiteral("5511911110001");
const QString second = QStringLiteral("5511911110002");

QString chatId(const QString& number) {
    return number + QStringLiteral("@c.us");
}

class NumberedCampaignTest : public CampaignFixture {
protected:
    // Registering replies with the launcher lets the worker leave each recipient's menu options
    // there; the exit list is on, so each row also sends the opt-out notice with its own option.
    void SetUp() override {
        CampaignFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        launcher->setNumberedReplies(&replies);
        setExitList(true, true);
        contacts.input.grid = gridOf({first, second});
        contacts.input.message = QStringLiteral("Promoção de hoje");
        contacts.input.buttons = {ButtonType::Resposta, QStringLiteral("Quero"), {}, false};
    }
    // The style is stored through ShellSettings on the same database, and each test sets it before
    // the run starts.
    void useMenuStyle(const QString& style) { ShellSettings{*db}.setMenuStyle(style); }
    // The option that `typed` names in the chat's menu, as "id:text", or "-".
    QString answer(const QString& number, const QString& typed) const {
        // Asks the menu recorded for that chat; no menu, or no option for the typed text, gives
        // "-".
        const std::optional<NumberedChoice> chosen = replies.choice(chatId(number), typed);
        return chosen ? chosen->id + QLatin1Char(':') + chosen->text : QStringLiteral("-");
    }

    NumberedReplies replies;
    FakeTab contacts{log, QStringLiteral("contatos")};
};

INSTANTIATE_TEST_SUITE_P(Backends, NumberedCampaignTest, campaignBackends(), backendName);

TEST_P(NumberedCampaignTest, EachRecipientGetsNumberedLinesAndItsAnswersAreRemembered) {
    useMenuStyle(MenuStyle::numbered);
    // An older option 7 for the second recipient; the campaign replaces that chat's menu, so 7 no
    // longer answers.
    replies.remember(chatId(second), {{7, NumberedChoice::Kind::Button, QStringLiteral("old"),
                                       QStringLiteral("Antigo")}});
    runContacts(contacts);

    QStringList expected;
    for (const QString& number : {first, second}) {
        // Options are numbered across the row's messages: the message's button is 1 and the
        // notice's SAIR is 2.
        expected << QStringLiteral("text %1|Promoção de hoje\n\n1 - Quero|createChat: true|123")
                        .arg(chatId(number))
                 << QStringLiteral("text %1|Responda SAIR\n\n2 - SAIR|createChat: true|123")
                        .arg(chatId(number));
    }
    EXPECT_EQ(log.only({QStringLiteral("text")}), expected);
    for (const QString& number : {first, second}) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(answer(number, QStringLiteral("1")), QStringLiteral("id1:Quero"));
        // Leading blanks and a trailing dot still select option 2.
        EXPECT_EQ(answer(number, QStringLiteral(" 2.")), QStringLiteral("id1:SAIR"));
        EXPECT_EQ(answer(number, QStringLiteral("7")), QStringLiteral("-"));
    }
    // A chat the campaign never reached has no options.
    EXPECT_EQ(answer(QStringLiteral("5511911110003"), QStringLiteral("1")), QStringLiteral("-"));
}

// Interactive buttons go out exactly as before and leave the chatbot's menus alone.
TEST_P(NumberedCampaignTest, InteractiveButtonsLeaveTheChatbotsMenusAlone) {
    useMenuStyle(MenuStyle::interactive);
    // Under the interactive style the worker leaves replies alone, so this old option for the
    // first recipient still answers "1".
    replies.remember(chatId(first), {{1, NumberedChoice::Kind::Button, QStringLiteral("old"),
                                      QStringLiteral("Antigo")}});
    runContacts(contacts);

    const QStringList sent = log.only({QStringLiteral("text %1").arg(chatId(first))});
    EXPECT_EQ(sent,
              (QStringList{
                  QStringLiteral("text %1|Promoção de hoje|useTemplateButtons: undefined,"
                                 "createChat: true,buttons:[{id: \"id1\", text: \"Quero\" },]|123")
                      .arg(chatId(first)),
                  QStringLiteral("text %1|Responda SAIR|useTemplateButtons: undefined,createChat: "
                                 "true,buttons:[{id: \"id1\", text: \"SAIR\"},]|123")
                      .arg(chatId(first))}));
    // The first recipient keeps its earlier option and the second has none.
    EXPECT_EQ(answer(first, QStringLiteral("1")), QStringLiteral("old:Antigo"));
    EXPECT_EQ(answer(second, QStringLiteral("1")), QStringLiteral("-"));
}

} // namespace
} // namespace tulipax::testing
