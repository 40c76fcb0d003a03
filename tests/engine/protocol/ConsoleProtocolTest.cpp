/*
 * Checks ConsoleProtocol by feeding it single JSON lines of the form name plus result and
 * recording every callback it makes on the engine and host side. RecordingEngine implements both
 * callback interfaces and stamps each answer with the protocol's lastHeader at the moment of the
 * call. It can also run an inspect hook on the answer object while that call is still running. The
 * fixture points the engine back at the protocol before any line is processed. The tests cover
 * name-to-callback mapping, QR hiding, kept answers, malformed input and ordering.
 */
#include "engine/protocol/ConsoleProtocol.h"

#include "RecordingLog.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using H = TTypeHeader;

// Records what reaches the engine and the host, each answer with the call that took it and
// the header the protocol had recorded by then; checks on the answer run during the call,
// while it is still valid.
class RecordingEngine final : public EngineNotifications, public HostActions {
public:
    // One record per callback: value holds string results, className holds the class of object
    // results, and event names the callback that fired.
    struct Notice {
        TTypeHeader header;
        QString value;
        QString className;
        QString event;
    };

    // Notify does not read lastHeader; its header comes straight from the protocol, which lets
    // tests tell notify records from answer records by the empty className.
    void notify(TTypeHeader header) override { notices.append({header, {}, {}, "notify"}); }
    // Errors go to events rather than notices, so a test that expects no events also proves no
    // error was reported.
    void error(const QString& text, const QString& extra) override {
        events.append("error " + text + " | " + extra);
    }
    void batteryLevel(const QString& v) override { value("batteryLevel", v); }
    void myNumber(const QString& v) override { value("myNumber", v); }
    void isDelivered(const QString& v) override { value("isDelivered", v); }
    void checkIsBeta(const QString& v) override { value("checkIsBeta", v); }
    void groupInviteLink(const QString& invite) override { events.append("invite " + invite); }
    // Only the count is kept, so two contact ids record "allContacts 2".
    void allContacts(TRetornoAllContacts& contacts) override {
        events.append(QStringLiteral("allContacts %1").arg(contacts.Result.size()));
    }
    // All object answers funnel through answer(), which is where the header and class name are
    // captured.
    void chatList(TChatList& a) override { answer("chatList", a); }
    void unreadMessages(TChatList& a) override { answer("unreadMessages", a); }
    void messages(TChatList& a) override { answer("messages", a); }
    void messageById(TMessagesList& a) override { answer("messageById", a); }
    void incomingCall(TIncomingiCall& a) override { answer("incomingCall", a); }
    void sentTextMessage(TMessagesClass& a) override { answer("sentTextMessage", a); }
    void sentFileMessage(TMessagesClass& a) override { answer("sentFileMessage", a); }
    void sentListMessage(TMessagesClass& a) override { answer("sentListMessage", a); }
    void sentTextMessageEx(TResponsesendTextMessage& a) override { answer("sentTextMessageEx", a); }
    void sentFileMessageEx(TResponsesendTextMessage& a) override { answer("sentFileMessageEx", a); }
    void sentListMessageEx(TResponsesendTextMessage& a) override { answer("sentListMessageEx", a); }
    void allGroups(TRetornoAllGroups& a) override { answer("allGroups", a); }
    void allGroupAdmins(TRetornoAllGroupAdmins& a) override { answer("allGroupAdmins", a); }
    void allGroupContacts(TClassAllGroupContacts& a) override { answer("allGroupContacts", a); }
    void checkIsValidNumber(TResponseCheckIsValidNumber& a) override {
        answer("checkIsValidNumber", a);
    }
    void newCheckIsValidNumber(TReturnCheckNumber& a) override {
        answer("newCheckIsValidNumber", a);
    }
    void numberExists(TReturnCheckNumberExists& a) override { answer("numberExists", a); }
    void lastSeen(TReturngetLastSeen& a) override { answer("lastSeen", a); }
    void profilePicThumb(TResponseGetProfilePicThumb& a) override { answer("profilePicThumb", a); }
    void statusMessage(TResponseStatusMessage& a) override { answer("statusMessage", a); }
    void checkIsConnected(TResponseCheckIsConnected& a) override { answer("checkIsConnected", a); }
    void me(TGetMeClass& a) override { answer("me", a); }
    void productCatalog(TProductsList& a) override { answer("productCatalog", a); }
    void crashMonitor(TWppCrashClass& a) override { answer("crashMonitor", a); }

