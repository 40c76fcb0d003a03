// The script library js.abr driving the simulator page, injected as the engine injects it.
#include "PageHarness.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tulipax::sim::testing {
namespace {

// How long the real browser may take to answer; only reached when something is broken, so it
// is generous for a machine under load.
constexpr int answerCapMs = 15000;
// Contact and group ids reused by the file-send and group tests below.
const QString ana = "5511988881111@c.us";
const QString vip = "120363000000000001@g.us";

// Checks the header the loader reads: line one holds semicolon-separated field names, line two
// their values in the same positions, and line five carries a date.
TEST(ScriptLibraryFile, CarriesTheHeaderMarkersDateAndLengthTheLoaderChecks) {
    const QStringList lines = PageHarness::scriptLibrary().split('\n');
    // A size floor, so a truncated or empty file fails here rather than at the index lookups
    // below.
    ASSERT_GE(lines.size(), 1400);
    // The first two characters of each header line are skipped before splitting on semicolons.
    const QStringList names = lines[0].mid(2).split(';');
    const QStringList values = lines[1].mid(2).split(';');
    // Names and values pair by index, so their counts must match before values[at] is read.
    ASSERT_EQ(names.size(), values.size());
    for (const QString field : {"Version_JS", "Version_VOdezirMin", "Version_CEF4Min"}) {
        const qsizetype at = names.indexOf(field);
        ASSERT_GE(at, 0) << field.toStdString();
        EXPECT_FALSE(values[at].trimmed().isEmpty()) << field.toStdString();
    }
    // The engine is 3.5.0.0 and its browser component 78.3.0; the script must accept both.
    EXPECT_EQ(values[names.indexOf("Version_VOdezirMin")].trimmed(), "3.5.0.0");
    EXPECT_EQ(values[names.indexOf("Version_CEF4Min")].trimmed(), "78.3.0");
    const QString text = lines.join('\n');
    // Markers may appear anywhere in the text and in any letter case.
    for (const char* marker : {"!window.Store", "window.WAPI", "window.Store.Chat."})
        EXPECT_TRUE(text.contains(QLatin1String(marker), Qt::CaseInsensitive)) << marker;
    // Ten characters from offset five must parse as dd/MM/yyyy.
    EXPECT_TRUE(QDate::fromString(lines[4].mid(5, 10), "dd/MM/yyyy").isValid())
        << lines[4].toStdString();
}

// One logged-in page with the script shared by the command tests.
class ScriptCommands : public ::testing::Test {
protected:
    // One harness and one login serve the whole suite; ready stays false if the page never reaches
    // qr or main. Monitor intervals here are 60 seconds, unlike the one second of ScriptMonitors.
    static void SetUpTestSuite() {
        harness = std::make_unique<PageHarness>();
        ready = harness->open() && harness->loginAndInject(60, 60);
    }
    // The shared harness goes when the suite ends, taking its page and profile down in the order
    // its destructor sets.
    static void TearDownTestSuite() { harness.reset(); }
    // Every test fails at once with one message when setup failed, instead of running against a
    // page that never logged in.
    void SetUp() override {
        ASSERT_TRUE(ready) << "the page never reached its logged-in screen";
        // Sends left by an earlier test would otherwise be read as this test's first outbox entry.
        harness->server().clearOutbox();
    }
    static std::unique_ptr<PageHarness> harness;
    static bool ready;
};
// Static members shared by all ScriptCommands tests.
std::unique_ptr<PageHarness> ScriptCommands::harness;
bool ScriptCommands::ready = false;

// Empty answer, sentTo and action turn off their checks, tested by their first character; an empty
// optionsHas is contained in any options text and so always passes.
struct CommandCase {
    const char* snippet;    // as the engine fills it ({origin} = the simulator's address)
    const char* answer;     // console message name, or "" when the command has none
    const char* payloadHas; // text the answer's payload contains
    const char* sentTo;     // recipient of the one message sent, or "" when nothing is sent
    // sentType and sentText are compared exactly with the first outbox message.
    const char* sentType;
    const char* sentText;
    const char* optionsHas; // text the sent message's options (as JSON) contain
    const char* action;     // action the page reports, or ""
};

// Small but real file data: the page measures it, the outbox shows name, type and caption.
#define MP3 "data:audio/mpeg;base64,SUQzBAAAAAAAI1RTU0UAAAAPAAADTGF2ZjU4Ljc2LjEwMAAAAAAAAAAAAAAA"
#define PDF "data:application/pdf;base64,JVBERi0xLjQKJcfsj6IKNSAwIG9iago8PC9MZW5ndGggNiAwIFI+Pgo="
#define PNG                                                                                        \
    "data:image/"                                                                                  \
    "png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"                     \
    "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="

// Cases run in array order against one page and one account, so each sees what earlier ones
// changed; the chat deletions come after the queries that still expect those chats. A snippet is
// run exactly as written once {origin} is replaced, including the presence call that some sends
// start with. Some expectations name values the page must fill in itself: a list row given without
// a rowId is expected as rowN by position, so the second row is row2, and the vCard text comes
// from the contact's saved data.
const CommandCase commandCases[] = {
    // Sends answered with the caller's correlation id.
    {R"(window.WAPI.sendTextMessage2Ex("5511988881111@c.us","Olá, Ana!\nTudo bem? \"sim\" \\ não",{createChat: true},"SEU-1");)",
     "SendTextMessageEx", R"("seuID":"SEU-1")", "5511988881111@c.us", "chat",
     "Olá, Ana!\nTudo bem? \"sim\" \\ não", "createChat", ""},
    {R"(window.WAPI.sendTextMessage2Ex("5511988881111@c.us","Deseja continuar?",{useTemplateButtons: true,createChat: true,buttons:[{id: "id1", text:  "Sim"}, {id: "id2", text:  "Não"}]},"SEU-2");)",
     "SendTextMessageEx", R"("telefone":"5511988881111")", "5511988881111@c.us", "chat",
     "Deseja continuar?", R"("buttons":[{"id":"id1","text":"Sim"},{"id":"id2","text":"Não"}])", ""},
    {"window.WAPI.sendFileMessage2Ex(\"5511988881111@c.us\",\"" MP3
     "\",{createChat: true, type: \"audio\", isPtt: true},\"SEU-3\" );",
     "SendFileMessageEx", R"("seuID":"SEU-3")", "5511988881111@c.us", "ptt", "", "", ""},
    {"window.WAPI.sendFileMessage2Ex(\"5511988881111@c.us\",\"" PDF
     "\",{createChat: true,   type: \"document\",   caption: \"Segue o contrato\",    filename: "
     "\"contrato.pdf\",   mimetype: \"application/pdf\"},\"SEU-4\" );",
     "SendFileMessageEx", R"(\"filename\":\"contrato.pdf\")", "5511988881111@c.us", "document",
     "Segue o contrato", "", ""},
    {"window.WAPI.sendFileMessage2Ex(\"5511988881111@c.us\",\"" PNG
     "\",{createChat: true,   type: \"image\",   caption: \"Nossa vitrine\"  },\"SEU-5\" );",
     "SendFileMessageEx", R"(\"type\":\"image\")", "5511988881111@c.us", "image", "Nossa vitrine",
     "", ""},
    {R"(window.WAPI.sendListMessage2Ex("5511988881111@c.us",{buttonText:"Clique aqui para avaliar",description:"Avalie nosso atendimento",sections:[{ title: "Opções de avaliação", rows: [{ rowId: "idOtimo", title: "Ótimo", description: ""},{ title: "Regular", description: "" }]}]} );)",
     "SendListMessageEx", R"("telefone":"5511988881111")", "5511988881111@c.us", "list",
     "Avalie nosso atendimento", R"("rowId":"row2","title":"Regular")", ""},
    // Sends answered with the message itself.
    {R"(Store.WapQuery.sendChatstateComposing("5511988881111@c.us");window.WAPI.sendTextMessage2("5511988881111@c.us","Bom dia",{createChat: true});)",
     "SendTextMessage", R"("fromMe":true)", "5511988881111@c.us", "chat", "Bom dia", "",
     "presence"},
    {R"(Store.WapQuery.sendChatstateComposing("5511988881111@c.us");window.WAPI.sendTextMessage2("5511988881111@c.us", "https://exemplo.com.br/video", {linkPreview: true} );)",
     "SendTextMessage", R"("body":"https://exemplo.com.br/video")", "5511988881111@c.us", "chat",
     "https://exemplo.com.br/video", R"("linkPreview":{"url":"https://exemplo.com.br/video"})", ""},
    {"Store.WapQuery.sendChatstateComposing(\"5511988881111@c.us\");window.WAPI.sendFileMessage2("
     "\"5511988881111@c.us\",\"" PNG "\",{createChat: true, caption: \"Foto\"} );",
     "SendFileMessage", R"("caption":"Foto")", "5511988881111@c.us", "image", "Foto", "", ""},
    {R"(Store.WapQuery.sendChatstateComposing("5511988881111@c.us");window.WAPI.sendListMessage2("5511988881111@c.us",{buttonText:"Menu",description:"Escolha",sections:[{title:"A",rows:[{rowId:"r1",title:"Um"}]}]} );)",
     "SendListMessage", R"("type":"list")", "5511988881111@c.us", "list", "Escolha",
     R"("rowId":"r1")", ""},
    // Sends without an answer.
    {R"(Store.WapQuery.sendChatstateComposing("5521977772222@c.us");window.WAPI.sendMessageToID("5521977772222@c.us","Seu pedido saiu"))",
     "", "", "5521977772222@c.us", "chat", "Seu pedido saiu", "", ""},
    {"Store.WapQuery.sendChatstateComposing(\"5521977772222@c.us\");window.WAPI.sendImage(\"" PDF
     "\",\"5521977772222@c.us\", \"boleto.pdf\", \"Seu boleto\")",
     "", "", "5521977772222@c.us", "document", "Seu boleto", "", ""},
    {R"(window.WAPI.sendListMenu("5521977772222@c.us","Cardápio","Hoje","Escolha um prato","Ver pratos",[{title:"Pratos",rows:[{title:"Feijoada"}]}]);)",
     "", "", "5521977772222@c.us", "list", "Escolha um prato", R"("rowId":"row1")", ""},
    {R"(Store.WapQuery.sendChatstateComposing("5521977772222@c.us");window.WAPI.sendLocation("5521977772222@c.us", "-23.5505", "-46.6333", "Nossa loja"))",
     "", "", "5521977772222@c.us", "location", "Nossa loja", R"("lat":-23.5505)", ""},
    {R"(WPP.chat.sendLocationMessage("5521977772222@c.us",{lat: -22.9, lng: -43.2, name: "Filial Rio"} );)",
     "", "", "5521977772222@c.us", "location", "Filial Rio", "", ""},
    {R"(Store.WapQuery.sendChatstateComposing("5511988881111@c.us");WPP.chat.sendVCardContactMessage("5521977772222@c.us", "5511988881111@c.us", {} ))",
     "", "", "5521977772222@c.us", "vcard",
     "BEGIN:VCARD\nVERSION:3.0\nFN:Ana "
     "Souza\nTEL;type=CELL;waid=5511988881111:+5511988881111\nEND:VCARD",
     R"("contact":"5511988881111@c.us")", ""},
    {R"(WPP.chat.sendRawMessage("5521977772222@c.us","Mensagem crua",{createChat: true} );)", "",
     "", "5521977772222@c.us", "chat", "Mensagem crua", "", ""},
    {R"(WPP.status.sendTextStatus("Promoção de hoje",{} );)", "", "", "status@broadcast", "chat",
     "Promoção de hoje", "", ""},
    {"WPP.status.sendImageStatus(\"" PNG "\",{} );", "", "", "status@broadcast", "image", "", "",
     ""},
    {R"(WPP.chat.sendCreatePollMessage("120363000000000001@g.us","Qual dia?",["Sábado","Domingo"]);)",
     "", "", "120363000000000001@g.us", "poll_creation", "Qual dia?",
     R"("choices":["Sábado","Domingo"])", ""},
    // Queries.
    {"window.WAPI.getAllChats();", "getAllChats", R"("id":"5531966663333@c.us")", "", "", "", "",
     ""},
    {"window.WAPI.getAllContacts();", "getAllContacts", R"("name":"Ana Souza")", "", "", "", "",
     ""},
    {"window.WAPI.getAllGroups();", "getAllGroups", R"("120363000000000001@g.us Clientes VIP")", "",
     "", "", "", ""},
    {R"(window.WAPI.getGroupParticipantIDs("120363000000000001@g.us");)", "getAllGroupContacts",
     R"(\"5521977772222@c.us\")", "", "", "", "", ""},
    {R"(window.WAPI.getGroupAdmins("120363000000000001@g.us");)", "getAllGroupAdmins",
     R"({"result":["5511999990000@c.us","5511988881111@c.us"]})", "", "", "", "", ""},
    {R"(window.WAPI.getMessages("5531966663333@c.us",{count: 1} ); )", "getMessages",
     R"("body":"Pedido de bolo confirmado.")", "", "", "", "", ""},
    {R"(window.WAPI.getMessageById2("false_5511988881111@c.us_SEED1");)", "getMessageById",
     R"("body":"Bom dia! Vocês abrem no sábado?")", "", "", "", "", ""},
    {R"(window.WAPI.isValidNumber("5511900000000@c.us").then(result => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(result))).catch(error => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(error)));)",
     "GetCheckIsValidNumber", R"({"result":false,"number":"5511900000000@c.us"})", "", "", "", "",
     ""},
    {R"(window.WAPI.checkNumberStatus("5511988881111@c.us");)", "NewCheckIsValidNumber",
     R"({"result":{"id":"5511988881111@c.us","valid":true}})", "", "", "", "", ""},
    {R"(window.WAPI.CheckNumberExists("5511900000000@c.us");)", "CheckNumberExists",
     R"({"result":{"id":"5511900000000@c.us","valid":false}})", "", "", "", "", ""},
    {R"(window.WAPI.getLastSeen("5511988881111@c.us");)", "getLastSeen",
     R"({"id":"5511988881111@c.us","result":1718000000})", "", "", "", "", ""},
    {"window.WAPI.getBatteryLevel();", "getBatteryLevel", R"({"result":"87"})", "", "", "", "", ""},
    {"window.WAPI.getMe();", "getMe", R"("pushname":"Loja Tulipax")", "", "", "", "", ""},
    {R"(window.WAPI.getStatus("5511988881111@c.us");)", "GetStatusMessage",
     R"({"result":{"id":"5511988881111@c.us","status":"Disponível"}})", "", "", "", "", ""},
    {R"(window.WAPI.teste("{origin}sim/avatar?id=5511988881111%40c.us");)", "GetProfilePicThumb",
     R"("base64":"data:image/png;base64,)", "", "", "", "", ""},
    {"window.WAPI.isConnected();", "GetCheckIsConnected", R"({"result":true})", "", "", "", "", ""},
    {"window.WAPI.getDelivered();", "getIsDelivered", R"({"result":"true"})", "", "", "", "", ""},
    {"window.WAPI.isBeta();", "GetCheckIsBeta", R"({"result":"false"})", "", "", "", "", ""},
    {"window.WAPI.ProductCatalog();", "ProductCatalog", R"("name":"Bolo de cenoura")", "", "", "",
     "", ""},
    {"getMyNumber();", "getMyNumber", R"({"result":"5511999990000@c.us"})", "", "", "", "", ""},
    {"WAPI.isLoggedIn();", "OnChangeConnect", R"({"result":true})", "", "", "", "", ""},
    {R"(window.WAPI.getGroupInviteLink("120363000000000001@g.us");)", "GetGroupInviteLink",
     "{origin}invite/VIPCLIENTES01", "", "", "", "", "inviteCode"},
    // Account changes, reported by the page as actions.
    {R"(WPP.chat.markIsRead("5511988881111@c.us");)", "", "", "", "", "", "", "markRead"},
    {R"(WPP.chat.markIsComposing("5511988881111@c.us", 5000);)", "", "", "", "", "", "",
     "presence"},
    {R"(WPP.chat.markIsRecording("5511988881111@c.us", 5000);)", "", "", "", "", "", "",
     "presence"},
    {R"(WPP.chat.archive("5531966663333@c.us");)", "", "", "", "", "", "", "archive"},
    {R"(WPP.chat.unarchive("5531966663333@c.us");)", "", "", "", "", "", "", "unarchive"},
    {R"(WPP.chat.pin("5531966663333@c.us");)", "", "", "", "", "", "", "pin"},
    {R"(WPP.chat.unpin("5531966663333@c.us");)", "", "", "", "", "", "", "unpin"},
    {R"(WPP.blocklist.blockContact("5541955554444@c.us");)", "", "", "", "", "", "", "block"},
    {R"(WPP.blocklist.unblockContact("5541955554444@c.us");)", "", "", "", "", "", "", "unblock"},
    {R"(WPP.chat.sendReactionToMessage("false_5511988881111@c.us_SEED1", "👍");)", "", "", "", "",
     "", "", "reaction"},
    {R"(WPP.group.setProperty("120363000000000001@g.us", 'announcement', true);)", "", "", "", "",
     "", "", "setGroupAnnouncement"},
    {R"(WPP.group.setProperty("120363000000000001@g.us", 'announcement', false);)", "", "", "", "",
     "", "", "setGroupAnnouncement"},
    {R"(window.WAPI.revokeGroupInviteLink("120363000000000001@g.us");)", "", "", "", "", "", "",
     "revokeInvite"},
    {"WPP.group.setIcon(\"120363000000000001@g.us\",\"" PNG "\");", "", "", "", "", "", "",
     "setGroupIcon"},
    {R"(window.WAPI.setMyName("Loja Tulipax Centro");)", "", "", "", "", "", "", "setMyName"},
    {R"(window.WAPI.setMyStatus("Aberto aos sábados");)", "", "", "", "", "", "", "setMyStatus"},
    {"WPP.profile.setMyProfilePicture(\"" PNG "\")", "", "", "", "", "", "", "setMyPicture"},
    {"WPP.conn.setKeepAlive(true);", "", "", "", "", "", "", "setKeepAlive"},
    {R"(window.WAPI.joinGroupViaLink("{origin}invite/PROMORUA0003");)", "", "", "", "", "", "",
     "joinGroup"},
    {R"(window.WAPI.leaveGroup("120363000000000002@g.us");)", "", "", "", "", "", "", "leaveGroup"},
    {R"(WPP.chat.clear("5531966663333@c.us");)", "", "", "", "", "", "", "clearChat"},
    {R"(window.WAPI.deleteConversation("5531966663333@c.us"))", "", "", "", "", "", "",
     "deleteChat"},
    {"archiveAllChats()", "", "", "", "", "", "", "archive"},
    {"deleteAllChats()", "", "", "", "", "", "", "deleteChat"},
};

