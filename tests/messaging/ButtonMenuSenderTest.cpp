// The one choice between a text with reply buttons and a numbered text, made afresh on every
// send from the setting "Botoes", and what the chat's next typed number answers afterwards.
#include "messaging/ButtonMenuSender.h"
#include "data/ShellSettings.h"
#include "messaging/ButtonOptions.h"
#include "messaging/MessageSender.h"
#include "messaging/NumberedReplies.h"
#include "messaging/ReplyStore.h"
#include "support/InstalledDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace tulipax::testing {
namespace {

// The one chat every case sends to and reads numbered replies for.
const QString ana = QStringLiteral("5511911110001@c.us");
// Passed unchanged as the options of every send; in the expected lines it marks a send that went
// out with buttons.
const QString interactiveOptions = QStringLiteral("buttons:[{id: \"v\", text: \"Vendas\"}]");

// Keeps the text sends as "to|content|options|id"; any other send is a fault here.
class RecordingSender final : public MessageSender {
public:
    // Joining the four fields with '|' turns each send into one comparable string. An empty id
    // leaves a trailing '|'.
    void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                           const QString& options, const QString& xSeuID) override {
        texts << QStringList{phoneNumber, content, options, xSeuID}.join(QLatin1Char('|'));
    }
    // The send methods that are not text sends add a test failure but do not stop the case, so the
    // text checks still run.
    void SendFileMessageEx(const QString&, const QString&, const QString&, const QString&,
                           bool) override {
        ADD_FAILURE() << "a file was sent";
    }
    void SendFileMessageEx(const QString&, const QString&, const QString&,
                           const QString&) override {
        ADD_FAILURE() << "file data was sent";
    }
    void Send(const QString&, const QString&, const QString&) override {
        ADD_FAILURE() << "Send was called";
    }
    void SendFile(const QString&, const QString&, const QString&) override {
        ADD_FAILURE() << "SendFile was called";
    }

    QStringList texts;
};

TEST(ButtonMenuSender, TheSettingChoosesButtonsOrNumberedLinesForEverySend) {
    struct Case {
        const char* name;
        std::optional<QString> style; // nullopt: the setting's row is missing
        QString text;
        QStringList labels;
        QStringList sent;
        // The option a typed "1" names afterwards: the older menu of the chat is "Antigo".
        std::optional<QString> one;
    };
    // The id each send carries tells the two styles apart in the fourth field of the expected
    // lines.
    const QString withButtons = ButtonOptions::withButtonsId;
    const QString plain = ButtonOptions::plainText;
    const QList<Case> cases{
        {"interactive: the buttons' options, and the older menu forgotten",
         MenuStyle::interactive,
         QStringLiteral("Escolha:"),
         {QStringLiteral("Vendas"), QStringLiteral("Suporte")},
         {ana + "|Escolha:|" + interactiveOptions + "|" + withButtons},
         std::nullopt},
        {"a missing setting reads as interactive",
         std::nullopt,
         QStringLiteral("Escolha:"),
         {QStringLiteral("Vendas")},
         {ana + "|Escolha:|" + interactiveOptions + "|" + withButtons},
         std::nullopt},
        {"numbered: one plain text, and its numbers answer",
         MenuStyle::numbered,
         QStringLiteral("Escolha:"),
         {QStringLiteral("Vendas"), QStringLiteral("Suporte")},
         {ana + "|Escolha:\n\n1 - Vendas\n2 - Suporte|" + plain + "|"},
         QStringLiteral("Vendas")},
        {"numbered without a button goes out as the text with its options",
         MenuStyle::numbered,
         QStringLiteral("Sem opções"),
         {},
         {ana + "|Sem opções|" + interactiveOptions + "|" + withButtons},
         std::nullopt},
        {"numbered, the options are the text even when it is blank",
         MenuStyle::numbered,
         QStringLiteral("  "),
         {QStringLiteral("Vendas")},
         {ana + "|1 - Vendas|" + plain + "|"},
         QStringLiteral("Vendas")},
        {"a blank text with buttons is not sent, and the older menu stays",
         MenuStyle::interactive,
         QStringLiteral(" "),
         {QStringLiteral("Vendas")},
         {},
         QStringLiteral("Antigo")},
    };
    // One installed database serves all cases. Each case deletes the 'Botoes' row and writes it
    // back only when a style is given, so a nullopt style reads a missing row.
    QTemporaryDir home;
    const std::unique_ptr<Database> db = installDatabase(home);
    ASSERT_TRUE(db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'Botoes'"));
        if (c.style)
            ShellSettings{*db}.setMenuStyle(*c.style);
        // A fresh store, reply list and sender per case. The replies are seeded with an older menu
        // whose "1" is "Antigo", so each case shows whether the send replaced, cleared or kept it.
        ReplyStore store{*db};
        NumberedReplies replies;
        replies.remember(ana, {{1, NumberedChoice::Kind::Button, QStringLiteral("old"),
                                QStringLiteral("Antigo")}});
        RecordingSender sender;
        QStringList rotulos;
        // Each label becomes a stored button literal whose id is the label followed by "ID".
        for (const QString& label : c.labels)
            rotulos << ButtonOptions::rotulo(label + QStringLiteral("ID"), label);

        ButtonMenuSender{sender, store, replies}.send(ana, c.text, interactiveOptions, rotulos);

        // The sends are joined with newlines and compared as std::string, so a mismatch prints the
        // whole of both sides.
        EXPECT_EQ(sender.texts.join(QLatin1Char('\n')).toStdString(),
                  c.sent.join(QLatin1Char('\n')).toStdString());
        // "(none)" stands for no remembered choice, so both sides compare as plain strings.
        const std::optional<NumberedChoice> one = replies.choice(ana, QStringLiteral("1"));
        EXPECT_EQ(one ? one->text.toStdString() : "(none)",
                  c.one ? c.one->toStdString() : "(none)");
    }
}

} // namespace
} // namespace tulipax::testing