    // Records the header's name followed by the envelope exactly as given; one test shows the
    // envelope is the whole raw input line.
    void qrCode(TTypeHeader header, const QString& envelope) override {
        events.append(typeHeaderName(header) + " " + envelope);
    }
    // Only counted, so tests compare how many hides happened after each step.
    void hideQrCode() override { ++hides; }
    void connectionLost() override { events.append(QStringLiteral("connectionLost")); }

    // Not owned; answer and value read lastHeader through it, so the fixture must set it before
    // any line is processed.
    const ConsoleProtocol* protocol{};
    QList<Notice> notices;
    QStringList events;
    int hides{};
    // Runs inside answer, during the callback, so it sees the result object as the protocol filled
    // it.
    std::function<void(TClassPadrao&)> inspect;

private:
    // Class name comes from the object's own className(), read as Latin-1, which lets the table
    // test check the concrete type each line produced.
    void answer(const char* event, TClassPadrao& result) {
        notices.append(
            {protocol->lastHeader(), {}, QString::fromLatin1(result.className()), event});
        if (inspect)
            inspect(result);
    }
    // String results leave className empty and store the text, e.g. "87" for a battery level.
    void value(const char* event, const QString& v) {
        notices.append({protocol->lastHeader(), v, {}, event});
    }
};

class ConsoleProtocolTest : public ::testing::Test {
protected:
    // Must run before any process call, since every answer and value callback dereferences
    // engine.protocol.
    ConsoleProtocolTest() { engine.protocol = &protocol; }
    // Other tests call the std::string_view or QString overloads directly instead of going through
    // this helper.
    void process(const char* line) { protocol.process(QString::fromUtf8(line)); }

    // Members are built in declaration order, so engine, marks and log all exist before protocol
    // receives them; the engine is passed twice because it implements both interfaces.
    RecordingEngine engine;
    QueryMarks marks;
    RecordingLog log;
    ConsoleProtocol protocol{engine, marks, &log, &engine};
};

