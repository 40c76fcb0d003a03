/*
 * Tests CommandCatalogue, which turns operations into JavaScript snippets for a ScriptHost.
 * RecordingHost keeps each snippet with its "now "/"def " prefix and the thread it arrived on, and
 * PageStub evaluates snippets in a QJSEngine whose page objects only record calls. The
 * TestPlatform clock drives the catalogue's queue, so flush() advances it to let queued commands
 * out. The tests cover exact snippet texts, escaping of user text, refusals through
 * errorAndWarning, the order set by random pauses, queue waiters, suppression of pending queries,
 * file encoding by extension and the hand-off from worker threads.
 */
#include "engine/protocol/CommandCatalogue.h"

#include "engine/protocol/AdjustNumber.h"
#include "engine/protocol/ConsoleProtocol.h"
#include "engine/protocol/ScriptHost.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/VOdezirConfig.h"
#include "platform/testing/TestPlatform.h"

#include <QFile>
#include <QJSEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace tulipax {
namespace {

// Stands in for the page connection: connected is what isConnected reports, and each executeJS
// call is stored as a four-character prefix for the runNow flag plus the script. The threads list
// grows in step with runs, one entry per call.
class RecordingHost final : public ScriptHost {
public:
    bool isConnected() const override { return connected; }
    void executeJS(const QString& script, bool runNow) override {
        runs.append((runNow ? QStringLiteral("now ") : QStringLiteral("def ")) + script);
        threads.append(QThread::currentThread());
    }
    void logGeneral(const QString& script) override { logged.append(script); }

    bool connected{true};
    QStringList runs;
    QStringList logged;
    QList<QThread*> threads;
};

// The page as far as a snippet can tell: every page function a snippet calls is recorded
// with its arguments; f() stands for code that a text smuggled into a snippet.
class PageStub final {
public:
    // recorder returns a Proxy around a function: reading any property gives a deeper recorder
    // with the dotted path, and calling one pushes [path, args...] into calls and returns a
    // recorder for the result. Chains such as WPP.chat.markIsRead(...) or .then(...).catch(...)
    // therefore evaluate without error. f pushes ['f'], so code that escaped from a string shows
    // up in the record.
    PageStub() {
        m_js.evaluate(QStringLiteral(R"(
            var calls = [];
            function recorder(path) {
                return new Proxy(function () {}, {
                    get: function (target, key) { return recorder(path + '.' + String(key)); },
                    apply: function (target, self, args) {
                        calls.push([path].concat(args));
                        return recorder(path + '()');
                    }
                });
            }
            var window = {WAPI: recorder('window.WAPI')};
            var WPP = recorder('WPP');
            var Store = recorder('Store');
            function f() { calls.push(['f']); return ''; }
        )"));
    }

    // Runs the host's scripts ("now ..."/"def ...") and returns the calls they made, each
    // as [function, arguments...].
    QList<QVariantList> run(const QStringList& runs) {
        // Empties the record, so each run reports only the calls of its own scripts.
        m_js.evaluate(QStringLiteral("calls = [];"));
        for (const QString& script : runs) {
            // mid(4) drops the "now " or "def " prefix; both kinds run here, in the order they
            // were given.
            const QJSValue result = m_js.evaluate(script.mid(4));
            EXPECT_FALSE(result.isError())
                << result.toString().toStdString() << " in " << script.toStdString();
        }
        QList<QVariantList> calls;
        // calls is a JavaScript array of arrays; toVariant turns each inner array into a
        // QVariantList.
        for (const QVariant& call : m_js.globalObject().property("calls").toVariant().toList())
            calls.append(call.toList());
        return calls;
    }

    // Argument `index` of the call of `function` (a member path such as "caption" reads
    // into an object argument); an invalid value when there was no such call.
    static QVariant argument(const QList<QVariantList>& calls, const QString& function, int index,
                             const QString& member = {}) {
        // Only the first call of the function is looked at.
        for (const QVariantList& call : calls) {
            if (call.value(0).toString() != function)
                continue;
            // index + 1 skips the function path at position 0. Each part of member then reads one
            // level into an object, so "linkPreview.description" reads
            // arg.linkPreview.description; a missing key gives an invalid QVariant.
            QVariant value = call.value(index + 1);
            for (const QString& key : member.split(u'.', Qt::SkipEmptyParts))
                value = value.toMap().value(key);
            return value;
        }
        return {};
    }

    static bool calledF(const QList<QVariantList>& calls) {
        return std::any_of(calls.begin(), calls.end(),
                           [](const QVariantList& call) { return call.value(0) == "f"; });
    }

private:
    // One engine lives as long as the stub, so the helpers defined in the constructor stay in
    // place between run calls.
    QJSEngine m_js;
};

// Expected snippets used by many cases; markRead and deleteChat come out with the "def " prefix.
const QString phone = QStringLiteral("5511987654321@c.us");
const QString markRead = QStringLiteral(R"(def WPP.chat.markIsRead("5511987654321@c.us");)");
const QString deleteChat =
    QStringLiteral(R"(def window.WAPI.deleteConversation("5511987654321@c.us"))");

class CommandCatalogueTest : public ::testing::Test {
protected:
    // TULIPAX_HOME points at the temporary directory before the config is built. An auto delay of
    // 0 lets queued commands leave on the next clock advance.
    CommandCatalogueTest() {
        qputenv("TULIPAX_HOME", home.path().toUtf8());
        config = std::make_unique<VOdezirConfig>(home.path());
        config->setAutoDelay(0);
        catalogue = std::make_unique<CommandCatalogue>(numbers, *config, platform.clock,
                                                       platform.random, marks);
        // The catalogue gets a raw pointer to host; host is a fixture member and outlives every
        // test body.
        catalogue->setHost(&host);
    }

