/*
 * Tests parseResponse over the response model types. It checks case-insensitive filling of nested
 * objects and lists, and that values of the wrong JSON type keep their defaults and are logged. It
 * also checks that text that is not an object is rejected, that certain answers are
 * post-processed, and that ToJsonString round-trips. A last group builds a chat list larger than
 * 64 KiB from varied member orders and letter cases. It checks that each item maps as it would
 * alone and that members holding equal text still change independently.
 */
#include "engine/protocol/ResponseModel.h"

#include "RecordingLog.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Converts the UTF-8 literal to QString; the log defaults to null so most tests parse without
// logging.
template <class T> std::unique_ptr<T> parse(const char* json, ProtocolLog* log = nullptr) {
    return parseResponse<T>(QString::fromUtf8(json), log);
}

// Keys mix case ("ID", "PUSHNAME", "unreadcount") and must still match. Unknown members such as
// "extra" are skipped without affecting their neighbours.
TEST(ResponseModelTest, ChatListFillsNestedObjectsByNameIgnoringCase) {
    const auto chats = parse<TChatList>(R"({"result":[
        {"ID":"5511987654321@c.us","kind":"chat","unreadcount":2,"archive":true,
         "contact":{"id":"5511987654321@c.us","PUSHNAME":"Ana","labels":["a","b"]},
         "lastReceivedKey":{"_serialized":"false_55@c.us_1","fromMe":false},
         "messages":[{"id":"m1","body":"Olá","t":1700000000,"sender":{"pushname":"Ana"},
                      "scanLengths":[1,2.5],"extra":{"ignored":true}},
                     {"id":"m2","caption":"legenda"}]},
        {"id":"120363@g.us","kind":"GROUP","groupMetadata":{"participants":[{"id":"x","isAdmin":true}]}},
        {"id":"status@broadcast","kind":"broadcast"}]})");
    ASSERT_EQ(chats->Result.size(), 3u);
    const TChatClass& chat = *chats->Result[0];
    EXPECT_EQ(chat.Id, QStringLiteral("5511987654321@c.us"));
    EXPECT_EQ(chat.UnreadCount, 2.0);
    EXPECT_TRUE(chat.Archive);
    // Kind "chat" maps to TypContact, "GROUP" to TypGroup despite its case, and "broadcast" to
    // TypList, as the three results check.
    EXPECT_EQ(chat.KindTypeNumber, TTypeNumber::TypContact);
    ASSERT_TRUE(chat.Contact);
    EXPECT_EQ(chat.Contact->pushname, QStringLiteral("Ana"));
    EXPECT_EQ(chat.Contact->Labels, (QStringList{"a", "b"}));
    ASSERT_TRUE(chat.LastReceivedKey);
    EXPECT_EQ(chat.LastReceivedKey->_serialized, QStringLiteral("false_55@c.us_1"));
    ASSERT_EQ(chat.Messages.size(), 2u);
    EXPECT_EQ(chat.Messages[0]->Body, QStringLiteral("Olá"));
    EXPECT_EQ(chat.Messages[0]->T, 1700000000.0);
    EXPECT_EQ(chat.Messages[0]->scanLengths, (QList<double>{1, 2.5}));
    ASSERT_TRUE(chat.Messages[0]->Sender);
    EXPECT_EQ(chat.Messages[0]->Sender->Pushname, QStringLiteral("Ana"));
    EXPECT_EQ(chat.Messages[1]->Caption, QStringLiteral("legenda"));
    EXPECT_EQ(chats->Result[1]->KindTypeNumber, TTypeNumber::TypGroup);
    ASSERT_TRUE(chats->Result[1]->GroupMetadata);
    ASSERT_EQ(chats->Result[1]->GroupMetadata->Participants.size(), 1u);
    EXPECT_TRUE(chats->Result[1]->GroupMetadata->Participants[0]->IsAdmin);
    EXPECT_EQ(chats->Result[2]->KindTypeNumber, TTypeNumber::TypList);
}