// Replaces every {origin} with the simulator URL's text as is, so snippets and expected payloads
// can name pages on the server; text without the placeholder passes through unchanged.
QString withOrigin(const char* text, const QUrl& origin) {
    return QString::fromUtf8(text).replace("{origin}", origin.toString());
}

// True when any entry's action field equals name; entries that aren't objects read as an empty
// action and never match.
bool hasAction(const QJsonArray& actions, const QString& name) {
    for (const QJsonValue& a : actions)
        if (a.toObject().value("action").toString() == name)
            return true;
    return false;
}

// For each case: clear the outbox, mark the console, run the snippet, then check its answer, its
// first sent message and its reported action, and finally that it wrote no js.abr: failure line.
TEST_F(ScriptCommands, EachCommandSnippetAnswersAndActsOnTheAccount) {
    for (const CommandCase& c : commandCases) {
        SCOPED_TRACE(c.snippet);
        // Cleared per case, because SetUp clears only once for the whole loop.
        harness->server().clearOutbox();
        // Taken before running, so only this snippet's console lines are searched.
        const qsizetype from = harness->mark();
        const QString snippet = withOrigin(c.snippet, harness->server().url());
        harness->run(snippet);
        if (*c.answer) {
            const QString expected = withOrigin(c.payloadHas, harness->server().url());
            // The first matching answer after the mark is taken whatever its payload; the loop
            // below deals with a stale one.
            auto answer = harness->waitForAnswer(c.answer, from, answerCapMs);
            // An answer about the page's own state (a send marked delivered a moment later)
            // may lag on a loaded machine: the page asks again a little later, a few times.
            for (int again = 0; again < 10 && answer && !answer->payload.contains(expected);
                 ++again) {
                // A fresh mark per retry keeps the stale answer from being found again; the
                // snippet reruns after 200 ms, up to ten more times, and the loop ends early if an
                // answer never comes.
                const qsizetype retry = harness->mark();
                harness->run(QStringLiteral("setTimeout(() => { %1 }, 200);").arg(snippet));
                answer = harness->waitForAnswer(c.answer, retry, answerCapMs);
            }
            // A missing answer ends this test here, because the payload check would read an empty
            // optional.
            ASSERT_TRUE(answer.has_value()) << "no " << c.answer << " answer";
            EXPECT_TRUE(answer->payload.contains(expected))
                << answer->payload.left(600).toStdString();
        }
        if (*c.sentTo) {
            // Waits for the first send; only outbox entry 0 is checked, since each case sends one
            // message.
            ASSERT_TRUE(harness->waitFor([] { return !harness->server().outbox().isEmpty(); },
                                         answerCapMs));
            const SentMessage sent = harness->server().outbox().constFirst();
            EXPECT_EQ(sent.to, c.sentTo);
            EXPECT_EQ(sent.type, c.sentType);
            EXPECT_EQ(sent.text, QString::fromUtf8(c.sentText));
            // Options are compared as compact JSON text, so optionsHas must match that spelling,
            // with no spaces after colons or commas.
            const QString options = QJsonDocument{sent.options}.toJson(QJsonDocument::Compact);
            EXPECT_TRUE(options.contains(QString::fromUtf8(c.optionsHas))) << options.toStdString();
        }
        // An action may be recorded after the send or answer, so this waits with its own cap.
        if (*c.action) {
            EXPECT_TRUE(harness->waitFor(
                [&] { return hasAction(harness->server().actions(), c.action); }, answerCapMs))
                << "no action " << c.action;
        }
        // Covers everything written since the mark, retries included; a js.abr: line is how the
        // script reports a failed command, as the failure test below shows.
        for (qsizetype i = from; i < harness->mark(); ++i)
            EXPECT_FALSE(harness->page().lines[i].startsWith("js.abr:"))
                << harness->page().lines[i].toStdString();
    }
}