    // Runs what is queued (no pause configured).
    QStringList flush() {
        // advance(0) fires the timers already due, which with no pause configured are the commands
        // queued so far.
        platform.clock.advance(0);
        // exchange leaves runs empty, so the next flush returns only snippets produced after this
        // one.
        return std::exchange(host.runs, {});
    }

    // Writes data to a file under home and returns its path, for the file operations to read.
    QString file(const QString& name, const QByteArray& data) {
        const QString path = home.filePath(name);
        QFile f{path};
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return path;
    }

    QTemporaryDir home;
    TestPlatform platform;
    // mainWindowSettings lets FormatIn pass any non-empty text unchanged, so numbers without "@"
    // reach the catalogue and are refused by its own checks.
    VOdezirAdjusteNumber numbers{VOdezirAdjusteNumber::mainWindowSettings()};
    std::unique_ptr<VOdezirConfig> config;
    QueryMarks marks;
    RecordingHost host;
    // Declared last, so it is destroyed first, before the objects that were passed to it.
    std::unique_ptr<CommandCatalogue> catalogue;
};

// In the text, \r\n becomes \n and quotes and backslashes are escaped. The options go inside
// braces with their \r\n turned into " \n", and the id goes last. The chat is marked read before
// the send.
TEST_F(CommandCatalogueTest, TextReachesThePageEscapedAfterMarkingTheChatRead) {
    catalogue->SendTextMessageEx(phone, QStringLiteral("Olá \"Ana\"\r\nlinha 2\r\nC:\\x\\\nfim"),
                                 QStringLiteral("createChat: true\r\n"), QStringLiteral("id-1"));
    EXPECT_TRUE(host.runs.isEmpty()) << "queued, not run at once";
    EXPECT_EQ(
        flush(),
        (QStringList{
            markRead,
            QStringLiteral(
                R"(now window.WAPI.sendTextMessage2Ex("5511987654321@c.us","Olá \"Ana\"\nlinha 2\nC:\\x\\\nfim",{createChat: true \n},"id-1");)")}));
}

// Each case runs one operation and compares all snippets it produced, in order, with the expected
// list.
TEST_F(CommandCatalogueTest, SnippetsOfTheOperations) {
    using Op = std::function<void(CommandCatalogue&)>;
    const QString p = phone;
    const struct {
        const char* name;
        Op op;
        QStringList expected;
    } cases[] = {
        {"Send",
         [&](auto& c) { c.Send(p, "oi", ""); },
         {markRead,
          R"(now Store.WapQuery.sendChatstateComposing("5511987654321@c.us");window.WAPI.sendMessageToID("5511987654321@c.us","oi"))"}},
        {"SendButtons",
         [&](auto& c) {
             // As with the other options, \r\n in the buttons text becomes " \n" inside the
             // braces.
             c.SendButtons(p, "Menu", "useTemplateButtons: true,\r\nbuttons:[]", "x", "");
         },
         {markRead,
          R"(now window.WAPI.sendTextMessage2("5511987654321@c.us","Menu",{useTemplateButtons: true, \nbuttons:[]});)"}},
        {"SendListMessageEx",
         [&](auto& c) { c.SendListMessageEx(p, "Ver", "d", "sections: []", "s1"); },
         {markRead,
          R"(now window.WAPI.sendListMessage2Ex("5511987654321@c.us",{sections: []} );)"}},
        {"SendContact",
         [&](auto& c) { c.SendContact(p, "5511900000000@c.us", "Ana"); },
         {R"(now Store.WapQuery.sendChatstateComposing("5511900000000@c.us");WPP.chat.sendVCardContactMessage("5511987654321@c.us", "5511900000000@c.us", {} ))"}},
        {"markIsComposing abc",
         [&](auto& c) { c.markIsComposing(p, "abc", ""); },
         {R"(now WPP.chat.markIsComposing("5511987654321@c.us", 5000);)"}},
        {"markmarkIsRecording",
         [&](auto& c) { c.markmarkIsRecording(p, " 3000 ", ""); },
         {R"(now WPP.chat.markIsRecording("5511987654321@c.us", 3000);)"}},
        {"GetUnReadMessages",
         [](auto& c) { c.GetUnReadMessages(); },
         {R"(def window.WAPI.getUnreadMessages(includeMe="True", includeNotifications="True", use_unread_count="True");)"}},
        {"listGroupContacts",
         [](auto& c) { c.listGroupContacts("1203@g.us"); },
         {R"(now window.WAPI.getGroupParticipantIDs("1203@g.us");)",
          R"(now window.WAPI.getGroupAdmins("1203@g.us");)"}},
        {"ReadMessages", [&](auto& c) { c.ReadMessages(p); }, {markRead}},
        {"deleteConversation", [&](auto& c) { c.deleteConversation(p); }, {markRead, deleteChat}},
        {"GroupAddParticipant",
         [&](auto& c) { c.GroupAddParticipant("1203@g.us", p); },
         {R"(now WPP.group.addParticipants("1203@g.us", "5511987654321@c.us");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("1203@g.us"); }, 3000);)"}},
        {"GroupMsgAdminOnly",
         [](auto& c) { c.GroupMsgAdminOnly("1203@g.us"); },
         {R"(now WPP.group.setProperty("1203@g.us", 'announcement', true);)"}},
        {"GroupJoinViaLink",
         [](auto& c) { c.GroupJoinViaLink("https://x/a\"b"); },
         {R"(now window.WAPI.joinGroupViaLink("https://x/a\"b");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)"}},
        {"SetProfileName",
         [](auto& c) { c.SetProfileName("Loja\\"); },
         {R"(now window.WAPI.setMyName("Loja\\");)"}},
        {"setKeepAlive",
         [](auto& c) { c.setKeepAlive(true); },
         {R"(now WPP.conn.setKeepAlive(true);)"}},
        {"rejectCall",
         [](auto& c) { c.rejectCall("call-1"); },
         {R"(now WPP.call.rejectCall("call-1");)"}},
        {"CheckIsValidNumber",
         [&](auto& c) { c.CheckIsValidNumber(p); },
         {R"(def window.WAPI.isValidNumber("5511987654321@c.us").then(result => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(result))).catch(error => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(error)));)"}},
        {"GetStatusContact",
         [&](auto& c) { c.GetStatusContact(p); },
         {R"(now window.WAPI.getStatus("5511987654321@c.us");)"}},
        {"Logout", [](auto& c) { c.Logout(); }, {"now localStorage.clear(); location.reload();"}},
    };
    // A duration that is not a number ("abc") becomes 5000 and " 3000 " is read as 3000.
    // SendContact shows composing in the chat of the shared contact, not the recipient's. Flushing
    // after each case keeps the cases apart.
    for (const auto& c : cases) {
        c.op(*catalogue);
        EXPECT_EQ(flush(), c.expected) << c.name;
    }
}

// A non-empty last argument to SendTextMessage adds a read and a delete after the send; with none,
// only the read and the send come out. Once setAutoDelete is on, ReadMessages deletes the chat as
// well.
TEST_F(CommandCatalogueTest, ReadAndDeleteFollowsWhenAStepIsGiven) {
    catalogue->SendTextMessage(phone, QStringLiteral("oi"), QStringLiteral("createChat: true"),
                               QStringLiteral("2"));
    const QString send = QStringLiteral(
        R"(now Store.WapQuery.sendChatstateComposing("5511987654321@c.us");window.WAPI.sendTextMessage2("5511987654321@c.us","oi",{createChat: true});)");
    EXPECT_EQ(flush(), (QStringList{markRead, send, markRead, deleteChat}));
    catalogue->SendTextMessage(phone, QStringLiteral("oi"), QStringLiteral("createChat: true"), {});
    EXPECT_EQ(flush(), (QStringList{markRead, send}));

    config->setAutoDelete(true);
    catalogue->ReadMessages(phone);
    EXPECT_EQ(flush(), (QStringList{markRead, deleteChat}));
}

TEST_F(CommandCatalogueTest, ChecksReportThroughTheErrorSignalAndSendNothing) {
    QSignalSpy errors{catalogue.get(), &CommandCatalogue::errorAndWarning};
    const QString empty = QStringLiteral("Não existe nenhum conteúdo a ser enviado na mensagem");
    const QString invalid = QStringLiteral("Número inválido");
    const struct {
        const char* name;
        std::function<void(CommandCatalogue&)> op;
        QString text;
        QString extra;
    } cases[] = {
        {"number without @", [](auto& c) { c.SendTextMessageEx("5511987654321", "oi", "", ""); },
         invalid, "5511987654321"},
        {"blank content", [&](auto& c) { c.SendTextMessageEx(phone, " \r\n ", "", ""); }, empty,
         phone},
        {"blank title", [&](auto& c) { c.SendButtons(phone, "", "b", "", ""); }, empty, phone},
        {"blank duration", [&](auto& c) { c.markIsComposing(phone, "", ""); }, empty, phone},
        {"blank group", [](auto& c) { c.GroupLeave(" "); }, empty, " "},
        {"chat id without @", [](auto& c) { c.ArquivarChat("5511"); }, invalid, "5511"},
        {"participant without @", [](auto& c) { c.GroupAddParticipant("1@g.us", "55"); }, invalid,
         "55"},
    };
    for (const auto& c : cases) {
        errors.clear();
        c.op(*catalogue);
        EXPECT_TRUE(flush().isEmpty()) << c.name;
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_EQ(errors[0][0].toString(), c.text) << c.name;
        EXPECT_EQ(errors[0][1].toString(), c.extra) << c.name;
    }
    // An empty number is refused by the normaliser itself, at the caller.
    EXPECT_THROW(catalogue->SendTextMessageEx({}, QStringLiteral("oi"), {}, {}), EngineException);

    // With the host disconnected, a query and a send are both refused, each with its own signal;
    // the first carries the not-connected text.
    errors.clear();
    host.connected = false;
    catalogue->GetMe();
    catalogue->SendTextMessageEx(phone, QStringLiteral("oi"), {}, {});
    EXPECT_TRUE(flush().isEmpty());
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0][0].toString(),
              QStringLiteral("Você não está conectado ao Servidor de serviço"));
}

// While terminating, even a number without "@" is neither sent nor reported. A command queued
// while a host was set is dropped if the host is cleared before it runs, and with no host set an
// operation queues nothing and emits nothing.
TEST_F(CommandCatalogueTest, NothingHappensWithoutAHostOrWhileTerminating) {
    QSignalSpy errors{catalogue.get(), &CommandCatalogue::errorAndWarning};
    catalogue->setTerminating(true);
    catalogue->SendTextMessageEx(QStringLiteral("x"), QStringLiteral("oi"), {}, {});
    catalogue->setTerminating(false);
    catalogue->SendTextMessageEx(phone, QStringLiteral("oi"), {}, {});
    catalogue->setHost(nullptr);
    EXPECT_TRUE(flush().isEmpty()) << "the host left before the queued command ran";
    catalogue->GetMe();
    EXPECT_TRUE(flush().isEmpty());
    EXPECT_EQ(errors.size(), 0);
}

// With an auto delay of 1000, each command draws its pause from the fixture's random source in
// call order. predictor draws the same values, and stable_sort keeps queue order for equal pauses.
// advance(999) covers pauses of up to 999 ms.
TEST_F(CommandCatalogueTest, QueuedCommandsLeaveInTheOrderOfTheirRandomPauses) {
    config->setAutoDelay(1000);
    SeededRandom predictor; // same seed as the fixture's source
    QList<QPair<int, QString>> expected;
    for (int i = 0; i < 6; ++i) {
        const QString text = QStringLiteral("msg %1").arg(i);
        catalogue->SendTextMessageEx(phone, text, {}, {});
        expected.append({predictor.below(1000), text});
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    platform.clock.advance(999);
    QStringList sent;
    // Only "now " snippets are sends; section(u'"', 3, 3) takes the text between the third and
    // fourth quote, which is the message after the quoted chat id.
    for (const QString& run : host.runs) {
        if (run.startsWith(QStringLiteral("now ")))
            sent.append(run.section(u'"', 3, 3));
    }
    QStringList order;
    for (const auto& e : expected)
        order.append(e.second);
    EXPECT_EQ(sent, order);
    // Guards against draws that happen to be ascending, which would make the order check prove
    // nothing.
    EXPECT_NE(order, (QStringList{"msg 0", "msg 1", "msg 2", "msg 3", "msg 4", "msg 5"}));
}

// A campaign records a recipient as sent only once the engine has run its commands: until
// then they wait out their pause in this process and die with it. Nobody waits in vain when
// the catalogue goes first.
TEST_F(CommandCatalogueTest, WaitersHearWhenEveryQueuedCommandHasRun) {
    // whenQueueRun calls back at once when nothing is queued; otherwise it calls back after the
    // commands queued before it have run.
    config->setAutoDelay(1000);
    int heard = 0;
    catalogue->whenQueueRun([&] { ++heard; });
    EXPECT_EQ(heard, 1) << "nothing queued";

    // Counts sends only, leaving out the "def " read marks.
    const auto sent = [&] { return host.runs.filter(QStringLiteral("now ")).size(); };
    catalogue->SendTextMessageEx(phone, QStringLiteral("um"), {}, {});
    catalogue->SendTextMessageEx(phone, QStringLiteral("dois"), {}, {});
    catalogue->whenQueueRun([&] { ++heard; });
    // One of the two pauses has passed, so the waiter queued behind both must not have been called
    // yet.
    ASSERT_TRUE(platform.clock.advanceUntil([&] { return sent() == 1; }, 1000));
    EXPECT_EQ(heard, 1) << "one command still waits";
    platform.clock.advance(1000);
    EXPECT_EQ(sent(), 2);
    EXPECT_EQ(heard, 2);

    catalogue->SendTextMessageEx(phone, QStringLiteral("três"), {}, {});
    catalogue->whenQueueRun([&] { ++heard; });
    // Destroying the catalogue with "três" still waiting calls the pending waiter as well.
    catalogue.reset();
    EXPECT_EQ(heard, 3);
}

// A campaign's row waits for its own commands only: under steady chatbot traffic the queue
// is never empty, and commands queued after the row's must not hold it up.
TEST_F(CommandCatalogueTest, AWaiterDoesNotWaitForCommandsQueuedAfterIt) {
    // Each step queues another reply and advances 200 ms. The row's own command leaves within five
    // steps (1000 ms in all), so the waiter must be called even though the queue keeps refilling.
    // The loop gives up after 20 steps.
    config->setAutoDelay(1000);
    bool heard = false;
    catalogue->SendTextMessageEx(phone, QStringLiteral("linha"), {}, {});
    catalogue->whenQueueRun([&] { heard = true; });
    for (int reply = 0; reply < 20 && !heard; ++reply) {
        catalogue->SendTextMessageEx(phone, QStringLiteral("resposta %1").arg(reply), {}, {});
        platform.clock.advance(200);
    }
    EXPECT_TRUE(heard) << "the row's command left long ago";
}

// A second GetAllContacts or GetAllChats is dropped while the first is unanswered.
TEST_F(CommandCatalogueTest, QueriesAreNotRepeatedWhileTheirAnswerIsPending) {
    catalogue->GetAllContacts();
    catalogue->GetAllContacts();
    catalogue->GetAllChats();
    catalogue->GetAllChats();
    EXPECT_EQ(host.runs,
              (QStringList{"def window.WAPI.getAllContacts();", "def window.WAPI.getAllChats();"}));

    // The protocol shares marks with the catalogue; the getAllContacts answer clears only that
    // query, so contacts can be asked for again while chats stay pending.
    EngineNotifications engine;
    ConsoleProtocol protocol{engine, marks};
    protocol.process(QStringLiteral(
        R"({"name":"getAllContacts","result":"{\"result\":[{\"id\":\"1@c.us\"}]}"})"));
    host.runs.clear();
    catalogue->GetAllContacts();
    catalogue->GetAllChats();
    EXPECT_EQ(host.runs, QStringList{"def window.WAPI.getAllContacts();"});
}

// "ABC" is "QUJD" in base64. The mime type comes from the lowercased extension, with mp3 becoming
// audio/mpeg; a sticker replaces the image options; jpeg2000 ends up as application/jpeg2000 and
// goes as a document with filename and mimetype.
TEST_F(CommandCatalogueTest, FileFormChoosesOptionsByExtension) {
    const QByteArray data{"ABC"};
    const QString content = QStringLiteral("QUJD");
    const struct {
        const char* file;
        bool sticker;
        const char* prefix;
        const char* options;
    } cases[] = {
        {"foto.PNG", false, "data:image/png;base64,",
         R"(createChat: true,   type: "image",   caption: "Veja \"isto\""  )"},
        {"foto.jpg", true, "data:image/jpg;base64,", R"(createChat: true,   type: "sticker" )"},
        {"contrato.pdf", false, "data:application/pdf;base64,",
         R"(createChat: true,   type: "document",   caption: "Veja \"isto\"",    filename: "contrato.pdf",   mimetype: "application/pdf")"},
        {"voz.mp3", false, "data:audio/mpeg;base64,",
         R"(createChat: true, type: "audio", isPtt: true)"},
        {"video.mp4", false, "data:video/mp4;base64,", R"(createChat: true, type: "video" )"},
        // Only the choice of options looks at the first five letters of the extension.
        {"scan.jpeg2000", false, "data:application/jpeg2000;base64,",
         R"(createChat: true,   type: "document",   caption: "Veja \"isto\"",    filename: "scan.jpeg2000",   mimetype: "application/jpeg2000")"},
    };
    // Each case writes its own file, then checks the flushed snippets and the last logged script,
    // which is the same send without its prefix.
    for (const auto& c : cases) {
        const QString path = file(QString::fromLatin1(c.file), data);
        catalogue->SendFileMessageEx(phone, path, QStringLiteral("s1"),
                                     QStringLiteral("Veja \"isto\""), c.sticker);
        const QString expected =
            QStringLiteral(
                R"(now window.WAPI.sendFileMessage2Ex("5511987654321@c.us","%1%2",{%3},"s1" );)")
                .arg(QString::fromLatin1(c.prefix), content,
                     QString::fromUtf8(c.options).trimmed());
        EXPECT_EQ(flush(), (QStringList{markRead, expected})) << c.file;
        ASSERT_FALSE(host.logged.isEmpty());
        EXPECT_EQ(QStringLiteral("now ") + host.logged.takeLast(), expected) << c.file;
    }
}

// Each text carries a marker, and each options text tries to close a string and call f(). Running
// the snippets in PageStub shows that f never ran and that the page got the text argument
// unchanged.
TEST_F(CommandCatalogueTest, TextsReachThePageAsTextNeverAsCode) {
    const struct {
        const char* name;
        std::function<void(CommandCatalogue&)> op;
        const char* function;
        int argument;
        const char* member;
        QString text;
    } cases[] = {
        {"SendTextMessageEx",
         [](auto& c) {
             c.SendTextMessageEx(phone, "Oi <#MSG_OPTIONS#>", R"(quotedMsg: "+f()+")", "1");
         },
         "window.WAPI.sendTextMessage2Ex", 1, "", "Oi <#MSG_OPTIONS#>"},
        {"SendListMenu",
         [](auto& c) {
             c.SendListMenu(phone, "Menu <#MSG_MENU#>", "", "", "Ver", R"([{title: "+f()+"}])", "");
         },
         "window.WAPI.sendListMenu", 1, "", "Menu <#MSG_MENU#>"},
        {"GroupCreatePool",
         [](auto& c) { c.GroupCreatePool("1203@g.us", "Vote <#POOL_OPTIONS#>", R"(["+f()+"])"); },
         "WPP.chat.sendCreatePollMessage", 1, "", "Vote <#POOL_OPTIONS#>"},
        {"sendTextStatus",
         [](auto& c) { c.sendTextStatus("Oi <#MSG_OPTIONS#>", R"(font: "+f()+")"); },
         "WPP.status.sendTextStatus", 0, "", "Oi <#MSG_OPTIONS#>"},
        {"SendLinkPreview",
         [](auto& c) { c.SendLinkPreview(phone, "https://exemplo.com/v", "veja: f(), \"já\"}"); },
         "window.WAPI.sendTextMessage2", 2, "linkPreview.description", "veja: f(), \"já\"}"},
    };
    // One stub serves every case; run clears its record each time.
    PageStub page;
    for (const auto& c : cases) {
        c.op(*catalogue);
        const QList<QVariantList> calls = page.run(flush());
        EXPECT_FALSE(PageStub::calledF(calls)) << c.name;
        EXPECT_EQ(PageStub::argument(calls, c.function, c.argument, c.member).toString(), c.text)
            << c.name;
    }
}

// In captions, \r\n, \n and <br> become " \n" and a lone \r is dropped. Quotes, backslashes, an
// attempt to call f() and U+2028, a line terminator in JavaScript source, must reach the page as
// plain text.
TEST_F(CommandCatalogueTest, FileCaptionKeepsItsLineBreaksAndStaysText) {
    const struct {
        const char* file;
        QString message;
        QString caption;
    } cases[] = {
        {"contrato.pdf", "linha1\nlinha2", "linha1 \nlinha2"},
        {"foto.png", "linha1\r\nlinha2", "linha1 \nlinha2"},
        {"contrato.pdf", "a<br>b\rc", "a \nbc"},
        {"foto.png", QStringLiteral(R"(diga "oi" \ "+f()+" )") + QChar{0x2028},
         QStringLiteral(R"(diga "oi" \ "+f()+" )") + QChar{0x2028}},
    };
    PageStub page;
    for (const auto& c : cases) {
        catalogue->SendFileMessageEx(phone, file(QString::fromLatin1(c.file), "ABC"), "s1",
                                     c.message, false);
        const QList<QVariantList> calls = page.run(flush());
        EXPECT_FALSE(PageStub::calledF(calls)) << c.file;
        EXPECT_EQ(PageStub::argument(calls, "window.WAPI.sendFileMessage2Ex", 2, "caption"),
                  c.caption)
            << c.message.toStdString();
    }
}

// Empty and missing files are reported instead of sent, each message naming the operation and the
// path; nothing is queued for any of the four calls.
TEST_F(CommandCatalogueTest, FileProblemsAreReportedWithTheFileName) {
    QSignalSpy errors{catalogue.get(), &CommandCatalogue::errorAndWarning};
    const QString emptyFile = file(QStringLiteral("vazio.pdf"), {});
    const QString missing = home.filePath(QStringLiteral("nada.pdf"));
    catalogue->SendFileMessageEx(phone, emptyFile, {}, {}, false);
    catalogue->SendFileMessageEx(phone, missing, {}, {}, false);
    catalogue->SendFile(phone, emptyFile, {});
    catalogue->SetProfilePicture(missing);
    EXPECT_TRUE(flush().isEmpty());
    ASSERT_EQ(errors.size(), 4);
    EXPECT_EQ(errors[0][0].toString(),
              "SendFileMessageEx: Erro no arquivo repassado (" + emptyFile + ")");
    EXPECT_EQ(errors[1][0].toString(), "SendFileMessaEx: O caminho " + missing + " é inválido");
    EXPECT_EQ(errors[2][0].toString(), "SendFile: Erro no arquivo repassado (" + emptyFile + ")");
    EXPECT_EQ(errors[3][0].toString(), "SetProfilePicture: O caminho " + missing + " é inválido");
}

// SendFile uses the extension as the mime subtype (application/xlsx), then passes the chat id, the
// file name and the caption to sendImage after composing is shown.
TEST_F(CommandCatalogueTest, SendFileGoesOutAsBase64WithItsName) {
    const QString path = file(QStringLiteral("tabela.xlsx"), QByteArray{"ABC"});
    catalogue->SendFile(phone, path, QStringLiteral("Segue"));
    EXPECT_EQ(
        flush(),
        (QStringList{
            markRead,
            QStringLiteral(
                R"(now Store.WapQuery.sendChatstateComposing("5511987654321@c.us");window.WAPI.sendImage("data:application/xlsx;base64,QUJD","5511987654321@c.us", "tabela.xlsx", "Segue"))")}));
}

// The send is made on a worker thread, yet both snippets it produces must reach executeJS on the
// test's own thread.
TEST_F(CommandCatalogueTest, WorkersHandTheCommandToTheWindowThread) {
    const std::unique_ptr<QThread> worker{QThread::create(
        [&] { catalogue->SendTextMessageEx(phone, QStringLiteral("da campanha"), {}, {}); })};
    worker->start();
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_TRUE(platform.clock.advanceUntil([&] { return host.runs.size() == 2; }, 1000));
    for (QThread* thread : host.threads)
        EXPECT_EQ(thread, QThread::currentThread());
}

} // namespace
} // namespace tulipax