TEST(ResponseModelTest, ValuesThatDoNotFitKeepTheirDefaultsAndAreLogged) {
    RecordingLog log;
    const auto message = parse<TMessagesClass>(
        R"({"id":"m1","ack":"two","isNewMsg":"yes","body":"","labels":[],"sender":5,
            "from":123,"type":true,"buttons":[1,2],"size":null})",
        &log);
    EXPECT_EQ(message->Id, QStringLiteral("m1"));
    // "two" is not a number, so Ack stays 0 and "ack" appears in the error text. An empty body is
    // valid and must not be listed.
    EXPECT_EQ(message->Ack, 0.0);
    EXPECT_FALSE(message->IsNewMsg);
    EXPECT_TRUE(message->Body.isEmpty());
    EXPECT_FALSE(message->Sender);
    EXPECT_TRUE(message->Buttons.empty());
    // Numbers and flags where a text is declared are kept as their text.
    EXPECT_EQ(message->From, QStringLiteral("123"));
    EXPECT_EQ(message->Type, QStringLiteral("true"));
    // The caption is "ERROR " plus the class name and a newline. The text of that entry names each
    // member whose value did not fit.
    ASSERT_TRUE(log.captions().contains(QStringLiteral("ERROR TMessagesClass\n")));
    const QString errors = log.entries[log.captions().indexOf("ERROR TMessagesClass\n")].second;
    for (const char* member : {"ack", "isNewMsg", "sender", "buttons"})
        EXPECT_TRUE(errors.contains(QLatin1String{member})) << member;
    EXPECT_FALSE(errors.contains(QLatin1String{"body"}));
}

TEST(ResponseModelTest, TextThatIsNotAnObjectLeavesDefaults) {
    // Covers empty, non-JSON, array, string and truncated texts, plus one holding a byte that is
    // invalid UTF-8. Each goes through the std::string_view overload.
    for (const char* text : {"", "not json", "[1,2]", "\"text\"", "{\"result\":", "{\"a\":\xff}"}) {
        RecordingLog log;
        const auto chats = parseResponse<TChatList>(std::string_view{text}, &log);
        EXPECT_TRUE(chats->Result.empty()) << text;
        EXPECT_EQ(chats->TypeHeader, TTypeHeader::Th_None);
    }
}

// JsonString returns the input text unchanged. Name sets TypeHeader, and exactly one log entry is
// written, captioned with the class name and holding the object indented by two spaces.
TEST(ResponseModelTest, ParsedObjectKeepsItsTextNameAndHeaderAndLogsPrettyJson) {
    RecordingLog log;
    const char* json = R"({"name":"getBatteryLevel","result":"87"})";
    const auto battery = parse<TResponseBattery>(json, &log);
    EXPECT_EQ(battery->JsonString(), QString::fromUtf8(json));
    EXPECT_EQ(battery->Name, QStringLiteral("getBatteryLevel"));
    EXPECT_EQ(battery->TypeHeader, TTypeHeader::Th_GetBatteryLevel);
    EXPECT_EQ(battery->Result, QStringLiteral("87"));
    ASSERT_EQ(log.entries.size(), 1);
    EXPECT_EQ(log.entries[0].first, QStringLiteral("TResponseBattery"));
    EXPECT_EQ(log.entries[0].second,
              QStringLiteral("{\n  \"name\": \"getBatteryLevel\",\n  \"result\": \"87\"\n}"));
}

// Some answers reshape their fields after parsing. The own-number answer keeps only the part
// before "@". The thumbnail's base64 loses its data URI prefix while JsonString keeps the whole
// result object. The sent message reads id, number and ack out of its jsonMessage text and leaves
// MessageClass null.
TEST(ResponseModelTest, AnswerSpecificCuts) {
    EXPECT_EQ(parse<TResponseMyNumber>(R"({"result":"5511987654321@c.us"})")->Result,
              QStringLiteral("5511987654321"));

    const auto thumb = parse<TResponseGetProfilePicThumb>(
        R"({"result":{"ID":"55@c.us","base64":"data:image/png;base64,iVBORw0"}})");
    EXPECT_EQ(thumb->ID, QStringLiteral("55@c.us"));
    EXPECT_EQ(thumb->Base64, QStringLiteral("iVBORw0"));
    EXPECT_EQ(thumb->JsonString(),
              QStringLiteral(R"({"ID":"55@c.us","base64":"data:image/png;base64,iVBORw0"})"));

    const auto sent = parse<TResponsesendTextMessage>(
        R"({"result":{"seuID":"abc-1","jsonMessage":"{\"id\":\"true_5511987654321@c.us_3EB0\",\"ack\":1}"}})");
    EXPECT_EQ(sent->SeuID, QStringLiteral("abc-1"));
    EXPECT_EQ(sent->ID, QStringLiteral("true_5511987654321@c.us_3EB0"));
    EXPECT_EQ(sent->Telefone, QStringLiteral("5511987654321"));
    EXPECT_EQ(sent->Ack, 1.0);
    EXPECT_FALSE(sent->MessageClass);
    EXPECT_EQ(
        sent->JsonString(),
        QStringLiteral(
            R"({"seuID":"abc-1","jsonMessage":"{\"id\":\"true_5511987654321@c.us_3EB0\",\"ack\":1}"})"));

    // The page may also send the message as an object; an id without "@" gives no number.
    const auto noAt = parse<TResponsesendTextMessage>(
        R"({"result":{"seuID":"x","jsonMessage":{"id":"true_5511987654321_3EB0"}}})");
    EXPECT_EQ(noAt->ID, QStringLiteral("true_5511987654321_3EB0"));
    EXPECT_TRUE(noAt->Telefone.isEmpty());
}