// Each file type must reach the outbox with its kind, voice-note flag, file name and MIME type.
// When no filename is given, the expected name is arquivo plus an extension matching the data's
// MIME type, so video/mp4 gives arquivo.mp4.
TEST_F(ScriptCommands, FileSendsRecordNameTypeAndVoiceNote) {
    struct FileCase {
        const char* options;
        const char* data;
        const char* type;
        bool voiceNote;
        const char* fileName;
        const char* mimeType;
    };
    const FileCase cases[] = {
        {R"(createChat: true, type: "audio", isPtt: true)", MP3, "ptt", true, "arquivo.mp3",
         "audio/mpeg"},
        {R"(createChat: true, type: "video" )", "data:video/mp4;base64,AAAAIGZ0eXBpc29t", "video",
         false, "arquivo.mp4", "video/mp4"},
        {R"(createChat: true,   type: "document",   caption: "x",    filename: "contrato.pdf",   mimetype: "application/pdf")",
         PDF, "document", false, "contrato.pdf", "application/pdf"},
        {R"(createChat: true,   type: "sticker" )", PNG, "sticker", false, "arquivo.png",
         "image/png"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.options);
        harness->server().clearOutbox();
        // The three arg values fill %1 to %3 in one pass: the contact id, the data URL and the
        // option text inside braces; F is the correlation id.
        harness->run(QStringLiteral("window.WAPI.sendFileMessage2Ex(\"%1\",\"%2\",{%3},\"F\" );")
                         .arg(ana, c.data, c.options));
        ASSERT_TRUE(
            harness->waitFor([] { return !harness->server().outbox().isEmpty(); }, answerCapMs));
        const SentMessage sent = harness->server().outbox().constFirst();
        EXPECT_EQ(sent.type, c.type);
        EXPECT_EQ(sent.isVoiceNote, c.voiceNote);
        EXPECT_EQ(sent.fileName, c.fileName);
        EXPECT_EQ(sent.mimeType, c.mimeType);
        // The page measured a non-empty payload from the data URL.
        EXPECT_GT(sent.dataBytes, 0);
    }
}