TEST_F(ConsoleProtocolTest, EachMessageReachesItsEventAsItsClass) {
    const struct {
        const char* line;
        TTypeHeader header;
        const char* className;
        const char* value;
        const char* event;
    } cases[] = {
        {R"({"name":"getUnreadMessages","result":"{\"result\":[{\"id\":\"1@c.us\"}]}"})",
         H::Th_GetUnreadMessages, "TChatList", "", "unreadMessages"},
        {R"({"name":"getMessages","result":"{\"result\":[{\"id\":\"1@c.us\"}]}"})",
         H::Th_getMessages, "TChatList", "", "messages"},
        {R"({"name":"getAllGroupContacts","result":"{\"result\":[\"1@c.us\"]}"})",
         H::Th_GetAllGroupContacts, "TClassAllGroupContacts", "", "allGroupContacts"},
        {R"({"name":"getBatteryLevel","result":"{\"result\":\"87\"}"})", H::Th_GetBatteryLevel, "",
         "87", "batteryLevel"},
        {R"({"name":"getBatteryLevel","result":"{\"result\":\"carregando\"}"})",
         H::Th_GetBatteryLevel, "", "carregando", "batteryLevel"},
        {R"({"name":"getMyNumber","result":"{\"result\":\"5511987654321@c.us\"}"})",
         H::Th_GetMyNumber, "", "5511987654321", "myNumber"},
        {R"({"name":"getIsDelivered","result":"{\"result\":\"5511\"}"})", H::Th_getIsDelivered, "",
         "5511", "isDelivered"},
        {R"({"name":"GetCheckIsBeta","result":"{\"result\":\"true\"}"})", H::Th_GetCheckIsBeta, "",
         "true", "checkIsBeta"},
        {R"({"name":"GetCheckIsValidNumber","result":"{\"result\":true,\"number\":\"55\"}"})",
         H::Th_GetCheckIsValidNumber, "TResponseCheckIsValidNumber", "", "checkIsValidNumber"},
        {R"({"name":"GetCheckIsConnected","result":"{\"result\":true}"})",
         H::Th_GetCheckIsConnected, "TResponseCheckIsConnected", "", "checkIsConnected"},
        {R"({"name":"getAllGroups","result":"{\"result\":[\"1@g.us\"]}"})", H::Th_getAllGroups,
         "TRetornoAllGroups", "", "allGroups"},
        {R"({"name":"getAllGroupAdmins","result":"{\"result\":[\"1@c.us\"]}"})",
         H::Th_getAllGroupAdmins, "TRetornoAllGroupAdmins", "", "allGroupAdmins"},
        {R"({"name":"GetStatusMessage","result":"{\"result\":{\"id\":\"55\",\"status\":\"Oi\"}}"})",
         H::Th_GetStatusMessage, "TResponseStatusMessage", "", "statusMessage"},
        {R"({"name":"getMe","result":"{\"result\":{\"pushname\":\"Loja\"}}"})", H::Th_GetMe,
         "TGetMeClass", "", "me"},
        {R"({"name":"NewCheckIsValidNumber","result":"{\"result\":{\"id\":\"55\",\"valid\":true}}"})",
         H::Th_NewCheckIsValidNumber, "TReturnCheckNumber", "", "newCheckIsValidNumber"},
        {R"({"name":"CheckNumberExists","result":"{\"result\":{\"id\":\"55\",\"valid\":true}}"})",
         H::Th_CheckNumberExists, "TReturnCheckNumberExists", "", "numberExists"},
        {R"({"name":"getLastSeen","result":"{\"id\":\"55\",\"result\":1700000000}"})",
         H::Th_getLastSeen, "TReturngetLastSeen", "", "lastSeen"},
        {R"({"name":"SendTextMessage","result":"{\"id\":\"m1\"}"})", H::Th_SendTextMessage,
         "TMessagesClass", "", "sentTextMessage"},
        {R"({"name":"SendFileMessage","result":"{\"id\":\"m1\"}"})", H::Th_SendFileMessage,
         "TMessagesClass", "", "sentFileMessage"},
        {R"({"name":"SendListMessage","result":"{\"id\":\"m1\"}"})", H::Th_SendListMessage,
         "TMessagesClass", "", "sentListMessage"},
        {R"({"name":"SendTextMessageEx","result":"{\"result\":{\"seuID\":\"1\"}}"})",
         H::Th_SendTextMessageEx, "TResponsesendTextMessage", "", "sentTextMessageEx"},
        {R"({"name":"SendFileMessageEx","result":"{\"result\":{\"seuID\":\"1\"}}"})",
         H::Th_SendFileMessageEx, "TResponsesendTextMessage", "", "sentFileMessageEx"},
        {R"({"name":"SendListMessageEx","result":"{\"result\":{\"seuID\":\"1\"}}"})",
         H::Th_SendListMessageEx, "TResponsesendTextMessage", "", "sentListMessageEx"},
        {R"({"name":"IncomingiCall","result":{"result":[{"id":"c1"}]}})", H::Th_IncomingiCall,
         "TIncomingiCall", "", "incomingCall"},
        {R"({"name":"GetProfilePicThumb","result":"{\"result\":{\"ID\":\"1\"}}"})",
         H::Th_GetProfilePicThumb, "TResponseGetProfilePicThumb", "", "profilePicThumb"},
    };
    for (const auto& c : cases) {
        // Cleared per case so the size check below concerns only this line.
        engine.notices.clear();
        process(c.line);
        // ASSERT ends the test here, so notices[0] is never read from an empty list.
        ASSERT_EQ(engine.notices.size(), 1) << c.line;
        EXPECT_EQ(engine.notices[0].header, c.header) << c.line;
        EXPECT_EQ(engine.notices[0].className, QString::fromLatin1(c.className)) << c.line;
        EXPECT_EQ(engine.notices[0].value, QString::fromLatin1(c.value)) << c.line;
        EXPECT_EQ(engine.notices[0].event, QString::fromLatin1(c.event)) << c.line;
        // The header stays recorded after the call returns, not only during it.
        EXPECT_EQ(protocol.lastHeader(), c.header);
    }
    EXPECT_EQ(engine.hides, 0); // no code was shown
    // No line in the table should raise an error, invite, QR or connection event.
    EXPECT_TRUE(engine.events.isEmpty()) << engine.events.join('\n').toStdString();
}

