// The chatbot's cost per incoming message, against the floor the reply table itself sets.
//
// A reply table of 10,000 entries (a fifth with buttons) and 100 start words in the real
// database file; 2,000 messages through the direct mode and 2,000 through managed turns
// (conversations of five messages that end with the exit word), each message timed from the
// unread-messages event to the last engine call, on a recording engine. The floor is one read
// of the whole reply table through the sqlite3 C API, measured in the same run: the chatbot
// reads that table for every message, so no turn can cost less.
//
// Memory: after the managed turns (400 ended conversations, a warm-up here), 400 more
// conversations run untimed and the heap's growth over them, outside SQLite, is divided by
// the conversations ended; it must stay at zero. The growth is counted by the benchmark's own
// allocation functions (LiveHeap.h), block by block. malloc's own statistics are printed
// beside it but do not decide: they count as in use the freed blocks glibc keeps in its
// per-thread cache, tens of kilobytes that come and go with the order of the last frees. Read
// that way the run gained 174, 79 and 29 bytes per conversation over 400, 800 and 1,600
// conversations, some 70, 63 and 46 KB in all: the size of a cache, not a retained object,
// while the blocks the program held grew by nothing in any of them.
//
// Burst: 1,000 messages from 50 contacts as the page's monitor writes them (one console line
// per monitor tick, each with the 50 chats and one new message each) go through the console
// protocol into a stand-in of the engine component that raises the unread-messages event,
// connected to the chatbot as the main window connects it. A zero-interval timer on the same
// thread measures the longest time the event loop was blocked. The burst runs twice in each
// mode: on a quiet machine, and with one core kept busy by a spinning child process the
// benchmark starts and stops itself (BusyCore.h).
//
// Usage: chatbot_turn_bench <empty folder>. Last line: "chatbot_turn: <x> x floor (target 1.5)".
#include "chatbot/Chatbot.h"
#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/TBotManager.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "engine/protocol/ConsoleProtocol.h"
#include "engine/protocol/EngineNotifications.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/RealClock.h"
#include "platform/testing/TestPlatform.h"
#include "support/ConsoleLines.h"

#include "BusyCore.h"
#include "LiveHeap.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sqlite3.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tulipax;

constexpr int kNumberedEntries = 9990; // plus the ten reserved entries
constexpr int kButtonEvery = 5;
constexpr int kStartWords = 100;
constexpr int kContacts = 50;
constexpr int kMessagesPerMode = 2000;
constexpr int kMeasuredConversations = 400;
constexpr int kBurstMessages = 1000;
constexpr int kFloorReads = 100;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetBlockMs = 50.0;

const char* const reservedEntries[] = {
    "0",          "SAIR",          "ÓTIMO",          "REGULAR",
    "RUIM",       "IDENTIFICAMSG", "INATIVACHATBOT", "INATIVACHATBOTAT",
    "FINALIZAAT", "#SERVICO#"};

// One conversation: a greeting (a start word), an entry with buttons, a plain entry, a text
// that matches nothing, and the exit word that ends it.
enum class Body { StartWord, ButtonEntry, PlainEntry, NoMatch, Exit };
constexpr Body conversation[] = {Body::StartWord, Body::ButtonEntry, Body::PlainEntry,
                                 Body::NoMatch, Body::Exit};
constexpr int kConversationLength = std::size(conversation);

QString bodyFor(Body body, int contact) {
    const int button = kButtonEvery * (1 + contact * 37 % (kNumberedEntries / kButtonEvery - 1));
    switch (body) {
    case Body::StartWord:
        return QStringLiteral("Oi");
    case Body::ButtonEntry:
        return QString::number(button);
    case Body::PlainEntry:
        return QString::number(button + 1);
    case Body::NoMatch:
        return QStringLiteral("Quero saber o preço da entrega");
    case Body::Exit:
        return QStringLiteral("sair");
    }
    return {};
}

QString contactId(int contact) {
    return QStringLiteral("55119%1@c.us").arg(80000000 + contact);
}

// ---- the engine the chatbot sends through -----------------------------------------------

// Counts what the chatbot asked of the engine, so a turn that silently answered nothing is
// caught, and keeps nothing per message (memory is measured across the run).
class RecordingEngine final : public ChatbotEngine {
public:
    void ReadMessages(const QString&) override { ++reads; }
    void SendTextMessageEx(const QString&, const QString& content, const QString& options,
                           const QString&) override {
        ++texts;
        bytes += content.size();
        if (options.contains(QStringLiteral("buttons:[")))
            ++withButtons;
    }
    void SendFileMessageEx(const QString&, const QString&, const QString&, const QString&,
                           bool) override {
        ++files;
    }
    void SendFileMessageEx(const QString&, const QString&, const QString&,
                           const QString&) override {
        ++files;
    }
    void Send(const QString&, const QString&, const QString&) override { ++texts; }
    void SendFile(const QString&, const QString&, const QString&) override { ++files; }
    void markmarkIsRecording(const QString&, const QString&, const QString&) override {}
    void setKeepAlive(bool) override {}
    void rejectCall(const QString&) override {}