// The group commands ask for the fresh lists three seconds later; all go out at once so the
// suite waits those seconds only once.
TEST_F(ScriptCommands, GroupChangesAreFollowedByTheFreshLists) {
    // One mark for all three waits: each search starts there, so the answers may arrive in any
    // order.
    const qsizetype from = harness->mark();
    const QString commands[] = {
        R"(WPP.group.create("Entregas", "5521977772222@c.us");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)",
        QStringLiteral(
            R"(WPP.group.addParticipants("%1", "5541955554444@c.us");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("%1"); }, 3000);)")
            .arg(vip),
        QStringLiteral(
            R"(WPP.group.promoteParticipants("%1", "5521977772222@c.us");setTimeout(function(){ window.WAPI.getGroupAdmins("%1"); }, 3000);)")
            .arg(vip),
    };
    // All three go out before any wait, so their three-second timers run side by side.
    for (const QString& command : commands)
        harness->run(command);
    // Each answer appears only after its 3000 ms timer, well inside answerCapMs.
    const auto groups = harness->waitForAnswer("getAllGroups", from, answerCapMs);
    const auto members = harness->waitForAnswer("getAllGroupContacts", from, answerCapMs);
    const auto admins = harness->waitForAnswer("getAllGroupAdmins", from, answerCapMs);
    ASSERT_TRUE(groups && members && admins);
    // Group lists write the id, then the name, so the new group shows as an id ending in @g.us
    // followed by its name.
    EXPECT_TRUE(groups->payload.contains("@g.us Entregas"));
    // The participant list is JSON text inside the payload, hence the escaped quotes.
    EXPECT_TRUE(members->payload.contains(R"(\"5541955554444@c.us\")"));
    EXPECT_TRUE(admins->payload.contains("5521977772222@c.us"));

    // A new mark, so the first round's participant and admin answers aren't taken for the new
    // ones.
    const qsizetype next = harness->mark();
    harness->run(
        QStringLiteral(
            R"(WPP.group.removeParticipants("%1", "5541955554444@c.us");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("%1"); }, 3000);)"
            R"(WPP.group.demoteParticipants("%1", "5521977772222@c.us");setTimeout(function(){ window.WAPI.getGroupAdmins("%1"); }, 3000);)")
            .arg(vip));
    // Both commands went out in one script, and their answers are again searched from a shared
    // mark.
    const auto fewer = harness->waitForAnswer("getAllGroupContacts", next, answerCapMs);
    const auto demoted = harness->waitForAnswer("getAllGroupAdmins", next, answerCapMs);
    ASSERT_TRUE(fewer && demoted);
    // Checked on the bare numbers, so the removed id may not remain in any form.
    EXPECT_FALSE(fewer->payload.contains("5541955554444"));
    EXPECT_FALSE(demoted->payload.contains("5521977772222"));
}