// Hiding happens on the first answer after a QR code appears, and again on the first answer after
// the host reports the window shown, never on later answers.
TEST_F(ConsoleProtocolTest, TheFirstAnswerAfterACodeHidesItOnce) {
    const char* qr = R"({"name":"getQrCodeWEB","result":{"result":{"base64Image":"data:x"}}})";
    const char* answer = R"({"name":"getBatteryLevel","result":"{\"result\":\"87\"}"})";
    // A marker compared by pointer below; it is never processed as a line.
    const char* shown = "host shows the window";
    // Trace: an answer before any code leaves 0, and two codes followed by an answer give 1.
    // Further answers stay at 1, after the host shows the window the next answer makes 2, and a
    // new code followed by an answer makes 3.
    const struct {
        const char* step;
        int hides;
    } steps[] = {
        {answer, 0}, {qr, 0},     {qr, 0},     {answer, 1}, {answer, 1}, {answer, 1},
        {shown, 1},  {answer, 2}, {answer, 2}, {qr, 2},     {answer, 3}, {answer, 3},
    };
    int index = 0;
    for (const auto& s : steps) {
        // Pointer comparison is enough because the marker entries hold this very pointer.
        if (s.step == shown)
            protocol.qrCodeShown();
        else
            process(s.step);
        EXPECT_EQ(engine.hides, s.hides) << "step " << index;
        ++index;
    }
}

TEST_F(ConsoleProtocolTest, ObjectsArriveFilledWhileTheEventRuns) {
    QString seen;
    engine.inspect = [&](TClassPadrao& result) {
        // The cast filters out any other answer type, leaving seen empty so the final check fails.
        if (auto* sent = dynamic_cast<TResponsesendTextMessage*>(&result))
            seen = sent->SeuID + " " + sent->Telefone;
    };
    process(
        R"({"name":"SendTextMessageEx","result":"{\"result\":{\"seuID\":\"pedido-7\",\"jsonMessage\":\"{\\\"id\\\":\\\"true_5511987654321@c.us_A\\\"}\"}}"})");
    EXPECT_EQ(seen, QStringLiteral("pedido-7 5511987654321"));
}