    long reads{};
    long texts{};
    long withButtons{};
    long files{};
    long long bytes{};
};

// ---- the database ---------------------------------------------------------------------

class Sqlite final {
public:
    explicit Sqlite(const QString& file, int flags) {
        if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK)
            fail("open");
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    void exec(const char* sql) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    // Runs `sql` once per row of `rows`, binding each row's texts in order.
    void insertAll(const char* sql, const std::vector<std::vector<std::string>>& rows) {
        sqlite3_stmt* statement = prepare(sql);
        for (const auto& row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                sqlite3_bind_text(statement, int(i) + 1, row[i].c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) != SQLITE_DONE)
                fail(sql);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    // Every value of every row of `sql`, each in its stored type; returns what was read so
    // nothing is skipped.
    std::size_t readAll(const char* sql) {
        sqlite3_stmt* statement = prepare(sql);
        std::size_t seen = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c)
                seen += value(statement, c);
        }
        sqlite3_finalize(statement);
        return seen;
    }

private:
    static std::size_t value(sqlite3_stmt* statement, int column) {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return std::size_t(sqlite3_column_int64(statement, column) != 0);
        case SQLITE_TEXT:
            return sqlite3_column_text(statement, column)
                       ? std::size_t(sqlite3_column_bytes(statement, column))
                       : 0;
        default:
            return 0;
        }
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        return statement;
    }
    [[noreturn]] void fail(const char* what) {
        std::fprintf(stderr, "sqlite: %s: %s\n", what, sqlite3_errmsg(m_db));
        std::exit(1);
    }

    sqlite3* m_db{};
};

std::string replyText(int index) {
    return "Resposta da opção " + std::to_string(index) +
           ": nosso horário é de segunda a sexta, das 8h às 18h, e aos sábados até o meio-dia. "
           "Digite 0 para voltar ao menu.";
}

std::vector<std::vector<std::string>> replyRows() {
    std::vector<std::vector<std::string>> rows;
    for (const char* id : reservedEntries)
        rows.push_back({id, std::string{"Texto da entrada "} + id});
    for (int i = 1; i <= kNumberedEntries; ++i)
        rows.push_back({std::to_string(i), replyText(i)});
    return rows;
}

std::vector<std::vector<std::string>> buttonRows() {
    std::vector<std::vector<std::string>> rows;
    const auto add = [&rows](const std::string& id) {
        for (const char* label : {"Sim", "Não", "Falar com atendente"})
            rows.push_back({id, std::string{"{id: \""} + label + "\", text:  \"" + label + "\"}"});
    };
    add("0");
    for (int i = kButtonEvery; i <= kNumberedEntries; i += kButtonEvery)
        add(std::to_string(i));
    return rows;
}

std::vector<std::vector<std::string>> startWordRows() {
    std::vector<std::vector<std::string>> rows{{"Oi"}};
    for (int i = 1; i < kStartWords; ++i)
        rows.push_back({"palavra de início " + std::to_string(i)});
    return rows;
}

// The tables are filled in one transaction outside the program's connection: only the
// chatbot's reading of them is measured.
void fillTables(const QString& file) {
    Sqlite db{file, SQLITE_OPEN_READWRITE};
    db.exec("BEGIN");
    db.exec("DELETE FROM tab_chatbot");
    db.exec("DELETE FROM tab_auxbotoes");
    db.exec("DELETE FROM tab_chatbotmsg");
    db.insertAll("INSERT INTO tab_chatbot (Identificacao, Mensagem, CaminhoArquivo) "
                 "VALUES (?, ?, '')",
                 replyRows());
    db.insertAll("INSERT INTO tab_auxbotoes (IdentificaBotao, Rotulo) VALUES (?, ?)", buttonRows());
    db.insertAll("INSERT INTO tab_chatbotmsg (MsgsInicio) VALUES (?)", startWordRows());
    db.exec("COMMIT");
}

void setMode(Database& db, const char* chatbotTempo) {
    db.execute(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'ChatbotTempo'"));
    db.execute(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values "
                              "('ChatbotTempo', :SConfig)"),
               {{QStringLiteral("SConfig"), QString::fromLatin1(chatbotTempo)}});
}