// A failing command must write a js.abr: line, write no answer envelope and send nothing.
TEST_F(ScriptCommands, FailedCommandsWriteAPlainLineAndNoAnswer) {
    // Two sends, a group query, a call rejection and a single-choice poll, each expected to be
    // refused.
    const char* failing[] = {
        R"(window.WAPI.sendTextMessage2Ex("5511900000000@c.us","oi",{createChat: true},"X");)",
        R"(window.WAPI.sendTextMessage2Ex("5599911112222@c.us","oi",{createChat: false},"X");)",
        R"(window.WAPI.getGroupInviteLink("120363000000000003@g.us-nao-existe");)",
        R"(WPP.call.rejectCall("CALL-INEXISTENTE");)",
        R"(WPP.chat.sendCreatePollMessage("120363000000000001@g.us","Só uma?",["Sim"]);)",
    };
    for (const char* snippet : failing) {
        SCOPED_TRACE(snippet);
        harness->server().clearOutbox();
        const qsizetype from = harness->mark();
        harness->run(snippet);
        // Waits for the failure line rather than a fixed time.
        ASSERT_TRUE(harness->waitFor(
            [&] {
                for (qsizetype i = from; i < harness->mark(); ++i)
                    if (harness->page().lines[i].startsWith("js.abr:"))
                        return true;
                return false;
            },
            answerCapMs));
        // Answer envelopes are the lines that start with {", and none may appear since the mark.
        for (qsizetype i = from; i < harness->mark(); ++i)
            EXPECT_FALSE(harness->page().lines[i].startsWith("{\""));
        // Checked once the failure line is out, so a send must not have happened by then.
        EXPECT_TRUE(harness->server().outbox().isEmpty());
    }
}

