#include "engine/protocol/ConsoleProtocol.h"

#include "engine/protocol/EnvelopeScan.h"
#include "engine/protocol/ProtocolLog.h"
#include "engine/runtime/TranslatorInject.h"

#include <simdjson.h>

#include <array>

namespace tulipax {
namespace {

namespace dom = simdjson::dom;
using H = TTypeHeader;

constexpr std::string_view emptyResult{R"({"result":[]})"};

// Answers wrapped as {"result":<object>}: the 10 characters in front and the closing brace
// go, so that the inner object is parsed.
std::string_view innerCut(std::string_view payload) {
    if (payload.size() < 11)
        return {};
    return payload.substr(10, payload.size() - 11);
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool isQrHeader(TTypeHeader header) {
    return header == H::Th_GetQrCodeForm || header == H::Th_GetQrCodeWEB;
}

// Copies `text` into `buffer` with the parser's padding behind it.
std::string_view padded(std::string& buffer, std::string_view text) {
    buffer.reserve(text.size() + jsonPadding());
    buffer.assign(text);
    return buffer;
}

} // namespace

struct ConsoleProtocol::Route {
    TTypeHeader header;
    void (ConsoleProtocol::*handle)(TTypeHeader, std::string_view, std::string_view);
};

ConsoleProtocol::ConsoleProtocol(EngineNotifications& engine, QueryMarks& marks, ProtocolLog* log)
    : m_engine{engine}
    , m_marks{marks}
    , m_log{log} {}

ConsoleProtocol::~ConsoleProtocol() = default;

void ConsoleProtocol::process(const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    process(std::string_view{utf8.constData(), static_cast<std::size_t>(utf8.size())});
}

void ConsoleProtocol::process(std::string_view utf8Line) {
    if (utf8Line.empty() || utf8Line == emptyResult)
        return;
    Envelope envelope;
    if (!readEnvelope(utf8Line, envelope))
        return;
    const TTypeHeader header = typeHeaderFromName(envelope.name);
    if (header == H::Th_None) {
        if (!envelope.payload.empty()) {
            const QString payload = toQString(envelope.payload);
            write(engineText(EngineText::UnknownClass), payload);
            m_engine.error(engineText(EngineText::UnknownScriptReturn), payload);
        }
        return;
    }
    if (envelope.payload == emptyResult) {
        write(QStringLiteral("CONSOLE"), toQString(utf8Line));
        return;
    }
    if (!isQrHeader(header))
        m_engine.hideQrCode();
    dispatch(header, envelope.payload, utf8Line);
}

bool ConsoleProtocol::readPlainEnvelope(std::string_view line, Envelope& envelope) {
    const std::size_t needed = line.size() + jsonPadding();
    if (m_unescapedCapacity < needed) {
        m_unescaped = std::make_unique_for_overwrite<char[]>(needed);
        m_unescapedCapacity = needed;
    }
    std::string_view name;
    std::size_t size = 0;
    if (!scanPlainEnvelope(line, name, m_unescaped.get(), size))
        return false;
    envelope.name = toQString(name);
    envelope.payload = {m_unescaped.get(), size};
    return true;
}

bool ConsoleProtocol::readEnvelope(std::string_view line, Envelope& envelope) {
    // Almost every line is a name and a JSON text; those skip the general parse of the
    // whole line and the copies around it.
    if (readPlainEnvelope(line, envelope))
        return true;
    m_payload.clear();
    const QString error = withParsedJson(
        padded(m_line, line),
        [&](const dom::element& root) {
            if (!root.is_object())
                return;
            std::string_view name;
            if (root["name"].get_string().get(name) == simdjson::SUCCESS)
                envelope.name = toQString(name);
            dom::element result;
            if (root["result"].get(result) != simdjson::SUCCESS || result.is_null())
                return;
            std::string_view text;
            if (result.get_string().get(text) == simdjson::SUCCESS)
                envelope.payload = padded(m_payload, text);
            else
                envelope.payload = padded(m_payload, simdjson::minify(result));
        },
        true);
    if (!error.isEmpty()) {
        write(QStringLiteral("ERROR TResponseConsoleMessage\n"), error);
        return false;
    }
    return true;
}

void ConsoleProtocol::dispatch(TTypeHeader header, std::string_view payload,
                               std::string_view line) {
    static constexpr std::array<Route, 33> routes{{
        {H::Th_GetAllContacts, &ConsoleProtocol::onAllContacts},
        {H::Th_GetAllChats, &ConsoleProtocol::onAllChats},
        {H::Th_GetUnreadMessages, &ConsoleProtocol::onChats},
        {H::Th_GetAllGroupContacts, &ConsoleProtocol::onNotify<TClassAllGroupContacts>},
        {H::Th_GetBatteryLevel, &ConsoleProtocol::onValue<TResponseBattery>},
        {H::Th_GetQrCodeForm, &ConsoleProtocol::onQrCode},
        {H::Th_GetQrCodeWEB, &ConsoleProtocol::onQrCode},
        {H::Th_GetMyNumber, &ConsoleProtocol::onValue<TResponseMyNumber>},
        {H::Th_OnChangeConnect, &ConsoleProtocol::onChangeConnect},
        {H::Th_getIsDelivered, &ConsoleProtocol::onValue<TResponseIsDelivered>},
        {H::Th_GetCheckIsValidNumber, &ConsoleProtocol::onNotify<TResponseCheckIsValidNumber>},
        {H::Th_GetCheckIsConnected, &ConsoleProtocol::onNotify<TResponseCheckIsConnected>},
        {H::Th_GetProfilePicThumb, &ConsoleProtocol::onNotify<TResponseGetProfilePicThumb>},
        {H::Th_getAllGroups, &ConsoleProtocol::onNotify<TRetornoAllGroups>},
        {H::Th_getAllGroupAdmins, &ConsoleProtocol::onNotify<TRetornoAllGroupAdmins>},
        {H::Th_GetStatusMessage, &ConsoleProtocol::onInner<TResponseStatusMessage>},
        {H::Th_GetGroupInviteLink, &ConsoleProtocol::onInviteLink},
        {H::Th_GetMe, &ConsoleProtocol::onInner<TGetMeClass>},
        {H::Th_NewCheckIsValidNumber, &ConsoleProtocol::onInner<TReturnCheckNumber>},
        {H::Th_GetCheckIsBeta, &ConsoleProtocol::onValue<TResponseIsBeta>},
        {H::Th_getMessageById, &ConsoleProtocol::onMessagesList},
        {H::Th_SendFileMessage, &ConsoleProtocol::onNotify<TMessagesClass>},
        {H::Th_SendTextMessage, &ConsoleProtocol::onNotify<TMessagesClass>},
        {H::Th_SendListMessage, &ConsoleProtocol::onNotify<TMessagesClass>},
        {H::Th_SendTextMessageEx, &ConsoleProtocol::onNotify<TResponsesendTextMessage>},
        {H::Th_SendFileMessageEx, &ConsoleProtocol::onNotify<TResponsesendTextMessage>},
        {H::Th_SendListMessageEx, &ConsoleProtocol::onNotify<TResponsesendTextMessage>},
        {H::Th_IncomingiCall, &ConsoleProtocol::onIncomingCall},
        {H::Th_ProductCatalog, &ConsoleProtocol::onProductCatalog},
        {H::Th_WPPCrashMonitor, &ConsoleProtocol::onCrashMonitor},
        {H::Th_CheckNumberExists, &ConsoleProtocol::onInner<TReturnCheckNumberExists>},
        {H::Th_getLastSeen, &ConsoleProtocol::onNotify<TReturngetLastSeen>},
        {H::Th_getMessages, &ConsoleProtocol::onChats},
    }};
    for (const Route& route : routes) {
        if (route.header == header)
            return (this->*route.handle)(header, payload, line);
    }
    onLogOnly(header, payload, line);
}

void ConsoleProtocol::notify(TTypeHeader header, const QString& value, TClassPadrao* result) {
    m_lastHeader = header;
    m_engine.notify(header, value, result);
}

void ConsoleProtocol::write(const QString& caption, const QString& text) {
    if (m_log && m_log->enabled())
        m_log->write(caption, text);
}

template <class T>
void ConsoleProtocol::onNotify(TTypeHeader header, std::string_view payload, std::string_view) {
    const auto answer = parseResponse<T>(payload, m_log, true);
    notify(header, {}, answer.get());
}

template <class T>
void ConsoleProtocol::onInner(TTypeHeader header, std::string_view payload, std::string_view) {
    const auto answer = parseResponse<T>(innerCut(payload), m_log, true);
    notify(header, {}, answer.get());
}

template <class T>
void ConsoleProtocol::onValue(TTypeHeader header, std::string_view payload, std::string_view) {
    const auto answer = parseResponse<T>(payload, m_log, true);
    notify(header, answer->Result, nullptr);
}

void ConsoleProtocol::onAllContacts(TTypeHeader, std::string_view payload, std::string_view) {
    const auto contacts = parseResponse<TRetornoAllContacts>(payload, m_log, true);
    m_marks.gettingContact = false;
    m_engine.allContacts(*contacts);
}

void ConsoleProtocol::onChats(TTypeHeader header, std::string_view payload, std::string_view) {
    const auto chats = parseResponse<TChatList>(payload, m_log, true);
    m_marks.gettingChats = false;
    notify(header, {}, chats.get());
}

void ConsoleProtocol::onAllChats(TTypeHeader header, std::string_view payload, std::string_view) {
    m_chatList = parseResponse<TChatList>(payload, m_log, true);
    m_marks.gettingChats = false;
    notify(header, {}, m_chatList.get());
}

void ConsoleProtocol::onQrCode(TTypeHeader header, std::string_view, std::string_view line) {
    m_engine.qrCode(header, toQString(line));
    notify(H::Th_GetQrCodeWEB, {}, nullptr);
}

void ConsoleProtocol::onChangeConnect(TTypeHeader, std::string_view payload, std::string_view) {
    const auto change = parseResponse<TOnChangeConnect>(payload, m_log, true);
    if (change->Result)
        return;
    m_engine.connectionLost();
    notify(H::Th_ForceDisconnect, {}, nullptr);
}

void ConsoleProtocol::onInviteLink(TTypeHeader, std::string_view payload, std::string_view) {
    m_engine.groupInviteLink(toQString(payload));
}

void ConsoleProtocol::onIncomingCall(TTypeHeader header, std::string_view, std::string_view line) {
    const auto call = parseResponse<TIncomingiCall>(padded(m_line, line), m_log, true);
    notify(header, {}, call.get());
}

void ConsoleProtocol::onMessagesList(TTypeHeader header, std::string_view payload,
                                     std::string_view) {
    m_messagesList = parseResponse<TMessagesList>(payload, m_log, true);
    notify(header, {}, m_messagesList.get());
}

void ConsoleProtocol::onProductCatalog(TTypeHeader header, std::string_view payload,
                                       std::string_view) {
    m_productList = parseResponse<TProductsList>(payload, m_log, true);
    notify(header, {}, m_productList.get());
}

void ConsoleProtocol::onCrashMonitor(TTypeHeader header, std::string_view payload,
                                     std::string_view) {
    m_wppCrash = parseResponse<TWppCrashClass>(payload, m_log, true);
    notify(header, {}, m_wppCrash.get());
}

void ConsoleProtocol::onLogOnly(TTypeHeader, std::string_view payload, std::string_view) {
    // Reserved and connection-state headers: parsed for the log, no event.
    parseResponse<TClassPadraoString>(payload, m_log, true);
}

} // namespace tulipax