// ---- figures --------------------------------------------------------------------------

double elapsedMs(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
        .count();
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::size_t(q * double(values.size() - 1))];
}

double floorMs(const QString& file) {
    Sqlite db{file, SQLITE_OPEN_READONLY};
    std::vector<double> reads;
    std::size_t bytes = 0;
    for (int i = 0; i < kFloorReads; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bytes += db.readAll("SELECT * FROM tab_chatbot");
        reads.push_back(elapsedMs(start));
    }
    if (bytes == 0)
        std::exit(1);
    return quantile(reads, 0.5);
}

// What SQLite holds (its page cache grows with the tables the exits write to, up to the
// cache's size, and is not the chatbot's), and what malloc itself reports in use, its
// per-thread cache of freed blocks included.
struct Heap {
    double sqliteBytes{};
    double mallocInUse{};

    static Heap now() {
        const struct mallinfo2 info = mallinfo2();
        return {double(sqlite3_memory_used()), double(info.uordblks + info.hblkhd)};
    }
};

// ---- the turns ------------------------------------------------------------------------

std::unique_ptr<TChatList> incoming(int contact, double stamp, const QString& body) {
    auto message = std::make_unique<TMessagesClass>();
    message->Body = body;
    message->T = stamp;
    message->Type = QStringLiteral("chat");
    message->Sender = std::make_unique<TSenderClass>();
    message->Sender->Id = contactId(contact);
    message->Sender->Pushname = QStringLiteral("Cliente %1").arg(contact);
    auto chat = std::make_unique<TChatClass>();
    chat->Id = contactId(contact);
    chat->Messages.push_back(std::move(message));
    auto list = std::make_unique<TChatList>();
    list->Result.push_back(std::move(chat));
    return list;
}

// Runs `count` messages round-robin over the contacts, every contact going through the
// conversation in order; returns the time of each. `checkpoint` runs after each message.
template <class Checkpoint>
std::vector<double> runMessages(Chatbot& bot, double& stamp, int count, Checkpoint checkpoint) {
    std::vector<double> times;
    times.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int contact = i % kContacts;
        const Body body = conversation[(i / kContacts) % kConversationLength];
        const auto batch = incoming(contact, ++stamp, bodyFor(body, contact));
        const auto start = std::chrono::steady_clock::now();
        bot.intake().OnGetUnReadMessages(*batch);
        // The chat is answered on a later turn of the event loop; the time runs until then.
        while (bot.intake().pendingChats() > 0)
            QCoreApplication::processEvents();
        times.push_back(elapsedMs(start));
        // Ended conversations are released on the next turn of the event loop.
        QCoreApplication::processEvents();
        checkpoint(i + 1);
    }
    return times;
}

void printTimes(const char* name, const std::vector<double>& times) {
    std::printf("%s: %zu messages, median %.3f ms, p99 %.3f ms per message\n", name, times.size(),
                quantile(times, 0.5), quantile(times, 0.99));
}

// ---- the burst through the engine's event path -----------------------------------------

// Stands for the engine component on the console protocol's side: it raises the
// unread-messages event for each report, as the component does.
class EngineEvents final : public QObject, public EngineNotifications {
    Q_OBJECT
public:
    void unreadMessages(TChatList& chats) override { emit OnGetUnReadMessages(&chats); }
    void error(const QString& text, const QString&) override {
        std::fprintf(stderr, "engine error: %s\n", qUtf8Printable(text));
        ++errors;
    }
    int errors{};

signals:
    void OnGetUnReadMessages(tulipax::TChatList* chats);
};

std::string unreadChat(int contact, long long stamp, const std::string& body) {
    const std::string id = contactId(contact).toStdString();
    const std::string name = "Cliente " + std::to_string(contact);
    const std::string t = std::to_string(stamp);
    const std::string sender = R"({"id":")" + id + R"(","pushname":")" + name +
                               R"(","formattedName":"+)" + id.substr(0, 13) +
                               R"(","isMe":false,"isMyContact":true,"isUser":true})";
    const std::string message =
        R"({"id":"false_)" + id + "_3EB0" + t + R"(","body":")" + body + R"(","type":"chat","t":)" +
        t + R"(,"notifyName":")" + name + R"(","from":")" + id +
        R"(","to":"5511999990000@c.us","self":"in","ack":1,"isNewMsg":true,"sender":)" + sender +
        R"(,"timestamp":)" + t + R"(,"content":")" + body + R"(","chatId":")" + id +
        R"(","fromMe":false})";
    return R"({"id":")" + id + R"(","pendingMsgs":false,"t":)" + t +
           R"(,"unreadCount":1,"kind":"chat","isGroup":false,"contact":)" + sender +
           R"(,"messages":[)" + message + R"(],"formattedTitle":")" + name + R"("})";
}