// Monitors and calls run with short intervals on their own page.
class ScriptMonitors : public ::testing::Test {
protected:
    // One-second intervals make monitor reports come fast enough to wait for each one.
    static constexpr int intervalSeconds = 1;
    static void SetUpTestSuite() {
        harness = std::make_unique<PageHarness>();
        // A page of its own, so these monitors' reports never mix with the command tests' console
        // lines.
        ready = harness->open() && harness->loginAndInject(intervalSeconds, intervalSeconds);
    }
    static void TearDownTestSuite() { harness.reset(); }
    void SetUp() override { ASSERT_TRUE(ready); }
    static std::unique_ptr<PageHarness> harness;
    static bool ready;
    // One interval, plus the page's event poll and some slack for a loaded machine.
    static constexpr int oneIntervalMs = intervalSeconds * 1000 + 1500;
};
std::unique_ptr<PageHarness> ScriptMonitors::harness;
bool ScriptMonitors::ready = false;

// Each kind of incoming message must show up in a getUnreadMessages report within one interval,
// wrapped as a result array.
TEST_F(ScriptMonitors, NewMessagesAreReportedOnceWithinOneInterval) {
    struct Incoming {
        std::function<void(SimServer&)> deliver;
        const char* payloadHas;
    };
    const Incoming cases[] = {
        {[](SimServer& s) { s.contactWrites("5511977776666", "Marina", "Quero um orçamento"); },
         R"("body":"Quero um orçamento")"},
        {[](SimServer& s) { s.contactSendsVoiceNote("5511977776666", "Marina"); },
         R"("type":"ptt")"},
        {[](SimServer& s) { s.contactPressesButton("5511977776666", "Marina", "id2", "Não"); },
         R"("selectedButtonId":"id2")"},
        {[](SimServer& s) {
             s.contactChoosesListRow("5511977776666", "Marina", "idOtimo", "Ótimo");
         },
         R"("selectedRowId":"idOtimo")"},
        {[](SimServer& s) { s.contactWritesInGroup(vip, "5521977772222", "Bruno", "Oi grupo"); },
         R"("isGroup":true)"},
    };
    for (const Incoming& c : cases) {
        SCOPED_TRACE(c.payloadHas);
        const qsizetype from = harness->mark();
        // The server delivers the message; the page has to find it on its next monitor tick.
        c.deliver(harness->server());
        const auto report = harness->waitForAnswer("getUnreadMessages", from, oneIntervalMs);
        ASSERT_TRUE(report.has_value());
        EXPECT_TRUE(report->payload.contains(c.payloadHas)) << report->payload.toStdString();
        // The report is an object whose result is an array of messages.
        EXPECT_TRUE(report->payload.startsWith(R"({"result":[)"));
    }
    // Reported once: the following ticks stay silent although the chats are still unread.
    EXPECT_FALSE(harness->waitForAnswer("getUnreadMessages", harness->mark(), oneIntervalMs));
    // The first console line holding that text is the first message's report; its payload also
    // names the sender.
    const auto first =
        harness->parseAnswer(harness->page().lines.filter("Quero um orçamento").first());
    EXPECT_TRUE(first->payload.contains(R"("pushname":"Marina")"));
    EXPECT_TRUE(first->payload.contains(R"("id":"5511977776666@c.us")"));
}

