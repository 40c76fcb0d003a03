// Throughput of the console pipeline: envelope, payload parse, typed mapping and dispatch.
// Usage: console_pipeline_bench <folder>. Writes the generated lines to <folder>/big.txt and
// <folder>/small.txt (one line each row) so a peer parser can time the same input.
#include "engine/protocol/ConsoleProtocol.h"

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
    void notify(TTypeHeader, const QString& value, TClassPadrao* result) override {
        seen += value.size();
        if (auto* chats = dynamic_cast<TChatList*>(result)) {
            for (const auto& chat : chats->Result)
                seen += chat->Messages.size() + chat->Id.size();
        } else if (auto* sent = dynamic_cast<TResponsesendTextMessage*>(result)) {
            seen += sent->SeuID.size() + sent->Telefone.size();
        }
    }
    void allContacts(TRetornoAllContacts&) override {}
    void groupInviteLink(const QString&) override {}
    void qrCode(TTypeHeader, const QString&) override {}
    void hideQrCode() override {}
    void connectionLost() override {}
    void error(const QString&, const QString&) override { ++seen; }
    std::size_t seen{};
};

// JSON text as it appears inside the envelope's result string.
std::string quoted(const std::string& json) {
    std::string out;
    out.reserve(json.size() + json.size() / 8);
    for (const char c : json) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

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

std::string chat(int index) {
    const std::string number = std::string{"55119"} + std::to_string(80000000 + index);
    std::string messages;
    for (int m = 0; m < 3; ++m)
        messages += (m ? std::string{","} : std::string{}) + message(index, m);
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

std::string unreadLine() {
    std::string chats;
    for (int c = 0; c < 200; ++c)
        chats += (c ? std::string{","} : std::string{}) + chat(c);
    return R"({"name":"getUnreadMessages","result":")" + quoted(R"({"result":[)" + chats + "]}") +
           R"("})";
}

std::string answerLine(int index) {
    const std::string inner =
        R"({"result":{"seuID":"envio-)" + std::to_string(index) + R"(","jsonMessage":")" +
        quoted(R"({"id":"true_5511987654321@c.us_3EB0)" + std::to_string(index) +
               R"(","ack":0,"body":"Pedido confirmado"})") +
        R"("}})";
    return R"({"name":"SendTextMessageEx","result":")" + quoted(inner) + R"("})";
}

void save(const QString& path, const std::vector<std::string>& lines) {
    QFile file{path};
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const std::string& line : lines) {
        file.write(line.data(), static_cast<qint64>(line.size()));
        file.write("\n");
    }
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const std::string big = unreadLine();
    std::vector<std::string> small;
    for (int i = 0; i < 10000; ++i)
        small.push_back(answerLine(i));
    save(folder + QStringLiteral("/big.txt"), {big});
    save(folder + QStringLiteral("/small.txt"), small);

    CountingEngine engine;
    QueryMarks marks;
    ConsoleProtocol protocol{engine, marks};
    for (int i = 0; i < 3; ++i)
        protocol.process(big);

    const int bigRounds = 100;
    const auto bigStart = std::chrono::steady_clock::now();
    for (int i = 0; i < bigRounds; ++i)
        protocol.process(big);
    const double bigTime = seconds(std::chrono::steady_clock::now() - bigStart);

    std::size_t smallBytes = 0;
    for (const std::string& line : small)
        smallBytes += line.size() + 1;
    const int smallRounds = 5;
    const auto smallStart = std::chrono::steady_clock::now();
    for (int r = 0; r < smallRounds; ++r) {
        for (const std::string& line : small)
            protocol.process(line);
    }
    const double smallTime = seconds(std::chrono::steady_clock::now() - smallStart);

    const double mb = 1024.0 * 1024.0;
    const double bigBytes = double(big.size()) * bigRounds;
    const double smallTotal = double(smallBytes) * smallRounds;
    std::printf("big line: %.2f MB, %.1f MB/s, %.0f lines/s\n", double(big.size()) / mb,
                bigBytes / mb / bigTime, bigRounds / bigTime);
    std::printf("small answers: %.1f MB/s, %.0f lines/s\n", smallTotal / mb / smallTime,
                10000.0 * smallRounds / smallTime);
    std::printf("ours_mbps %.3f\n", (bigBytes + smallTotal) / mb / (bigTime + smallTime));
    std::printf("ours_big_seconds_per_round %.9f\nours_small_seconds_per_round %.9f\n",
                bigTime / bigRounds, smallTime / smallRounds);
    return engine.seen == 0 ? 1 : 0;
}
