/*
 * Tests the free functions that decide which chat and contact ids are listed, turn parsed engine
 * answers into number and name rows, and read a group id and its member list out of engine text.
 * listsChat looks only at how many digits an id holds. listsContact also requires a personal id
 * and a name with some non-space content. chatRows and contactRows apply those checks in the
 * answer's order and stop at a limit. groupIdOf and groupMembers parse plain text, and bad input
 * gives a fallback value instead of an error.
 */
#include "contacts/ContactListing.h"

#include "engine/protocol/ResponseModel.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// The cut falls between 14 and 15 digits, and only digits are counted. The dash in the "@g.us" id
// is ignored, so its 14 digits pass, and the suffix plays no part here. "status@broadcast" has no
// digit at all and is still listed.
TEST(ContactListingTest, ChatsWithFifteenDigitsOrMoreAreLeftOut) {
    const struct {
        const char* id;
        bool listed;
    } cases[] = {
        {"551188881111@c.us", true},        // 12 digits
        {"5511988881111@c.us", true},       // 13 digits
        {"12345678901234@c.us", true},      // 14 digits
        {"123456789012345@c.us", false},    // 15 digits
        {"120363000000000001@g.us", false}, // a group code
        {"5511-1600000000@g.us", true},     // 14 digits, dash not counted
        {"status@broadcast", true},         // no digit: listed with an empty number
    };
    for (const auto& c : cases)
        EXPECT_EQ(listsChat(QString::fromUtf8(c.id)), c.listed) << c.id;
}

// listsContact is stricter than listsChat. The suffix must be exactly "@c.us" in lower case, so
// groups of any length, broadcast lists, "@lid" ids and "@C.US" are all refused. A name that is
// empty or only spaces is refused, while " Bia" with a leading space is kept. The 15-digit limit
// is the same as for chats.
TEST(ContactListingTest, ContactsArePersonalIdsOfFewerThanFifteenDigitsWithAName) {
    const struct {
        const char* id;
        const char* name;
        bool listed;
    } cases[] = {
        {"551188881111@c.us", "Ana", true},             // a landline, 12 digits
        {"5511988881111@c.us", "Ana", true},            // a mobile, 13 digits (18 characters)
        {"12345678901234@c.us", "Ana", true},           // 14 digits
        {"123456789012345@c.us", "Ana", false},         // 15 digits
        {"120363000000000001@g.us", "Clientes", false}, // a group
        {"5511999990000-1600000000@g.us", "Antigo", false},
        {"1234@g.us", "Grupo curto", false},   // a group, whatever its length
        {"status@broadcast", "Status", false}, // a broadcast list
        {"5511988881111@broadcast", "Lista", false},
        {"123456789012@lid", "Ana", false}, // another id kind
        {"5511988881111@C.US", "Ana", false},
        {"5511988881111@c.us", "", false},
        {"5511988881111@c.us", "   ", false},
        {"1@c.us", " Bia", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(listsContact(QString::fromUtf8(c.id), QString::fromUtf8(c.name)), c.listed)
            << c.id << " '" << c.name << "'";
}

TEST(ContactListingTest, RowsKeepTheAnswersOrderAndStopAtTheLimit) {
    // Of these five chats, the group is dropped, the broadcast id has neither digits nor a name,
    // and the third chat has an empty contact name but a formatted title.
    const auto chats = parseResponse<TChatList>(QStringLiteral(R"({"result":[
        {"id":"551188881111@c.us","contact":{"id":"551188881111@c.us","name":"Ana Souza"},
         "formattedTitle":"Ana"},
        {"id":"120363000000000001@g.us","contact":{"name":"Clientes VIP"}},
        {"id":"553166663333@c.us","contact":{"name":""},"formattedTitle":"+55 31 6666-3333"},
        {"id":"status@broadcast"},
        {"id":"554155554444@c.us","contact":{"name":"Diego"}}]})"),
                                                nullptr);
    // Tracing the answer gives four rows in answer order. The first chat's contact name "Ana
    // Souza" wins over its title "Ana". The third falls back to its formatted title. The broadcast
    // id stays as an empty pair, and the group leaves no row.
    EXPECT_EQ(chatRows(*chats, 100), (QList<ListingRow>{{"551188881111", "Ana Souza"},
                                                        {"553166663333", "+55 31 6666-3333"},
                                                        {"", ""},
                                                        {"554155554444", "Diego"}}));
    // A limit of 2 keeps only two of the four rows.
    EXPECT_EQ(chatRows(*chats, 2).size(), 2);

    const auto contacts = parseResponse<TRetornoAllContacts>(QStringLiteral(R"({"result":[
        {"id":"5511988881111@c.us","name":"Longo"},
        {"id":"551188881111@c.us","name":" Ana "},
        {"id":"552177772222@c.us","name":"","pushname":"Bruno"},
        {"id":"553166663333@c.us","name":"Carla"}]})"),
                                                             nullptr);
    // The 13-digit "Longo" passes and " Ana " keeps its spaces. The contact whose name is empty is
    // dropped even though it has a pushname, so pushname is never used as the name.
    EXPECT_EQ(contactRows(*contacts, 100), (QList<ListingRow>{{"5511988881111", "Longo"},
                                                              {"551188881111", " Ana "},
                                                              {"553166663333", "Carla"}}));
    // The limit applies after the answer's order, so a limit of 1 keeps only the first contact.
    EXPECT_EQ(contactRows(*contacts, 1), (QList<ListingRow>{{"5511988881111", "Longo"}}));
}

TEST(ContactListingTest, GroupIdIsTheLineUpToItsFirstAt) {
    const struct {
        const char* line;
        const char* id;
    } cases[] = {
        {"120363000000000001@g.us Clientes VIP", "120363000000000001@g.us"},
        {"5511999990000-1600000000@g.us", "5511999990000-1600000000@g.us"},
        {"abc@def@ghi", "abc@g.us"},
        {"sem arroba", "g.us"},
        {"", "g.us"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(groupIdOf(QString::fromUtf8(c.line)), QString::fromUtf8(c.id)) << c.line;
}

// The text must be a JSON array of strings. "[]", text that is not JSON and a null QString each
// give an empty list rather than an error.
TEST(ContactListingTest, MembersComeFromTheJsonArrayText) {
    EXPECT_EQ(groupMembers(QStringLiteral(R"(["5511988881111@c.us","5521977772222@c.us"])")),
              (QStringList{"5511988881111@c.us", "5521977772222@c.us"}));
    EXPECT_EQ(groupMembers(QStringLiteral("[]")), QStringList{});
    EXPECT_EQ(groupMembers(QStringLiteral("não é uma lista")), QStringList{});
    EXPECT_EQ(groupMembers(QString{}), QStringList{});
}

} // namespace
} // namespace tulipax