// The engine injects again on a page that is still alive after a reconnect: the old copy's
// monitors and call listener must go, or every message and call would be reported twice.
TEST_F(ScriptMonitors, InjectingAgainKeepsOneMonitorAndOneCallListener) {
    // The same injection sequence as loginAndInject, but on the live page with no title wait.
    harness->run(QStringLiteral("WPPConfig = {poweredBy: \"Orvalho\"}; ") +
                 PageHarness::scriptLibrary());
    harness->run(QStringLiteral("startMonitor(intervalSeconds=%1)").arg(intervalSeconds));
    harness->run(QStringLiteral("startMonitorWPPCrash(intervalSeconds=%1)").arg(intervalSeconds));
    // Marked after reinjection, so only reports from then on count.
    const qsizetype from = harness->mark();
    harness->server().contactWrites("5511966665555", "Paulo", "Mensagem única");
    // A voice call as well, so a duplicated call listener would show too.
    harness->server().contactCalls("5511966665555", CallKind::Voice);
    ASSERT_TRUE(harness->waitForAnswer("getUnreadMessages", from, oneIntervalMs));
    (void)harness->waitFor([] { return false; }, oneIntervalMs); // let a second copy show itself
    const QStringList lines = harness->page().lines.mid(from);
    // Exactly one message report and one call report since the mark.
    EXPECT_EQ(lines.filter("Mensagem única").size(), 1);
    EXPECT_EQ(lines.filter(R"("name":"IncomingiCall")").size(), 1);
}

