// A customer's typed number read against the numbered menu last sent to the chat, and the
// reply it is rewritten into.
#include "messaging/NumberedReplies.h"
#include "engine/protocol/ResponseModel.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Two chat ids; only ana is given a menu in the first test, so bia stands for a chat that was sent
// none.
const QString ana = QStringLiteral("5511911110001@c.us");
const QString bia = QStringLiteral("5511911110002@c.us");

using Choice = NumberedChoice::Kind;

// Numbers the choices consecutively from first, each with the id "id" followed by its number; for
// example menu({"A","B"}, 3) gives 3 with id3 "A" and 4 with id4 "B".
QList<NumberedChoice> menu(const QStringList& texts, int first = 1, Choice kind = Choice::Button) {
    QList<NumberedChoice> choices;
    for (const QString& text : texts) {
        // The number is derived from how many choices are already appended, so it stays
        // consecutive from whatever first is.
        const int number = first + static_cast<int>(choices.size());
        choices.append({number, kind, QStringLiteral("id%1").arg(number), text});
    }
    return choices;
}

TEST(NumberedReplies, OnlyANumberOfTheChatsLastMenuNamesAnOption) {
    struct Case {
        const char* name;
        const char* typed;
        QString chat;
        std::optional<QString> chosen;
    };
    // Each case pairs typed text with the option it should name, or none: a bare number may have
    // blanks around it and one dot, parenthesis or line break after it, but nothing else.
    const QList<Case> cases{
        {"the number", "2", ana, QStringLiteral("Atendente")},
        {"blanks around it", " 2 ", ana, QStringLiteral("Atendente")},
        {"with a dot", "2.", ana, QStringLiteral("Atendente")},
        {"with a parenthesis", "2)", ana, QStringLiteral("Atendente")},
        {"a line break after it", "1\n", ana, QStringLiteral("Produtos")},
        {"another number", "22", ana, std::nullopt},
        {"words after it", "2 pizzas", ana, std::nullopt},
        {"two marks", "2..", ana, std::nullopt},
        {"a mark before it", ".2", ana, std::nullopt},
        {"outside the menu", "3", ana, std::nullopt},
        {"zero", "0", ana, std::nullopt},
        {"empty", "", ana, std::nullopt},
        {"a chat sent no menu", "1", bia, std::nullopt},
    };
    NumberedReplies replies;
    // Only ana gets a menu: "1" names Produtos and "2" names Atendente, so "3" and "0" fall
    // outside it.
    replies.remember(ana, menu({QStringLiteral("Produtos"), QStringLiteral("Atendente")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NumberedChoice> found =
            replies.choice(c.chat, QString::fromUtf8(c.typed));
        // An ASSERT ends the whole test at the first case whose presence differs, before *c.chosen
        // could be read from an empty optional.
        ASSERT_EQ(found.has_value(), c.chosen.has_value());
        if (found) {
            EXPECT_EQ(found->text, *c.chosen);
        }
    }
}

TEST(NumberedReplies, ANewerMenuReplacesTheOlderAndAnInteractiveOneForgetsIt) {
    NumberedReplies replies;
    replies.remember(ana, menu({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // remember replaces rather than merges: after it, "3" finds nothing and "1" is X.
    replies.remember(ana, menu({QStringLiteral("X"), QStringLiteral("Y")}));
    EXPECT_FALSE(replies.choice(ana, QStringLiteral("3"))) << "the older menu's third option";
    EXPECT_EQ(replies.choice(ana, QStringLiteral("1"))->text, QStringLiteral("X"));

    // The rating rows follow the closing buttons' numbers in a message of their own.
    replies.extend(ana, menu({QStringLiteral("Ótimo"), QStringLiteral("Ruim")}, 3));
    // extend keeps the earlier menu's numbers, so the chat now holds 1 X, 2 Y, 3 Ótimo and 4 Ruim.
    EXPECT_EQ(replies.choice(ana, QStringLiteral("2"))->text, QStringLiteral("Y"));
    EXPECT_EQ(replies.choice(ana, QStringLiteral("4"))->text, QStringLiteral("Ruim"));
    // nextNumber is the number a continuation should start from, here 5 after the numbers 1 to 4.
    EXPECT_EQ(replies.nextNumber(ana), 5);

    // A menu sent in between: the continuation stands alone instead of sharing numbers.
    replies.remember(ana, menu({QStringLiteral("Novo")}));
    // Even though 1 and 3 would not collide, this extend drops the one-choice menu: "1" no longer
    // finds Novo.
    replies.extend(ana, menu({QStringLiteral("Ótimo")}, 3));
    EXPECT_FALSE(replies.choice(ana, QStringLiteral("1")));
    EXPECT_EQ(replies.choice(ana, QStringLiteral("3"))->text, QStringLiteral("Ótimo"));

    // forget clears the chat's numbers entirely, so nothing matches and numbering starts again at
    // 1.
    replies.forget(ana);
    EXPECT_FALSE(replies.choice(ana, QStringLiteral("3")));
    EXPECT_EQ(replies.nextNumber(ana), 1);
}

// The rest of the chatbot reads the rewritten message as a pressed button or a chosen row.
TEST(NumberedReplies, AChosenNumberIsRewrittenAsTheReplyThePageSends) {
    NumberedReplies replies;
    // ana gets a button menu and bia a list-row menu, each with a single choice whose id is id1.
    replies.remember(ana, menu({QStringLiteral("Produtos")}));
    replies.remember(bia, menu({QStringLiteral("Ótimo")}, 1, Choice::ListRow));

    TMessagesClass button;
    button.Body = QStringLiteral("1");
    button.Type = QStringLiteral("chat");
    // answerAsChoice rewrites the message in place and reports true: the body becomes the chosen
    // text, the type buttons_response, and selectedButtonId the choice's id.
    ASSERT_TRUE(replies.answerAsChoice(ana, button));
    EXPECT_EQ(button.Body, QStringLiteral("Produtos"));
    EXPECT_EQ(button.Type, QStringLiteral("buttons_response"));
    EXPECT_EQ(button.selectedButtonId, QStringLiteral("id1"));

    TMessagesClass row;
    // "1)" is accepted as in the first test; a list row becomes list_response with a single-select
    // reply carrying the row id, titled with the row's text.
    row.Body = QStringLiteral("1)");
    row.Type = QStringLiteral("chat");
    ASSERT_TRUE(replies.answerAsChoice(bia, row));
    EXPECT_EQ(row.Body, QStringLiteral("Ótimo"));
    EXPECT_EQ(row.Type, QStringLiteral("list_response"));
    // ASSERT because the following lines dereference both listResponse and SingleSelectReply.
    ASSERT_TRUE(row.listResponse && row.listResponse->SingleSelectReply);
    EXPECT_EQ(row.listResponse->Title, QStringLiteral("Ótimo"));
    EXPECT_EQ(row.listResponse->SingleSelectReply->SelectedRowId, QStringLiteral("id1"));

    // Only typed text: a voice note or a reply of the page's own stays as it came.
    for (const QString& type : {QStringLiteral("ptt"), QStringLiteral("buttons_response")}) {
        TMessagesClass other;
        other.Body = QStringLiteral("1");
        other.Type = type;
        // Reported false and left untouched even though "1" names a choice in ana's menu.
        EXPECT_FALSE(replies.answerAsChoice(ana, other)) << type.toStdString();
        EXPECT_EQ(other.Body, QStringLiteral("1"));
    }
}

} // namespace
} // namespace tulipax