TEST_F(ConsoleProtocolTest, KeptAnswersLiveUntilTheNextOfTheirKind) {
    // Set beforehand so the test can see the protocol clear it once the chat list arrives.
    marks.gettingChats = true;
    // The upper-case name still maps to Th_GetAllChats.
    process(
        R"({"name":"GETALLCHATS","result":"{\"result\":[{\"id\":\"1@c.us\"},{\"id\":\"2@c.us\"}]}"})");
    // The protocol keeps this list after the callback returns; the checks below read it from the
    // protocol itself.
    ASSERT_TRUE(protocol.chatList());
    EXPECT_EQ(protocol.chatList()->Result.size(), 2u);
    EXPECT_FALSE(marks.gettingChats);
    ASSERT_EQ(engine.notices.size(), 1);
    EXPECT_EQ(engine.notices[0].header, H::Th_GetAllChats);
    EXPECT_EQ(engine.notices[0].event, QStringLiteral("chatList"));

    // Three other kept kinds arrive; each is stored separately and none replaces the chat list.
    process(R"({"name":"getMessageById","result":"{\"result\":[{\"id\":\"m1\"}]}"})");
    process(R"({"name":"ProductCatalog","result":"{\"result\":[{\"name\":\"Bolo\"}]}"})");
    process(
        R"({"name":"WPPCrashMonitor","result":"{\"result\":{\"authenticated\":true,\"mainLoaded\":false}}"})");
    ASSERT_TRUE(protocol.messagesList() && protocol.productList() && protocol.wppCrash());
    EXPECT_EQ(protocol.messagesList()->Result[0]->Id, QStringLiteral("m1"));
    EXPECT_EQ(protocol.productList()->Result[0]->Name, QStringLiteral("Bolo"));
    ASSERT_TRUE(protocol.wppCrash()->Result);
    EXPECT_TRUE(protocol.wppCrash()->Result->Authenticated);
    EXPECT_FALSE(protocol.wppCrash()->Result->MainLoaded);
    // Still the two chats from the first line, since no newer chat list has come in.
    EXPECT_EQ(protocol.chatList()->Result.size(), 2u);
}