TEST_F(ScriptMonitors, IncomingCallIsReportedAtOnceAndCanBeRejected) {
    const qsizetype from = harness->mark();
    // The server returns the id of the call it starts, which both the report and the rejection
    // must carry.
    const QString id = harness->server().contactCalls("5531966663333", CallKind::Video);
    // Capped by answerCapMs, not by a monitor interval, because the call is not expected to wait
    // for a tick.
    const auto call = harness->waitForAnswer("IncomingiCall", from, answerCapMs);
    ASSERT_TRUE(call.has_value());
    // Read as the engine reads it: result → result → without its first and last character.
    const QJsonObject envelope = QJsonDocument::fromJson(call->line.toUtf8()).object();
    const QJsonValue inner = envelope.value("result").toObject().value("result");
    // For a one-object array, [{...}] becomes {...}, which then parses as the call.
    const QByteArray text = QJsonDocument{inner.toArray()}.toJson(QJsonDocument::Compact);
    const QJsonObject parsed = QJsonDocument::fromJson(text.mid(1, text.size() - 2)).object();
    EXPECT_EQ(parsed.value("id").toString(), id);
    EXPECT_EQ(parsed.value("sender").toString(), "5531966663333@c.us");
    EXPECT_TRUE(parsed.value("isVideo").toBool());

    harness->run(QStringLiteral(R"(WPP.call.rejectCall("%1");)").arg(id));
    // The rejection shows up as a server action carrying this call's id.
    EXPECT_TRUE(harness->waitFor(
        [&] {
            for (const QJsonValue& a : harness->server().actions())
                if (a.toObject().value("action") == "rejectCall" &&
                    a.toObject().value("callId") == id)
                    return true;
            return false;
        },
        answerCapMs));
}

TEST_F(ScriptMonitors, CrashMonitorTellsAFrozenPageAndAnEndedSession) {
    // Returns the next crash-monitor report after the current end of the console, or an empty
    // string when none comes within one interval.
    auto nextHealth = [] {
        const auto report =
            harness->waitForAnswer("WPPCrashMonitor", harness->mark(), oneIntervalMs);
        return report ? report->payload : QString{};
    };
    EXPECT_EQ(nextHealth(), R"({"result":{"Authenticated":true,"MainLoaded":true}})");

    harness->server().freezePage();
    // Each poll waits for a fresh report, so the cap of three intervals allows a few ticks after
    // the freeze.
    EXPECT_TRUE(harness->waitFor([&] { return nextHealth().contains(R"("MainLoaded":false)"); },
                                 3 * oneIntervalMs));
    // A command given while the page hangs is answered once it answers again.
    const qsizetype asked = harness->mark();
    harness->run("window.WAPI.getBatteryLevel();");
    // 500 ms with no answer shows that the command is held while the page hangs.
    EXPECT_FALSE(harness->waitForAnswer("getBatteryLevel", asked, 500));
    harness->server().resumePage();
    // The held command is answered within one interval of resuming.
    EXPECT_TRUE(harness->waitForAnswer("getBatteryLevel", asked, oneIntervalMs));
    EXPECT_TRUE(harness->waitFor([&] { return nextHealth().contains(R"("MainLoaded":true)"); },
                                 3 * oneIntervalMs));

    // After the phone logs out, both flags must turn false in the same report.
    harness->server().phoneLogsOut();
    EXPECT_TRUE(harness->waitFor(
        [&] { return nextHealth() == R"({"result":{"Authenticated":false,"MainLoaded":false}})"; },
        3 * oneIntervalMs));
    const qsizetype check = harness->mark();
    // A direct login query confirms what the crash monitor reported.
    harness->run("WAPI.isLoggedIn();");
    const auto loggedIn = harness->waitForAnswer("OnChangeConnect", check, answerCapMs);
    ASSERT_TRUE(loggedIn.has_value());
    EXPECT_EQ(loggedIn->payload, R"({"result":false})");
}

} // namespace
} // namespace tulipax::sim::testing
