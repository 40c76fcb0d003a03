// Feeds arbitrary console lines through envelope processing, the typed mapping and the
// snippet text encoder.
#include "engine/protocol/ConsoleProtocol.h"
#include "engine/protocol/ProtocolLog.h"
#include "engine/protocol/ScriptText.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace tulipax;

// Touches the answers that carry the most, so their mapping cannot be skipped.
class DiscardingEngine final : public EngineNotifications, public HostActions {
public:
    void notify(TTypeHeader header) override { sink += static_cast<std::size_t>(header); }
    void error(const QString& text, const QString& extra) override {
        sink += text.size() + extra.size();
    }
    void myNumber(const QString& value) override { sink += value.size(); }
    void groupInviteLink(const QString& invite) override { sink += invite.size(); }
    void unreadMessages(TChatList& chats) override { sink += chats.ToJsonString().size(); }
    void allContacts(TRetornoAllContacts& contacts) override { sink += contacts.Result.size(); }
    void allGroups(TRetornoAllGroups& groups) override { sink += groups.Numbers.size(); }
    void incomingCall(TIncomingiCall& call) override { sink += call.ToJsonString().size(); }
    void sentTextMessageEx(TResponsesendTextMessage& answer) override {
        sink += answer.ToJsonString().size();
    }
    void qrCode(TTypeHeader, const QString& envelope) override { sink += envelope.size(); }
    void hideQrCode() override {}
    void connectionLost() override {}
    std::size_t sink{};
};

class DiscardingLog final : public ProtocolLog {
public:
    bool enabled() const override { return true; }
    void write(const QString& caption, const QString& text) override {
        sink += caption.size() + text.size();
    }
    std::size_t sink{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DiscardingEngine engine;
    static DiscardingLog log;
    static QueryMarks marks;
    static ConsoleProtocol protocol{engine, marks, &log, &engine};
    const std::string_view line{reinterpret_cast<const char*>(data), size};
    protocol.process(line);
    // The same bytes as a payload of the classes with their own cuts and unwrapping.
    parseResponse<TResponsesendTextMessage>(line, &log);
    parseResponse<TRetornoAllGroups>(line, &log);
    parseResponse<TIncomingiCall>(line, &log);
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const QString escaped = ScriptText::escapeText(text);
    // Nothing may end the JavaScript string early: every quote is preceded by an odd run
    // of backslashes, and no raw line terminator remains.
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char16_t c = escaped.at(i).unicode();
        if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029)
            __builtin_trap();
        if (c == u'"') {
            qsizetype slashes = 0;
            for (qsizetype j = i - 1; j >= 0 && escaped.at(j) == u'\\'; --j)
                ++slashes;
            if (slashes % 2 == 0)
                __builtin_trap();
        }
    }
    return 0;
}
