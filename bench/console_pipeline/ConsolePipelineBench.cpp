// Throughput of the console pipeline: envelope, payload parse, typed mapping and dispatch;
// and, on the same lines in the same run, the limit: bare simdjson making the same parses
// (envelope, payload text, the sent message's own JSON text) and nothing else.
// Usage: console_pipeline_bench <folder>. Writes the generated lines to <folder>/big.txt and
// <folder>/small.txt (one line each row) so a peer parser can time the same input.
#include "engine/protocol/ConsoleProtocol.h"
#include "support/ConsoleLines.h"

#include <simdjson.h>

#include <QFile>
#include <QString>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace tulipax;

// Touches what a handler would read, so the mapping cannot be skipped.
class CountingEngine final : public EngineNotifications {
public:
    // Adds each chat's message count and id length, so every mapped chat in the list has to be
    // built and read.
    void unreadMessages(TChatList& chats) override {
        for (const auto& chat : chats.Result)
            seen += chat->Messages.size() + chat->Id.size();
    }
    // Reads the two strings of the typed answer, so the nested payload must really be mapped to
    // fill them.
    void sentTextMessageEx(TResponsesendTextMessage& sent) override {
        seen += sent.SeuID.size() + sent.Telefone.size();
    }
    // Errors also count, so a run whose lines all fail still leaves seen above zero.
    void error(const QString&, const QString&) override { ++seen; }
    // main returns 1 when this stays zero, which flags a run in which nothing reached the engine.
    std::size_t seen{};
};

// Builds one message object whose ids, timestamps and row ids vary with chat and index; for chat
// 3, index 1 the number is 5511980000003 and the rowId is 900000 + 9 + 1 = 900010.
std::string message(int chat, int index) {
    const std::string number = std::string{"55119"} + std::to_string(80000000 + chat);
    const std::string id =
        "false_" + number + "@c.us_3EB0" + std::to_string(100000 + chat * 7 + index);
    return R"({"id":")" + id + R"(","body":"Olá, bom dia! Vocês entregam amanhã? )" +
           std::to_string(index) + R"(","type":"chat","t":1700000)" +
           std::to_string(chat * 10 + index) + R"(,"notifyName":"Cliente )" + std::to_string(chat) +
           R"(","from":")" + number +
           R"(@c.us","to":"5511912345678@c.us","self":"in","ack":1,"invis":false,"isNewMsg":true,"star":false,"recvFresh":true,"broadcast":false,"mentionedJidList":[],"isForwarded":false,"labels":[],"sender":{"id":")" +
           number + R"(@c.us","name":"Cliente","pushname":"Cliente )" + std::to_string(chat) +
           R"(","type":"in","isBusiness":false,"isEnterprise":false,"isMe":false,"isMyContact":true,"isPSA":false,"isUser":true,"isWAContact":true,"labels":[],"profilePicThumbObj":{"eurl":"https://media.example/v/t61/abc)" +
           std::to_string(chat) + R"(.jpg?ccb=11-4&oh=01_AdSx&oe=65A1B2C3","id":")" + number +
           R"(@c.us","img":"https://media.example/v/t61/abc.jpg","imgFull":"https://media.example/v/t61/abc_full.jpg","tag":"1680000000"},"formattedName":"+55 11 9)" +
           std::to_string(80000000 + chat) +
           R"(","statusMute":false,"isContactSyncCompleted":1},"timestamp":1700000)" +
           std::to_string(chat * 10 + index) +
           R"(,"content":"Olá, bom dia!","isGroupMsg":false,"isMMS":false,"isMedia":false,"isNotification":false,"isPSA":false,"chatId":")" +
           number + R"(@c.us","fromMe":false,"rowId":)" +
           std::to_string(900000 + chat * 3 + index) +
           R"(,"isViewOnce":false,"hasReaction":false})";
}

// Three messages per chat, joined with a comma before every one but the first, sharing the chat's
// phone number.
std::string chat(int index) {
    const std::string number = std::string{"55119"} + std::to_string(80000000 + index);
    std::string messages;
    for (int m = 0; m < 3; ++m) {
        if (m)
            messages += ',';
        messages += message(index, m);
    }
    return R"({"id":")" + number +
           R"(@c.us","pendingMsgs":false,"lastReceivedKey":{"fromMe":false,"remote":")" + number +
           R"(@c.us","id":"3EB0ABCDEF","_serialized":"false_)" + number +
           R"(@c.us_3EB0ABCDEF"},"t":1700000000,"unreadCount":3,"archive":false,"isReadOnly":false,"modifyTag":123456,"muteExpiration":0,"notSpam":true,"pin":0,"msgs":null,"kind":"chat","isGroup":false,"contact":{"id":")" +
           number +
           R"(@c.us","name":"Cliente","pushname":"Cliente","type":"in","isMe":false,"isMyContact":true,"isPSA":false,"isBusiness":false,"isEnterprise":false,"isUser":true,"isWAContact":true,"formattedName":"+55 11 9)" +
           std::to_string(80000000 + index) + R"(","statusMute":false},"presence":{"id":")" +
           number + R"(@c.us","chatstates":[]},"messages":[)" + messages +
           R"(],"formattedTitle":"Cliente","unreadMentionCount":0,"hasUnreadMention":false,"archiveAtMentionViewedInDrawer":false,"hasChatBeenOpened":true,"ephemeralDuration":0})";
}