TEST_F(ConsoleProtocolTest, DirectEventsAndHostActions) {
    marks.gettingContact = true;
    // Clears gettingContact and reaches allContacts, which records only the count and adds no
    // notice.
    process(
        R"({"name":"getAllContacts","result":"{\"result\":[{\"id\":\"1@c.us\"},{\"id\":\"2@c.us\"}]}"})");
    // The invite result is not JSON and is handed over as raw text.
    process(R"({"name":"GetGroupInviteLink","result":"https://chat.example/abc"})");
    // The two connection-change lines together yield one connectionLost event and one notify with
    // Th_ForceDisconnect.
    process(R"({"name":"OnChangeConnect","result":"{\"result\":true}"})");
    process(R"({"name":"OnChangeConnect","result":"{\"result\":false}"})");
    EXPECT_FALSE(marks.gettingContact);
    EXPECT_EQ(engine.events,
              (QStringList{"allContacts 2", "invite https://chat.example/abc", "connectionLost"}));
    ASSERT_EQ(engine.notices.size(), 1);
    EXPECT_EQ(engine.notices[0].header, H::Th_ForceDisconnect);
}

TEST_F(ConsoleProtocolTest, QrCodeMessagesGoToTheQrStepWithoutHidingIt) {
    // A QR line goes to qrCode with Th_GetQrCodeForm and the raw line, then notifies
    // Th_GetQrCodeWEB; it is not an answer, so nothing is hidden.
    const char* line = R"({"name":"getQrCode","result":{"result":{"base64Image":"data:x"}}})";
    process(line);
    EXPECT_EQ(engine.hides, 0);
    EXPECT_EQ(engine.events, QStringList{"Th_GetQrCodeForm " + QString::fromUtf8(line)});
    ASSERT_EQ(engine.notices.size(), 1);
    EXPECT_EQ(engine.notices[0].header, H::Th_GetQrCodeWEB);
    // An empty className marks this as a notify record rather than an answer.
    EXPECT_TRUE(engine.notices[0].className.isEmpty());
}

TEST_F(ConsoleProtocolTest, UnknownAndEmptyMessages) {
    // An empty or missing result is dropped with no event and no log entry.
    process(R"({"name":"novidade","result":""})");
    process(R"({"name":"novidade"})");
    EXPECT_TRUE(engine.events.isEmpty());
    EXPECT_TRUE(log.entries.isEmpty());

    // A non-empty result under an unknown name reports an error carrying the raw result and logs
    // under "Classe Desconhecida".
    process(R"({"name":"novidade","result":"{\"x\":1}"})");
    EXPECT_EQ(engine.events,
              QStringList{QStringLiteral("error Retorno JS.ABR não conhecido | {\"x\":1}")});
    EXPECT_EQ(log.captions(), QStringList{QStringLiteral("Classe Desconhecida")});

    log.entries.clear();
    // These two lines together leave a single "CONSOLE" log entry, no notice and no hide.
    process(R"({"name":"getAllChats","result":"{\"result\":[]}"})");
    process(R"({"result":[]})");
    EXPECT_EQ(log.captions(), QStringList{QStringLiteral("CONSOLE")});
    EXPECT_TRUE(engine.notices.isEmpty());
    EXPECT_EQ(engine.hides, 0);
}

TEST_F(ConsoleProtocolTest, ReservedHeadersAreOnlyLogged) {
    // Both names give no callback at all; each is logged once with the caption
    // "TClassPadraoString".
    process(R"({"name":"GetReserv3","result":"{\"result\":\"x\"}"})");
    process(R"({"name":"Connected","result":"{\"result\":\"x\"}"})");
    EXPECT_TRUE(engine.notices.isEmpty());
    EXPECT_TRUE(engine.events.isEmpty());
    EXPECT_EQ(log.captions(), (QStringList{"TClassPadraoString", "TClassPadraoString"}));
}

TEST_F(ConsoleProtocolTest, BadLinesNeitherCrashNorNotify) {
    // The nesting sits inside the result string, so it is the inner JSON parse that meets 5000
    // levels.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // A three-million-byte result that is not JSON at all.
    const std::string bigString =
        R"({"name":"getAllChats","result":")" + std::string(3'000'000, 'a') + R"("})";
    const std::string lines[] = {
        "not json",
        R"({"name":)",
        R"({"name":42,"result":"x"})",
        R"({"name":"getAllChats","result":17})",
        R"({"name":"getAllChats","result":"{\"result\":{\"id\":1}}"})",
        R"({"name":"getAllChats","result":"{\"result\":[1,\"a\",null]}"})",
        "{\"name\":\"getAllChats\",\"result\":\"" + deep + "\"}",
        "{\"name\":\"getAllChats\",\"result\":\"\xc3\x28\"}",
        bigString,
        R"({"name":"IncomingiCall","result":"nada"})",
        R"({"name":"SendTextMessageEx","result":"{}"})",
        R"({"name":"GetStatusMessage","result":"{"})",
        R"([{"name":"getAllChats"}])",
    };
    // Uses the std::string_view overload, so raw bytes such as the invalid UTF-8 pair reach the
    // protocol unconverted.
    for (const std::string& line : lines)
        protocol.process(std::string_view{line});
    // The well-formed envelopes still notify, with nothing filled in.
    for (const auto& notice : engine.notices)
        EXPECT_NE(notice.header, H::Th_None);
    // Several getAllChats lines were well-formed envelopes, so a chat list is kept, but none of
    // the malformed results filled any entry.
    ASSERT_TRUE(protocol.chatList());
    EXPECT_TRUE(protocol.chatList()->Result.empty());
}

TEST_F(ConsoleProtocolTest, EventsFollowTheOrderOfTheLines) {
    QStringList ids;
    engine.inspect = [&](TClassPadrao& result) {
        // The static cast holds because every line here is SendTextMessage, which the table test
        // shows arrives as TMessagesClass.
        ids.append(static_cast<TMessagesClass&>(result).Id);
    };
    QStringList expected;
    // Fifty lines with ids m0 to m49; the collected ids must come back in exactly that order.
    for (int i = 0; i < 50; ++i) {
        const QString line =
            QStringLiteral(R"({"name":"SendTextMessage","result":"{\"id\":\"m%1\"}"})").arg(i);
        protocol.process(line);
        expected.append(QStringLiteral("m%1").arg(i));
    }
    EXPECT_EQ(ids, expected);
}

} // namespace
} // namespace tulipax