TEST(ResponseModelTest, GroupAndAdminListsAreBuiltFromTheRawText) {
    EXPECT_EQ(
        parse<TRetornoAllGroups>(R"({"result":["1203@g.us","45\"67@g.us","89@g.us"]})")->Numbers,
        (QStringList{"1203@g.us", "45\\67@g.us", "89@g.us"}));
    EXPECT_TRUE(parse<TRetornoAllGroups>(R"({"result":[]})")->Numbers.isEmpty());
    // The admin answer's nested array is flattened into its inner numbers.
    EXPECT_EQ(parse<TRetornoAllGroupAdmins>(R"({"result":[["1@c.us","2@c.us"]]})")->Numbers,
              (QStringList{"1@c.us", "2@c.us"}));
}

// The call sits under result.result, either as an array of calls or as a string holding one call
// object; both forms must give the same fields.
TEST(ResponseModelTest, IncomingCallIsUnwrappedTwice) {
    const char* forms[] = {
        R"({"name":"IncomingiCall","result":{"result":[{"id":"c1","isVideo":true,"offerTime":1700000000,"peerJid":"55@c.us"}]}})",
        R"({"name":"IncomingiCall","result":{"result":"{\"id\":\"c1\",\"isVideo\":true,\"offerTime\":1700000000,\"peerJid\":\"55@c.us\"}"}})",
    };
    for (const char* form : forms) {
        const auto call = parse<TIncomingiCall>(form);
        EXPECT_EQ(call->Id, QStringLiteral("c1")) << form;
        EXPECT_TRUE(call->IsVideo);
        EXPECT_EQ(call->OfferTime, 1700000000);
        EXPECT_EQ(call->PeerJid, QStringLiteral("55@c.us"));
    }
}

// The chatstates array fills both Result and Chatstates, each with the same two entries.
TEST(ResponseModelTest, PresenceListIsItsChatStates) {
    const auto presence =
        parse<TPresenceClass>(R"({"id":"55@c.us","chatstates":[{"teste":"a"},{"teste":"b"}]})");
    ASSERT_EQ(presence->Result.size(), 2u);
    EXPECT_EQ(presence->Result[1]->Teste, QStringLiteral("b"));
    EXPECT_EQ(presence->Chatstates.size(), 2u);
}

// ToJsonString must escape the quotes and newline in pushname and write the nested phone and
// status objects, or the second parse would not restore them.
TEST(ResponseModelTest, ToJsonStringRoundTrips) {
    const auto me = parse<TGetMeClass>(
        R"({"battery":80,"pushname":"Loja \"Boa\"\n","plugged":true,"phone":{"wa_version":"2.3"},
            "status":{"id":"55@c.us","status":"Oi"}})");
    const auto again = parseResponse<TGetMeClass>(me->ToJsonString(), nullptr);
    EXPECT_EQ(again->battery, 80);
    EXPECT_EQ(again->pushname, QStringLiteral("Loja \"Boa\"\n"));
    EXPECT_TRUE(again->plugged);
    ASSERT_TRUE(again->phone && again->status);
    EXPECT_EQ(again->phone->wa_version, QStringLiteral("2.3"));
    EXPECT_EQ(again->status->Status, QStringLiteral("Oi"));
}

} // namespace
} // namespace tulipax