// One tick of the page's monitor: every contact with its one new message.
std::string monitorLine(int tick, long long& stamp) {
    std::string chats;
    for (int contact = 0; contact < kContacts; ++contact) {
        const Body body = conversation[tick % kConversationLength];
        if (contact)
            chats += ',';
        chats += unreadChat(contact, ++stamp, bodyFor(body, contact).toStdString());
    }
    return bench::unreadMessagesLine(chats);
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The longest time the event loop was held, and the processor time the thread itself spent
// in it: on a loaded machine the rest is the time the thread waited for a processor.
struct Block {
    double ms{};
    double cpuMs{};
};

// Each console line is handled in its own turn of the event loop, as the browser delivers
// them; a zero-interval timer between them notices how long each turn held the loop.
Block longestBlock(Chatbot& bot, long long& stamp) {
    std::vector<std::string> lines;
    for (int tick = 0; tick < kBurstMessages / kContacts; ++tick)
        lines.push_back(monitorLine(tick, stamp));

    EngineEvents engine;
    QueryMarks marks;
    ConsoleProtocol protocol{engine, marks};
    QObject::connect(&engine, &EngineEvents::OnGetUnReadMessages, &engine,
                     [&bot](TChatList* chats) {
                         if (chats)
                             bot.intake().OnGetUnReadMessages(*chats);
                     });

    Block longest;
    QElapsedTimer sinceTick;
    double cpuAtTick = threadCpuMs();
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, &probe, [&] {
        const double ms = double(sinceTick.nsecsElapsed()) / 1e6;
        const double cpu = threadCpuMs();
        if (ms > longest.ms)
            longest = {ms, cpu - cpuAtTick};
        cpuAtTick = cpu;
        sinceTick.restart();
    });

    QEventLoop loop;
    std::size_t next = 0;
    // The burst ends when the last chat has been answered, not when the last line arrived.
    std::function<void()> deliverNext = [&] {
        if (next == lines.size()) {
            if (bot.intake().pendingChats() == 0)
                loop.quit();
            else
                QTimer::singleShot(0, &loop, deliverNext);
            return;
        }
        protocol.process(std::string_view{lines[next++]});
        QTimer::singleShot(0, &loop, deliverNext);
    };
    sinceTick.start();
    probe.start();
    QTimer::singleShot(0, &loop, deliverNext);
    loop.exec();
    probe.stop();
    if (engine.errors)
        std::exit(1);
    return longest;
}

// ---- the run --------------------------------------------------------------------------

struct Run {
    std::unique_ptr<Database> db;
    RealClock clock;
    TestPlatform doubles;
    PlatformServices platform;
    RecordingEngine engine;
    std::unique_ptr<Chatbot> bot;
    double stamp{};
};

bool prepare(Run& run, const QString& folder) {
    DatabaseInstaller installer{folder, {QStringLiteral("0"), {}}};
    if (installer.install() != DatabaseInstaller::Result::Installed) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(installer.report()));
        return false;
    }
    fillTables(installer.databaseFile());
    run.db = Database::open(installer.databaseFile());
    run.db->execute(QStringLiteral("update tab_chatbotAtivo set Ligado = true"));
    run.platform = run.doubles.services();
    run.platform.clock = &run.clock;
    run.bot = std::make_unique<Chatbot>(
        run.engine, *run.db, run.platform,
        ChatbotSettings{
            QStringLiteral("QWERTYUIOPASDFGH"), 600000, 1200, QStringLiteral("Android"), {}});
    run.bot->intake().setEditorTicked(true);
    return true;
}

// To a tenth of a byte, a rounded zero without the minus sign of a tiny negative.
double shown(double perConversation) {
    return std::round(perConversation * 10.0) / 10.0 + 0.0;
}

// The heap's growth over conversations run after the warm-up.
struct Memory {
    Heap start;
    Heap end;
    double growth{};
    int ended{};
    double chatbotPerConversation() const {
        return (growth - (end.sqliteBytes - start.sqliteBytes)) / double(ended);
    }
    double sqlitePerConversation() const {
        return (end.sqliteBytes - start.sqliteBytes) / double(ended);
    }
    double mallocPerConversation() const {
        return (end.mallocInUse - end.sqliteBytes - start.mallocInUse + start.sqliteBytes) /
               double(ended);
    }
};

