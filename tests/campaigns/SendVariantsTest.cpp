/*
 * Checks that SendVariants turns a campaign's settings and one recipient into the exact steps the
 * worker replays. Each CampaignStep is rendered as one text line, and whole lists are compared, so
 * order and count matter as much as content. Tables cover button type, attachment, phone kind and
 * the row's tag flag, the opt-out notice and extra files after the message, numbered-text menus,
 * and group sends. A script engine evaluates generated options to show that typed labels survive
 * quoting. The last test checks FilePayload's wrapped Base64.
 */
#include "campaigns/SendVariants.h"
#include "engine/protocol/FilePayload.h"

#include <QJSEngine>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tulipax {
namespace {

// Shared recipient, file, payload, link, label and merged message that every expected line is
// built from.
const QString C = QStringLiteral("5511911110001@c.us");
const QString F = QStringLiteral("/dados/folheto.pdf");
const QString B64 = QStringLiteral("QUJD");
const QString link = QStringLiteral("https://loja.example/promo");
const QString label = QStringLiteral("Ver oferta");
const QString MSG = QStringLiteral("Olá Ana");
// Options that every expected preview step carries.
const QString previewOptions =
    QStringLiteral("linkPreview: { title: \"Veja mais\", description: \"Mais detalhes\" }");

// Renders a step as its kind followed by the fields that kind uses, joined by '|', so an empty
// field shows as two adjacent bars or a trailing bar. The multi-argument arg() fills %1..%4 in one
// pass, so a field that itself contains "%2" is printed as is. A wait prints only its delay, as in
// "wait 2500".
QString line(const CampaignStep& s) {
    using K = CampaignStep::Kind;
    switch (s.kind) {
    case K::Wait:
        return QStringLiteral("wait %1").arg(s.waitMsec);
    case K::Text:
        return QStringLiteral("text %1|%2|%3|%4").arg(s.to, s.content, s.options, s.seuId);
    case K::FileByPath:
        return QStringLiteral("file %1|%2|%3|%4").arg(s.to, s.content, s.seuId, s.message);
    case K::FileData:
        return QStringLiteral("data %1|%2|%3|%4").arg(s.to, s.content, s.options, s.seuId);
    case K::Send:
        return QStringLiteral("send %1|%2").arg(s.to, s.content);
    case K::SendFile:
        return QStringLiteral("sendfile %1|%2|%3").arg(s.to, s.content, s.message);
    }
    // Reached only for a kind outside the listed cases; the empty line then fails the comparison
    // instead of passing silently.
    return {};
}

// Keeps the steps' order, so list equality also checks sequencing.
QStringList lines(const CampaignSteps& steps) {
    QStringList out;
    for (const CampaignStep& s : steps)
        out << line(s);
    return out;
}

// One row of the variant table: the button type, whether the main attachment is sent, the phone
// kind, the row's tag flag, and the full expected step list.
struct VariantCase {
    const char* name;
    ButtonType type;
    bool attachment;
    bool iPhone;
    bool tags;
    QStringList expected;
};

// Every variant with "Preview?" ticked, so each row also shows whether the preview follows.
TEST(SendVariants, EachAttachmentButtonAndPhoneTypeSendsItsCallAndOptions) {
    // A sent preview is a 2500 ms wait, then the link sent as text with the preview options and
    // seuId 123.
    const QString preview1 = QStringLiteral("wait 2500");
    const QString preview2 = QStringLiteral("text %1|%2|%3|123").arg(C, link, previewOptions);
    // Message step with the given options; the seuId is empty for the no-button row and "123" for
    // every row with a button.
    const auto text = [](const QString& options, const QString& seuId) {
        return QStringLiteral("text %1|%2|%3|%4").arg(C, MSG, options, seuId);
    };
    // Attachment sent as data, with the encoded payload as content and seuId 123.
    const auto data = [](const QString& options) {
        return QStringLiteral("data %1|%2|%3|123").arg(C, B64, options);
    };
    // Button fragments are compared character for character, so the spacing and the trailing "},]"
    // must match the generated text exactly.
    const QString url =
        QStringLiteral("{url: \"https://loja.example/promo\" , text: \"Ver oferta\" },]");
    const QString call =
        QStringLiteral("{phoneNumber: \"https://loja.example/promo\" , text: \"Ver oferta\" },]");
    const QString reply = QStringLiteral("{id: \"id1\", text: \"Ver oferta\" },]");
    // The iPhone form has no space after the first comma and the other form has one; the tables
    // tell the two apart only by that space.
    const QString iTrue = QStringLiteral("useTemplateButtons: true,createChat: true,");
    const QString aTrue = QStringLiteral("useTemplateButtons: true, createChat: true,");
    // A reply button without iPhone sends useTemplateButtons as undefined instead of true.
    const QString aUndef = QStringLiteral("useTemplateButtons: undefined,createChat: true,");
    // With an attachment and a button, the message moves into the options as the title, before the
    // buttons array.
    const QString title = QStringLiteral("title: \"Olá Ana\", buttons:[");
    const QString buttons = QStringLiteral("buttons:[");

    // The preview is dropped for call buttons without a file (even with tags) and for reply
    // buttons whose row has no tags. Every attachment row keeps it.
    const VariantCase cases[] = {
        {"sem botão",
         ButtonType::SemBotao,
         false,
         false,
         false,
         {text(QStringLiteral("createChat: true"), {}), preview1, preview2}},
        {"URL, iPhone",
         ButtonType::Url,
         false,
         true,
         false,
         {text(iTrue + buttons + url, QStringLiteral("123")), preview1, preview2}},
        {"URL",
         ButtonType::Url,
         false,
         false,
         false,
         {text(aTrue + buttons + url, QStringLiteral("123")), preview1, preview2}},
        {"ligação: no preview",
         ButtonType::Ligacao,
         false,
         false,
         true,
         {text(aTrue + buttons + call, QStringLiteral("123"))}},
        {"ligação, iPhone",
         ButtonType::Ligacao,
         false,
         true,
         false,
         {text(iTrue + buttons + call, QStringLiteral("123"))}},
        {"resposta without tags: no preview",
         ButtonType::Resposta,
         false,
         false,
         false,
         {text(aUndef + buttons + reply, QStringLiteral("123"))}},
        {"resposta with tags, iPhone",
         ButtonType::Resposta,
         false,
         true,
         true,
         {text(iTrue + buttons + reply, QStringLiteral("123")), preview1, preview2}},
        {"file, sem botão",
         ButtonType::SemBotao,
         true,
         false,
         false,
         {QStringLiteral("file %1|%2|123|%3").arg(C, F, MSG), preview1, preview2}},
        {"file, URL",
         ButtonType::Url,
         true,
         false,
         false,
         {data(aTrue + title + url), preview1, preview2}},
        {"file, URL, iPhone",
         ButtonType::Url,
         true,
         true,
         false,
         {data(iTrue + title + url), preview1, preview2}},
        {"file, ligação",
         ButtonType::Ligacao,
         true,
         false,
         false,
         {data(aTrue + title + call), preview1, preview2}},
        {"file, resposta",
         ButtonType::Resposta,
         true,
         false,
         false,
         {data(aUndef + title + reply), preview1, preview2}},
        {"file, resposta, iPhone",
         ButtonType::Resposta,
         true,
         true,
         false,
         {data(iTrue + title + reply), preview1, preview2}},
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignInput input;
        // The last field is the ticked "Preview?" flag that the rows above depend on.
        input.buttons = {c.type, label, link, true};
        input.iPhone = c.iPhone;
        input.sendAttachment = c.attachment;
        input.attachmentPath = F;
        // An encoded payload is needed exactly when a file goes with a button. A file without a
        // button goes by path, as in the "file, sem botão" row.
        EXPECT_EQ(SendVariants::needsEncodedAttachment(input),
                  c.attachment && c.type != ButtonType::SemBotao);
        // The row carries the recipient, the merged message, the tag flag and the encoded payload
        // used by the data steps.
        const SendVariants::ContactRow row{C, MSG, c.tags, B64};
        EXPECT_EQ(lines(SendVariants::contactSteps(input, {}, row)), c.expected);
    }
}

// Checks that the opt-out notice comes right after the message and that each extra file comes
// after the notice.
TEST(SendVariants, OptOutNoticeAndExtraFilesFollowTheMessage) {
    struct Case {
        const char* name;
        // By the case names, the first flag turns the exit list on, the second adds its button,
        // and the text is the notice.
        ExitListState exit;
        QStringList tail;
    };
    // The notice's button is a reply button with id "id1" labelled "SAIR", using the undefined
    // template option.
    const QString exitButtons = QStringLiteral(
        "useTemplateButtons: undefined,createChat: true,buttons:[{id: \"id1\", text: \"SAIR\"},]");
    const Case cases[] = {
        {"exit list off", {false, true, QStringLiteral("Responda SAIR")}, {}},
        {"exit list without button",
         {true, false, QStringLiteral("Responda SAIR")},
         {QStringLiteral("wait 1500"),
          QStringLiteral("text %1|Responda SAIR|createChat: true|").arg(C)}},
        {"exit list with button",
         {true, true, QStringLiteral("Responda SAIR")},
         {QStringLiteral("wait 1500"),
          QStringLiteral("text %1|Responda SAIR|%2|123").arg(C, exitButtons)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignInput input;
        // Each extra file follows as a 2500 ms wait and a file step with seuId 123 and an empty
        // caption.
        input.extraFiles = {QStringLiteral("/a.png"), QStringLiteral("/b.pdf")};
        QStringList steps = lines(SendVariants::contactSteps(input, c.exit, {C, MSG, false, {}}));
        // With no buttons, the message is plain text with createChat and an empty seuId.
        EXPECT_EQ(steps.takeFirst(), QStringLiteral("text %1|%2|createChat: true|").arg(C, MSG));
        const QStringList extras{
            QStringLiteral("wait 2500"), QStringLiteral("file %1|/a.png|123|").arg(C),
            QStringLiteral("wait 2500"), QStringLiteral("file %1|/b.pdf|123|").arg(C)};
        // Appending extras after tail shows that the notice (a 1500 ms wait and the text) comes
        // before any extra file.
        EXPECT_EQ(steps, c.tail + extras);
    }
}

// What the user typed must reach the page as typed: the options are an object literal in
// the page's script, so every value inside it is a script string literal.
TEST(SendVariants, LabelLinkAndTitleReachThePageAsTyped) {
    // The labels hold quotes, backslashes, accents with an emoji, and a string that would call f()
    // if its quotes were not escaped.
    const QString labels[] = {QStringLiteral("Plano \"A\""), QStringLiteral("C:\\pasta\\"),
                              QStringLiteral("\"+f()+\""), QStringLiteral("ação 😀")};
    // The title holds a quote, LF, CRLF, U+2028 and a trailing backslash. Each must be escaped for
    // the object literal to parse and read back unchanged.
    const QString title = QStringLiteral("Olá \"Ana\"\nlinha 2\r\nlinha 3\u2028fim\\");
    QJSEngine js;
    js.evaluate(QStringLiteral("var called = false; function f() { called = true; return ''; }"));
    for (const ButtonType type : {ButtonType::Url, ButtonType::Ligacao, ButtonType::Resposta}) {
        for (const QString& typed : labels) {
            SCOPED_TRACE(typed.toStdString());
            // The link differs from the label, so url or phoneNumber is checked separately from
            // text.
            const ButtonSettings buttons{type, typed, typed + QStringLiteral("/x"), false};
            const QString options = SendVariants::buttonOptions(buttons, false, &title);
            // No raw newline may reach the options, which sit inside one script line.
            EXPECT_FALSE(options.contains(QLatin1Char('\n')));
            const QJSValue object =
                js.evaluate(QStringLiteral("({") + options + QStringLiteral("})"));
            ASSERT_FALSE(object.isError()) << options.toStdString();
            EXPECT_EQ(object.property(QStringLiteral("title")).toString(), title);
            const QJSValue button = object.property(QStringLiteral("buttons")).property(0);
            EXPECT_EQ(button.property(QStringLiteral("text")).toString(), typed);
            // Reply buttons carry an id instead of a link, so there is no link key to check.
            if (type != ButtonType::Resposta) {
                const char* key = type == ButtonType::Url ? "url" : "phoneNumber";
                EXPECT_EQ(button.property(QLatin1String(key)).toString(),
                          typed + QStringLiteral("/x"));
            }
        }
    }
    EXPECT_FALSE(js.globalObject().property(QStringLiteral("called")).toBool());
}

using Menu = std::optional<QList<NumberedChoice>>;

// A Button-kind menu choice with id "id1", as the numbered tests expect.
NumberedChoice option(int number, const QString& text) {
    return {number, NumberedChoice::Kind::Button, QStringLiteral("id1"), text};
}

// Equal when both menus are absent, or both are present with the same choices in the same order.
// std::equal with both ends returns false when the lengths differ.
bool sameMenu(const Menu& a, const Menu& b) {
    const auto same = [](const NumberedChoice& x, const NumberedChoice& y) {
        return x.number == y.number && x.kind == y.kind && x.id == y.id && x.text == y.text;
    };
    return a.has_value() == b.has_value() &&
           (!a || std::equal(a->begin(), a->end(), b->begin(), b->end(), same));
}

// With "Texto numerado" every button becomes a line of one plain text, the file keeps its
// path and takes that text as its caption, and the preview goes as it always did. The phone
// kind no longer matters: every account shows plain text.
TEST(SendVariants, NumberedTextPutsTheButtonUnderTheMessageAsALine) {
    // Numbered text adds a blank line, then "1 - label: link" for URL and call buttons and "1 -
    // label" for reply buttons.
    const QString urlText = MSG + QStringLiteral("\n\n1 - Ver oferta: https://loja.example/promo");
    const QString replyText = MSG + QStringLiteral("\n\n1 - Ver oferta");
    const auto text = [](const QString& content, const QString& seuId) {
        return QStringLiteral("text %1|%2|createChat: true|%3").arg(C, content, seuId);
    };
    const auto file = [](const QString& caption) {
        return QStringLiteral("file %1|%2|123|%3").arg(C, F, caption);
    };
    const QString preview1 = QStringLiteral("wait 2500");
    const QString preview2 = QStringLiteral("text %1|%2|%3|123").arg(C, link, previewOptions);
    struct Case {
        const char* name;
        ButtonType type;
        bool attachment;
        QStringList expected;
        Menu menu;
    };
    // Only a reply button becomes a menu choice. URL and call buttons give a present but empty
    // menu, and no button gives no menu.
    const Menu replyMenu{{option(1, label)}};
    const Case cases[] = {
        {"sem botão", ButtonType::SemBotao, false, {text(MSG, {}), preview1, preview2}, {}},
        {"URL",
         ButtonType::Url,
         false,
         {text(urlText, QStringLiteral("123")), preview1, preview2},
         Menu{QList<NumberedChoice>{}}},
        {"ligação",
         ButtonType::Ligacao,
         false,
         {text(urlText, QStringLiteral("123"))},
         Menu{QList<NumberedChoice>{}}},
        {"resposta",
         ButtonType::Resposta,
         false,
         {text(replyText, QStringLiteral("123"))},
         replyMenu},
        {"file, sem botão", ButtonType::SemBotao, true, {file(MSG), preview1, preview2}, {}},
        {"file, URL",
         ButtonType::Url,
         true,
         {file(urlText), preview1, preview2},
         Menu{QList<NumberedChoice>{}}},
        {"file, ligação",
         ButtonType::Ligacao,
         true,
         {file(urlText), preview1, preview2},
         Menu{QList<NumberedChoice>{}}},
        {"file, resposta",
         ButtonType::Resposta,
         true,
         {file(replyText), preview1, preview2},
         replyMenu},
    };
    for (const Case& c : cases) {
        // Each case runs for both phone kinds with the same expectation, showing that iPhone has
        // no effect here.
        for (const bool iPhone : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (iPhone ? ", iPhone" : ""));
            CampaignInput input;
            input.buttons = {c.type, label, link, true};
            input.iPhone = iPhone;
            input.sendAttachment = c.attachment;
            input.attachmentPath = F;
            // Numbered text never needs the encoded payload, because the file goes by path with
            // the numbered text as its caption.
            EXPECT_FALSE(SendVariants::needsEncodedAttachment(input, ButtonForm::NumberedText));
            const SendVariants::ContactSend send =
                SendVariants::contactSend(input, {}, {C, MSG, false, {}}, ButtonForm::NumberedText);
            EXPECT_EQ(lines(send.steps), c.expected);
            EXPECT_TRUE(sameMenu(send.menu, c.menu));
        }
    }
}

// The notice's numbers go on from the message's, so that a "1" meant for the campaign's
// button never puts the customer on the do-not-send list.
TEST(SendVariants, NumberedOptOutNoticeNumbersOnFromTheMessage) {
    // Exit list on, with its button and its notice text.
    const ExitListState withButton{true, true, QStringLiteral("Responda SAIR")};
    const auto text = [](const QString& content, const QString& seuId) {
        return QStringLiteral("text %1|%2|createChat: true|%3").arg(C, content, seuId);
    };
    // The notice gets its own numbered line: 1 when the message has no numbered line, otherwise 2.
    const QString notice1 =
        text(QStringLiteral("Responda SAIR\n\n1 - SAIR"), QStringLiteral("123"));
    const QString notice2 =
        text(QStringLiteral("Responda SAIR\n\n2 - SAIR"), QStringLiteral("123"));
    // The quoted label shows up unescaped, because numbered text is plain text and not a script
    // literal.
    const QString quoted = QStringLiteral("Plano \"A\"");
    struct Case {
        const char* name;
        ButtonSettings buttons;
        ExitListState exit;
        QStringList expected;
        Menu menu;
    };
    const Case cases[] = {
        {"sem botão",
         {},
         withButton,
         {text(MSG, {}), QStringLiteral("wait 1500"), notice1},
         Menu{{option(1, QStringLiteral("SAIR"))}}},
        {"resposta: the label is read as typed",
         {ButtonType::Resposta, quoted, {}, false},
         withButton,
         {text(MSG + QStringLiteral("\n\n1 - ") + quoted, QStringLiteral("123")),
          QStringLiteral("wait 1500"), notice2},
         Menu{{option(1, quoted), option(2, QStringLiteral("SAIR"))}}},
        {"URL",
         {ButtonType::Url, label, link, false},
         withButton,
         {text(MSG + QStringLiteral("\n\n1 - Ver oferta: ") + link, QStringLiteral("123")),
          QStringLiteral("wait 1500"), notice2},
         Menu{{option(2, QStringLiteral("SAIR"))}}},
        {"exit list without its button: the notice as it was",
         {},
         {true, false, QStringLiteral("Responda SAIR")},
         {text(MSG, {}), QStringLiteral("wait 1500"), text(QStringLiteral("Responda SAIR"), {})},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CampaignInput input;
        input.buttons = c.buttons;
        const SendVariants::ContactSend send =
            SendVariants::contactSend(input, c.exit, {C, MSG, false, {}}, ButtonForm::NumberedText);
        EXPECT_EQ(lines(send.steps), c.expected);
        EXPECT_TRUE(sameMenu(send.menu, c.menu));
    }
}

// One group row: the tag flag, whether the attachment is sent, the exit list flag, its button
// flag, and the expected steps before the extra file.
struct GroupCase {
    bool tags;
    bool attachment;
    bool lista;
    bool botao;
    QStringList expected;
};

// Across the table, a file with the exit list on is followed by a 1500 ms pause, plus the notice
// only when there is no exit button. Without a file, the pause appears only when tags, list and
// button are all set, as in {true,false,true,true}.
TEST(SendVariants, GroupsGetTheOptOutTextOnlyWithAFileAndWithoutTheExitButton) {
    // Groups get send and sendfile steps addressed to the group id, not text and file steps.
    const QString G = QStringLiteral("AbC123@g.us");
    const QString send = QStringLiteral("send %1|Oi").arg(G);
    const QString file = QStringLiteral("sendfile %1|/f.png|Oi").arg(G);
    const QString pause = QStringLiteral("wait 1500");
    const QString optOut = QStringLiteral("send %1|Responda SAIR").arg(G);
    const GroupCase cases[] = {
        {false, false, false, false, {send}},
        {false, false, true, false, {send}},
        {false, false, true, true, {send}},
        {false, true, false, false, {file}},
        {false, true, true, false, {file, pause, optOut}},
        {false, true, true, true, {file, pause}},
        {true, false, false, false, {send}},
        {true, false, true, false, {send}},
        {true, false, true, true, {send, pause}},
        {true, true, false, false, {file}},
        {true, true, true, false, {file, pause, optOut}},
        {true, true, true, true, {file, pause}},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tags " << c.tags << ", file " << c.attachment
                                          << ", lista " << c.lista << ", botão " << c.botao);
        CampaignInput input;
        input.sendAttachment = c.attachment;
        input.attachmentPath = QStringLiteral("/f.png");
        input.extraFiles = {QStringLiteral("/x.pdf")};
        const ExitListState exit{c.lista, c.botao, QStringLiteral("Responda SAIR")};
        // Each extra file in a group follows a 3000 ms wait and carries a caption of one space.
        const QStringList extra{QStringLiteral("wait 3000"),
                                QStringLiteral("sendfile %1|/x.pdf| ").arg(G)};
        EXPECT_EQ(lines(SendVariants::groupSteps(input, exit, G, QStringLiteral("Oi"), c.tags)),
                  c.expected + extra);
    }
}

// 100 bytes encode to 136 characters, which splits into one full line of 76 and a last line of 60.
// Getting exactly two parts shows that no CRLF trails the end. Decoding the wrapped text restores
// the input, because fromBase64 in its default mode skips the line breaks.
TEST(SendVariants, Base64IsWrittenInLinesOf76) {
    const QByteArray data(100, 'x');
    const QString encoded = FilePayload::base64Lines(data);
    const QStringList parts = encoded.split(QStringLiteral("\r\n"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].size(), 76);
    EXPECT_EQ(QByteArray::fromBase64(encoded.toLatin1()), data);
}

} // namespace
} // namespace tulipax
