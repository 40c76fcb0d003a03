/*
 * Tests two parts of the JSON mapping. The first is FieldTable lookup, which matches member names
 * ignoring ASCII case only and falls back to a base table. The second is how a sent-message answer
 * draws its id, phone number and acknowledgement from its embedded jsonMessage text. Tables are
 * built from bare names by a helper. The sent-message cases are escaped into a JSON string inside
 * a result envelope and run through parseResponse.
 */
#include "engine/protocol/JsonMapping.h"
#include "engine/protocol/ResponseModel.h"

#include <gtest/gtest.h>

#include <string>

namespace tulipax {
namespace {

// Only the name takes part in lookup, so the other two members of the field stay null.
JsonField named(const char* name) {
    return JsonField{name, nullptr, nullptr};
}

// Names straddle the 8-byte steps the lookup folds and compares by.
const std::string longName(64, 'q');

TEST(FieldTableTest, FindsMembersIgnoringAsciiCaseOnly) {
    // The base table has no parent of its own, so a name missing from both tables ends the search
    // with null.
    const FieldTable base{{named("id"), named("Name"), named("sender")}, nullptr};
    const FieldTable table{{named("Sender"), named("notifyName"), named("verified"),
                            named("abcdefghABCDEFGH"), named("profilePicThumbObj"), named("ação"),
                            named(longName.c_str())},
                           &base};
    const struct {
        const char* key;
        const char* expected; // nullptr: no member
    } cases[] = {
        {"ID", "id"},
        {"name", "Name"},
        {"SENDER", "Sender"}, // the class's own member wins over the base's
        {"notifyname", "notifyName"},
        {"VERIFIED", "verified"},
        {"ABCDEFGHabcdefgh", "abcdefghABCDEFGH"},
        {"profilepicthumbobj", "profilePicThumbObj"},
        {"Ação", "ação"},
        {"AÇÃO", nullptr}, // letters beyond ASCII keep their case
        {"verifie", nullptr},
        {"verifiedx", nullptr},
        {"abcdefghABCDEFG", nullptr},
        {"abcdefghABCDEFGHI", nullptr},
        {"profilePicThumbOb", nullptr},
        {"notifyName ", nullptr},
        {"[", nullptr}, // neighbours of the letters in ASCII are not folded
        {"{", nullptr},
        {"", nullptr},
    };
    // A null expected value means the lookup must miss. ASSERT_NE stops the case before a null
    // result would be dereferenced.
    for (const auto& c : cases) {
        const JsonField* found = table.find(c.key);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.key;
        EXPECT_STREQ(found->name, c.expected) << c.key;
    }
    // Sixty-four 'Q' against sixty-four 'q' folds across all eight steps. One extra 'q' must miss,
    // so the lengths must match as well as the folded bytes.
    const std::string upperLong(64, 'Q');
    ASSERT_NE(table.find(upperLong), nullptr);
    EXPECT_EQ(table.find(longName + "q"), nullptr);
}

TEST(FieldTableTest, FoldedNeighboursOfLettersStayDistinct) {
    // '@' and '`' sit next to 'A' and 'a'; '[' and '{' next to 'Z' and 'z'.
    const FieldTable table{{named("a@"), named("z["), named("Zz")}, nullptr};
    // '@' (0x40) and '`' (0x60) differ only in the 0x20 case bit, as do '[' and '{', so a fold
    // that merely ignored that bit would wrongly match them.
    EXPECT_EQ(table.find("A`"), nullptr);
    EXPECT_EQ(table.find("Z{"), nullptr);
    ASSERT_NE(table.find("A@"), nullptr);
    // Both letters fold here, so "zZ" reaches the member "Zz".
    EXPECT_STREQ(table.find("zZ")->name, "Zz");
}

TEST(SentMessageTest, KeepsTheIdNumberAndAcknowledgementOfTheSentMessage) {
    const struct {
        const char* message; // the jsonMessage text
        const char* id;
        const char* phone;
        double ack;
    } cases[] = {
        {R"({"id":"true_5511987654321@c.us_3EB0","ack":1,"sender":{"id":"x"},"labels":[]})",
         "true_5511987654321@c.us_3EB0", "5511987654321", 1},
        {R"({"ID":"first","Ack":3,"id":"true_55@c.us_k","ACK":2})", "true_55@c.us_k", "55", 2},
        {R"({"id":12345,"ack":null})", "12345", "", 0},
        {R"({"id":"","ack":"1"})", "", "", 0},
        {R"([{"id":"true_55@c.us_k"}])", "", "", 0},
        {"not json", "", "", 0},
    };
    for (const auto& c : cases) {
        QString escaped = QString::fromUtf8(c.message);
        // Backslashes are doubled before quotes are escaped, so the backslash added before a quote
        // is not doubled again.
        escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        const QString json = QStringLiteral(R"({"result":{"seuID":"7","jsonMessage":")") + escaped +
                             QStringLiteral(R"("}})");
        const auto sent = parseResponse<TResponsesendTextMessage>(json, nullptr);
        EXPECT_EQ(sent->SeuID, QStringLiteral("7")) << c.message;
        // JsonMessage keeps the raw text even when it is not valid JSON.
        EXPECT_EQ(sent->JsonMessage, QString::fromUtf8(c.message)) << c.message;
        EXPECT_EQ(sent->ID, QString::fromUtf8(c.id)) << c.message;
        EXPECT_EQ(sent->Telefone, QString::fromUtf8(c.phone)) << c.message;
        EXPECT_EQ(sent->Ack, c.ack) << c.message;
    }
}

} // namespace
} // namespace tulipax