namespace tulipax {
namespace {

// A string result is unwrapped to its contents, and an object result is written back compactly
// ({"a": [1, "b"]} becomes {"a":[1,"b"]}). In both cases the name still sets TypeHeader.
TEST(ResponseModelTest, EnvelopeKeepsThePayloadAsText) {
    RecordingLog log;
    const auto text = parse<TResponseConsoleMessage>(
        R"({"name":"getAllChats","result":"{\"result\":[]}"})", &log);
    EXPECT_EQ(text->Result, QStringLiteral(R"({"result":[]})"));
    EXPECT_EQ(text->TypeHeader, TTypeHeader::Th_GetAllChats);
    const auto object =
        parse<TResponseConsoleMessage>(R"({"name":"getQrCode","result":{"a": [1, "b"]}})", &log);
    EXPECT_EQ(object->Result, QStringLiteral(R"({"a":[1,"b"]})"));
    EXPECT_EQ(object->TypeHeader, TTypeHeader::Th_GetQrCodeForm);
    EXPECT_TRUE(log.entries.isEmpty()) << "the envelope itself is not logged";
}

// One chat of a large list; `shape` varies the order and the letter case of the members,
// as answers of different page versions do.
std::string chatJson(int index, int shape) {
    // index % 7 yields seven numbers, so chats seven apart hold the same number text, which is why
    // chats 7 and 14 are compared at the end.
    const std::string number = "55119" + std::to_string(80000000 + index % 7) + "@c.us";
    // Shape 1 upper-cases the id member name in the chat and in both messages.
    const std::string id = shape == 1 ? R"("ID":")" : R"("id":")";
    const std::string message =
        "{" + id + "m" + std::to_string(index) + R"(","body":"Olá )" + std::to_string(index) +
        R"(","from":")" + number + R"(","sender":{"id":")" + number +
        R"(","pushname":"Cliente"},"ack":)" + std::to_string(index % 3) + "}";
    const std::string members[] = {
        id + number + R"(")",
        R"("kind":")" + std::string{index % 2 ? "chat" : "group"} + R"(")",
        R"("msgs":"x)" + std::to_string(index) + R"(")",
        R"("contact":{"id":")" + number + R"(","pushname":"Cliente )" + std::to_string(index % 5) +
            R"("})",
        R"("messages":[)" + message + "," + message + "]",
    };
    // Names of one length trade places too ("kind" and "msgs").
    static constexpr int orders[][5] = {
        {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {0, 2, 1, 3, 4}, {4, 3, 2, 1, 0}};
    std::string chat = "{";
    for (int i = 0; i < 5; ++i) {
        chat += i ? "," : "";
        chat += members[orders[shape][i]];
    }
    return chat + "}";
}

TEST(ResponseModelTest, ALargeListMapsEachItemAsItWouldAlone) {
    // Large enough for the mapping's shortcuts: texts shared between members, names matched
    // in the order met. Each chat must read exactly as the same chat parsed on its own.
    const auto list = [](int first, int count) {
        std::string json = R"({"result":[)";
        for (int i = first; i < first + count; ++i)
            json += (i > first ? "," : "") + chatJson(i, i % 4);
        return json + "]}";
    };
    const std::string large = list(0, 300);
    // Fails early if the generated answer is not above 64 KiB, the size the comment above depends
    // on.
    ASSERT_GT(large.size(), 64u * 1024);
    const auto chats = parseResponse<TChatList>(std::string_view{large}, nullptr);
    // Another large answer in between: the first keeps its texts.
    const auto other = parseResponse<TChatList>(std::string_view{list(1000, 300)}, nullptr);
    ASSERT_EQ(chats->Result.size(), 300u);
    // list(i, 1) builds chat i with the same shape i % 4 it has in the large list, so the
    // serialised forms must match exactly.
    for (int i = 0; i < 300; ++i) {
        const auto alone = parseResponse<TChatList>(std::string_view{list(i, 1)}, nullptr);
        ASSERT_EQ(alone->Result.size(), 1u);
        EXPECT_EQ(chats->Result[i]->ToJsonString(), alone->Result[0]->ToJsonString()) << i;
        ASSERT_EQ(chats->Result[i]->Messages.size(), 2u);
        // Both messages of a chat carry the same id text, so the second one must still read "m"
        // plus the index.
        EXPECT_EQ(chats->Result[i]->Messages[1]->Id, QStringLiteral("m%1").arg(i));
    }
    // Members that share a text still change alone.
    TChatClass& chat = *chats->Result[7];
    // In chat 7 the chat id, contact id and both message senders hold one number text; appending
    // to Id must leave the others and chat 14 unchanged.
    const QString number = chat.Contact->Id;
    chat.Id.append(u'x');
    EXPECT_EQ(chat.Contact->Id, number);
    EXPECT_EQ(chat.Messages[0]->From, number);
    EXPECT_EQ(chats->Result[14]->Id, number) << "the same number in another chat";
    // The other list is checked last so that it stays alive through every comparison above.
    EXPECT_EQ(other->Result.size(), 300u);
}

} // namespace
} // namespace tulipax