// Untimed: every contact goes through `conversations / kContacts` whole conversations.
Memory conversationsMemory(Run& run) {
    Memory memory;
    memory.start = Heap::now();
    bench::startHeapWindow();
    runMessages(*run.bot, run.stamp, kMeasuredConversations * kConversationLength, [](int) {});
    memory.growth = double(bench::heapWindowGrowth());
    bench::stopHeapWindow();
    memory.end = Heap::now();
    memory.ended = kMeasuredConversations;
    return memory;
}

int doNotSendRows(Database& db) {
    return db.select(QStringLiteral("select * from tab_numeronaoenvio")).count();
}

// The recording engine must have seen the answers the conversations call for.
bool answered(Run& run, int exits) {
    const TBotManager& gestor = run.bot->Gestor();
    std::printf("engine: %ld read marks, %ld texts (%ld with buttons), %ld files; "
                "%d exits recorded; %lld conversations live, %d awaiting release\n",
                run.engine.reads, run.engine.texts, run.engine.withButtons, run.engine.files,
                doNotSendRows(*run.db), static_cast<long long>(gestor.Conversas().size()),
                gestor.retiredCount());
    return run.engine.withButtons > 0 && doNotSendRows(*run.db) == exits &&
           gestor.Conversas().isEmpty() && gestor.retiredCount() == 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app{argc, argv};
    if (argc < 2) {
        std::fprintf(stderr, "usage: chatbot_turn_bench <folder>\n");
        return 2;
    }
    Run run;
    if (!prepare(run, QString::fromLocal8Bit(argv[1])))
        return 1;
    const double floor = floorMs(run.db->fileName());
    std::printf("reply table: %d entries (%d with buttons), %d start words; floor: %.3f ms to "
                "read it once through the sqlite3 C API\n",
                kNumberedEntries + int(std::size(reservedEntries)),
                1 + kNumberedEntries / kButtonEvery, kStartWords, floor);

    setMode(*run.db, "0");
    const std::vector<double> direct =
        runMessages(*run.bot, run.stamp, kMessagesPerMode, [](int) {});
    printTimes("direct mode", direct);
    setMode(*run.db, "1");
    const std::vector<double> managed =
        runMessages(*run.bot, run.stamp, kMessagesPerMode, [](int) {});
    printTimes("managed turns", managed);
    const Memory memory = conversationsMemory(run);
    const int exits = 2 * kMessagesPerMode / kConversationLength + kMeasuredConversations;
    if (!answered(run, exits))
        return 1;
    std::printf("memory: over %d conversations after the %d of the managed turns, per ended "
                "conversation %+.1f bytes held outside SQLite (target 0), %+.0f bytes in "
                "SQLite's page cache; malloc's count, its cache of freed blocks included: %+.0f "
                "bytes\n",
                memory.ended, kMessagesPerMode / kConversationLength,
                shown(memory.chatbotPerConversation()), memory.sqlitePerConversation(),
                memory.mallocPerConversation());

    auto stamp = static_cast<long long>(run.stamp);
    const auto burst = [&](const char* machine) {
        setMode(*run.db, "1");
        const long readsBefore = run.engine.reads;
        const Block managedBlock = longestBlock(*run.bot, stamp);
        setMode(*run.db, "0");
        const Block directBlock = longestBlock(*run.bot, stamp);
        // Every message of both bursts must have been taken (each is marked read once).
        if (run.engine.reads - readsBefore != 2 * kBurstMessages) {
            std::fprintf(stderr, "burst: %ld read marks for %d messages\n",
                         run.engine.reads - readsBefore, 2 * kBurstMessages);
            std::exit(1);
        }
        std::printf("burst of %d messages from %d contacts, one console line per monitor tick, "
                    "%s: longest event-loop block %.1f ms managed (%.1f on the processor), "
                    "%.1f ms direct (%.1f) (target %.0f)\n",
                    kBurstMessages, kContacts, machine, managedBlock.ms, managedBlock.cpuMs,
                    directBlock.ms, directBlock.cpuMs, kTargetBlockMs);
    };
    burst("quiet machine");
    {
        const bench::BusyCore busy;
        if (!busy.running()) {
            std::fprintf(stderr, "burst: the spinning process could not be started\n");
            return 1;
        }
        burst("one core kept busy");
    }

    const double worstMedian = std::max(quantile(direct, 0.5), quantile(managed, 0.5));
    std::printf("chatbot_turn: %.2f x floor (target %.1f)\n", worstMedian / floor, kTargetRatio);
    return 0;
}

#include "ChatbotTurnBench.moc"