// Two hundred chats of three messages each, so the single line carries 600 messages before
// bench::unreadMessagesLine wraps it.
std::string unreadLine() {
    std::string chats;
    for (int c = 0; c < 200; ++c) {
        if (c)
            chats += ',';
        chats += chat(c);
    }
    return bench::unreadMessagesLine(chats);
}

// The sent message is JSON quoted into the inner answer, and that answer is quoted again into the
// envelope's result, so reading it takes three parses; index 7 yields seuID "envio-7".
std::string answerLine(int index) {
    const std::string inner =
        R"({"result":{"seuID":"envio-)" + std::to_string(index) + R"(","jsonMessage":")" +
        bench::quotedJson(R"({"id":"true_5511987654321@c.us_3EB0)" + std::to_string(index) +
                          R"(","ack":0,"body":"Pedido confirmado"})") +
        R"("}})";
    return R"({"name":"SendTextMessageEx","result":")" + bench::quotedJson(inner) + R"("})";
}

// If the file cannot be opened the lines are silently not written and the timing still runs; each
// line ends with a newline, and the QFile closes when it goes out of scope.
void save(const QString& path, const std::vector<std::string>& lines) {
    QFile file{path};
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const std::string& line : lines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        file.write("\n");
    }
}

// Converts a steady_clock span to fractional seconds for the per-round division.
double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The parses the pipeline cannot avoid, with one reused parser per nesting level.
class BareParses final {
public:
    // Returns something that depends on every parse, so none can be skipped.
    std::size_t parse(std::string_view line) {
        // The return codes tell apart where the chain stopped: 0 for the envelope or a non-string
        // result, 1 for the payload, the payload size when jsonMessage is missing, 2 when the
        // message fails, else the message size.
        simdjson::dom::element envelope;
        std::string_view payload;
        if (m_envelope.parse(line).get(envelope) != simdjson::SUCCESS ||
            envelope["result"].get_string().get(payload) != simdjson::SUCCESS)
            return 0;
        simdjson::dom::element answer;
        if (m_payload.parse(payload).get(answer) != simdjson::SUCCESS)
            return 1;
        std::string_view message;
        if (answer.at_pointer("/result/jsonMessage").get_string().get(message) != simdjson::SUCCESS)
            return payload.size();
        simdjson::dom::element sent;
        return m_message.parse(message).get(sent) == simdjson::SUCCESS ? message.size() : 2;
    }

private:
    // Each string_view taken at one level points into the document of the parser before it, so one
    // parser per level keeps a later parse from overwriting text still being read.
    simdjson::dom::parser m_envelope;
    simdjson::dom::parser m_payload;
    simdjson::dom::parser m_message;
};

// Seconds per round of `work`, after three rounds to warm up.
template <class Work> double perRound(int rounds, Work work) {
    // The warm-up rounds are untimed and let the parsers and caches reach a steady state before
    // the clock starts.
    for (int i = 0; i < 3; ++i)
        work();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        work();
    // Divides the total elapsed time by the round count, so rounds must be above zero.
    return seconds(std::chrono::steady_clock::now() - start) / rounds;
}

} // namespace

int main(int argc, char** argv) {
    // Without an argument the lines are written to the current directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const std::string big = unreadLine();
    std::vector<std::string> small;
    for (int i = 0; i < 10000; ++i)
        small.push_back(answerLine(i));
    // The big line goes out as a file of one row, matching what the peer parser reads.
    save(folder + QStringLiteral("/big.txt"), {big});
    save(folder + QStringLiteral("/small.txt"), small);

    CountingEngine engine;
    QueryMarks marks;
    // The protocol delivers its results to the counting engine, so dispatch can be seen in
    // engine.seen.
    ConsoleProtocol protocol{engine, marks};
    const int bigRounds = 100;
    // Five rounds over the 10000 answers make 50000 process calls, against 100 calls on the big
    // line.
    const int smallRounds = 5;
    const double oursBig = perRound(bigRounds, [&] { protocol.process(big); });
    const double oursSmall = perRound(smallRounds, [&] {
        for (const std::string& line : small)
            protocol.process(line);
    });

    BareParses bare;
    // Summing every parse result into sink keeps the bare parses observable.
    std::size_t sink = 0;
    const double limitBig = perRound(bigRounds, [&] { sink += bare.parse(big); });
    const double limitSmall = perRound(smallRounds, [&] {
        for (const std::string& line : small)
            sink += bare.parse(line);
    });

    // Megabytes here are 2^20 bytes.
    const double mb = 1024.0 * 1024.0;
    // Throughput is the line size in MB divided by the seconds per round, so a halved round time
    // doubles the figure.
    std::printf("big line (%.2f MB): ours %.1f MB/s, simdjson %.1f MB/s\n", double(big.size()) / mb,
                double(big.size()) / mb / oursBig, double(big.size()) / mb / limitBig);
    std::printf("small answers (%zu lines): ours %.0f lines/s, simdjson %.0f lines/s\n",
                small.size(), double(small.size()) / oursSmall, double(small.size()) / limitSmall);
    // Raw seconds per round in name-value rows for scripts that compare this run with the peer
    // parser.
    std::printf("ours_big %.9f\nours_small %.9f\nlimit_big %.9f\nlimit_small %.9f\n", oursBig,
                oursSmall, limitBig, limitSmall);
    // Exits with 1 when either the pipeline or the bare parses produced nothing.
    return engine.seen == 0 || sink == 0 ? 1 : 0;
}
