/*
 * Turns each line the page prints on its console into engine notifications. process converts the
 * line to UTF-8 in a reused buffer and splits it into a message name and a payload, trying a fast
 * scan first and a full JSON parse second. It then maps the name to a TTypeHeader. dispatch looks
 * the header up in the routeFor table, whose row says which part of the text to parse, which
 * request mark to clear and which member template delivers the answer; headers without a row are
 * parsed for the log only. m_text always points at the buffer the current payload view lives in,
 * and parseResponse receives it along with the view. m_qrShowing carries over between lines, so a
 * shown QR code is hidden when the first non-QR message arrives.
 */
#include "engine/protocol/ConsoleProtocol.h"

#include "engine/protocol/EnvelopeScan.h"
#include "engine/protocol/ProtocolLog.h"
#include "engine/runtime/TranslatorInject.h"

#include <simdjson.h>

#include <QStringEncoder>

#include <array>

namespace tulipax {
namespace {

namespace dom = simdjson::dom;
using H = TTypeHeader;

// A line that is exactly this text is dropped unseen, while a known message whose payload is this
// text is only logged under "CONSOLE".
constexpr std::string_view emptyResult{R"({"result":[]})"};

// Answers wrapped as {"result":<object>}: the 10 characters in front and the closing brace
// go, so that the inner object is parsed.
std::string_view innerCut(std::string_view payload) {
    // Anything shorter than the 10-character prefix plus the closing brace cannot hold an inner
    // object, so it yields an empty view. For example, {"result":{"a":1}} gives {"a":1}.
    if (payload.size() < 11)
        return {};
    return payload.substr(10, payload.size() - 11);
}

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The header a message name stands for; names are short ASCII words, looked up without
// building a text.
TTypeHeader headerOf(std::string_view name) {
    std::array<char16_t, 64> wide{};
    // A name longer than the 64-slot stack array goes through a full QString conversion instead.
    if (name.size() > wide.size())
        return typeHeaderFromName(toQString(name));
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Widening byte by byte is only correct for ASCII, so any byte from 0x80 up falls back to
        // a proper UTF-8 decode.
        if (static_cast<unsigned char>(name[i]) >= 0x80)
            return typeHeaderFromName(toQString(name));
        wide[i] = static_cast<char16_t>(name[i]);
    }
    return typeHeaderFromName(QStringView{wide.data(), static_cast<qsizetype>(name.size())});
}

bool isQrHeader(TTypeHeader header) {
    return header == H::Th_GetQrCodeForm || header == H::Th_GetQrCodeWEB;
}

// Room for `size` bytes in `buffer` with the parser's padding behind them. The bytes are
// left as they are, and a buffer an answer still shares is not written over.
char* writable(QByteArray& buffer, std::size_t size) {
    // The padding is requested as capacity but not counted in the size, so the parser may read
    // past the end without touching other memory.
    const auto needed = static_cast<qsizetype>(size + jsonPadding());
    if (!buffer.isDetached() || buffer.capacity() < needed)
        buffer = QByteArray(needed, Qt::Uninitialized);
    // The new size is set after the capacity check; a reused buffer keeps its old bytes until the
    // caller overwrites them.
    buffer.resize(static_cast<qsizetype>(size));
    return buffer.data();
}

// Copies `text` into `buffer` with the parser's padding behind it.
std::string_view padded(QByteArray& buffer, std::string_view text) {
    // The copy goes into the buffer's own storage, so the returned view stays valid until the
    // buffer is next written.
    char* out = writable(buffer, text.size());
    std::copy(text.begin(), text.end(), out);
    return {out, text.size()};
}

} // namespace

struct ConsoleProtocol::Route {
    // Each table row pairs a header with which part of the text to parse, how the answer counts
    // (Via), and the member template that parses and hands it on.
    TTypeHeader header;
    Cut cut;
    Via via;
    // The request-in-progress mark the answer clears, if any.
    bool QueryMarks::*mark;
    Deliver deliver;
};

ConsoleProtocol::ConsoleProtocol(EngineNotifications& engine, QueryMarks& marks, ProtocolLog* log,
                                 HostActions* host)
    : m_engine{engine}
    , m_marks{marks}
    , m_log{log}
    , m_host{host} {}

ConsoleProtocol::~ConsoleProtocol() = default;

// Every message kind the page sends, once. The message name is the header's name without
// "Th_" (see typeHeaderFromName); a kind without a row is parsed for the log only.
const ConsoleProtocol::Route* ConsoleProtocol::routeFor(TTypeHeader header) {
    using P = ConsoleProtocol;
    using E = EngineNotifications;
    // Short aliases keep each table row on one or two lines; `none` means the answer clears no
    // request mark.
    constexpr bool QueryMarks::*none = nullptr;
    constexpr bool QueryMarks::*chats = &QueryMarks::gettingChats;
    constexpr Cut payload = Cut::Payload;
    constexpr Cut inner = Cut::Inner;
    constexpr Via notify = Via::Notify;
    // Static, so the table is built once and the pointers returned by routeFor stay valid for the
    // program's life.
    static constexpr std::array<Route, 33> routes{{
        {H::Th_GetAllContacts, payload, Via::Direct, &QueryMarks::gettingContact,
         &P::deliver<TRetornoAllContacts, &E::allContacts>},
        {H::Th_GetAllChats, payload, notify, chats,
         &P::keep<TChatList, &P::m_chatList, &E::chatList>},
        {H::Th_GetUnreadMessages, payload, notify, chats,
         &P::deliver<TChatList, &E::unreadMessages>},
        {H::Th_getMessages, payload, notify, chats, &P::deliver<TChatList, &E::messages>},
        {H::Th_getMessageById, payload, notify, none,
         &P::keep<TMessagesList, &P::m_messagesList, &E::messageById>},
        {H::Th_IncomingiCall, Cut::Line, notify, none,
         &P::deliver<TIncomingiCall, &E::incomingCall>},
        {H::Th_SendTextMessage, payload, notify, none,
         &P::deliver<TMessagesClass, &E::sentTextMessage>},
        {H::Th_SendFileMessage, payload, notify, none,
         &P::deliver<TMessagesClass, &E::sentFileMessage>},
        {H::Th_SendListMessage, payload, notify, none,
         &P::deliver<TMessagesClass, &E::sentListMessage>},
        {H::Th_SendTextMessageEx, payload, notify, none,
         &P::deliver<TResponsesendTextMessage, &E::sentTextMessageEx>},
        {H::Th_SendFileMessageEx, payload, notify, none,
         &P::deliver<TResponsesendTextMessage, &E::sentFileMessageEx>},
        {H::Th_SendListMessageEx, payload, notify, none,
         &P::deliver<TResponsesendTextMessage, &E::sentListMessageEx>},
        {H::Th_getAllGroups, payload, notify, none, &P::deliver<TRetornoAllGroups, &E::allGroups>},
        {H::Th_getAllGroupAdmins, payload, notify, none,
         &P::deliver<TRetornoAllGroupAdmins, &E::allGroupAdmins>},
        {H::Th_GetAllGroupContacts, payload, notify, none,
         &P::deliver<TClassAllGroupContacts, &E::allGroupContacts>},
        {H::Th_GetCheckIsValidNumber, payload, notify, none,
         &P::deliver<TResponseCheckIsValidNumber, &E::checkIsValidNumber>},
        {H::Th_NewCheckIsValidNumber, inner, notify, none,
         &P::deliver<TReturnCheckNumber, &E::newCheckIsValidNumber>},
        {H::Th_CheckNumberExists, inner, notify, none,
         &P::deliver<TReturnCheckNumberExists, &E::numberExists>},
        {H::Th_getLastSeen, payload, notify, none, &P::deliver<TReturngetLastSeen, &E::lastSeen>},
        {H::Th_GetProfilePicThumb, payload, notify, none,
         &P::deliver<TResponseGetProfilePicThumb, &E::profilePicThumb>},
        {H::Th_GetStatusMessage, inner, notify, none,
         &P::deliver<TResponseStatusMessage, &E::statusMessage>},
        {H::Th_GetGroupInviteLink, payload, Via::Direct, none, &P::text<&E::groupInviteLink>},
        {H::Th_GetCheckIsConnected, payload, notify, none,
         &P::deliver<TResponseCheckIsConnected, &E::checkIsConnected>},
        {H::Th_GetMe, inner, notify, none, &P::deliver<TGetMeClass, &E::me>},
        {H::Th_ProductCatalog, payload, notify, none,
         &P::keep<TProductsList, &P::m_productList, &E::productCatalog>},
        {H::Th_WPPCrashMonitor, payload, notify, none,
         &P::keep<TWppCrashClass, &P::m_wppCrash, &E::crashMonitor>},
        {H::Th_GetBatteryLevel, payload, notify, none,
         &P::value<TResponseBattery, &E::batteryLevel>},
        {H::Th_GetMyNumber, payload, notify, none, &P::value<TResponseMyNumber, &E::myNumber>},
        {H::Th_getIsDelivered, payload, notify, none,
         &P::value<TResponseIsDelivered, &E::isDelivered>},
        {H::Th_GetCheckIsBeta, payload, notify, none, &P::value<TResponseIsBeta, &E::checkIsBeta>},
        {H::Th_GetQrCodeForm, Cut::Line, Via::Host, none, &P::qrCode},
        {H::Th_GetQrCodeWEB, Cut::Line, Via::Host, none, &P::qrCode},
        {H::Th_OnChangeConnect, payload, Via::Host, none, &P::changeConnect},
    }};
    // A linear scan in table order; a header missing from the table returns null, and callers
    // treat that as log-only.
    for (const Route& route : routes) {
        if (route.header == header)
            return &route;
    }
    return nullptr;
}

bool ConsoleProtocol::carriesAnswer(TTypeHeader header) {
    const Route* route = routeFor(header);
    // Host-only rows (the QR code and connection change) are not answers to a request.
    return route && route->via != Via::Host;
}

void ConsoleProtocol::process(const QString& line) {
    // Converted once, into a buffer kept between lines; everything after reads these bytes.
    QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    // requiredSpace is an upper bound for the encoded size; the buffer only ever grows, so steady
    // traffic allocates nothing.
    const auto room = static_cast<std::size_t>(encoder.requiredSpace(line.size()));
    if (m_lineUtf8Capacity < room) {
        m_lineUtf8 = std::make_unique_for_overwrite<char[]>(room);
        m_lineUtf8Capacity = room;
    }
    // appendToBuffer returns the end of what it wrote, which gives the real byte length of the
    // line.
    const char* end = encoder.appendToBuffer(m_lineUtf8.get(), line);
    process(std::string_view{m_lineUtf8.get(), static_cast<std::size_t>(end - m_lineUtf8.get())});
}

void ConsoleProtocol::process(std::string_view utf8Line) {
    if (utf8Line.empty() || utf8Line == emptyResult)
        return;
    Envelope envelope;
    if (!readEnvelope(utf8Line, envelope))
        return;
    const TTypeHeader header = headerOf(envelope.name);
    // An unknown name is reported to the engine only when it carries a payload; nameless or empty
    // lines pass silently.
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
    // Any non-QR message means the page has moved on from the login screen, so the code is hidden
    // once and the flag reset.
    if (m_qrShowing && !isQrHeader(header)) {
        m_qrShowing = false;
        if (m_host)
            m_host->hideQrCode();
    }
    dispatch(header, envelope.payload, utf8Line);
}

bool ConsoleProtocol::readPlainEnvelope(std::string_view line, Envelope& envelope) {
    // The scan writes its unescaped payload into m_unescaped, with room for as many bytes as the
    // whole line.
    char* out = writable(m_unescaped, line.size());
    std::string_view name;
    std::size_t size = 0;
    if (!scanPlainEnvelope(line, name, out, size))
        return false;
    // The buffer is cut back to the bytes the scan actually produced, keeping the padding behind
    // them.
    m_unescaped.resize(static_cast<qsizetype>(size));
    envelope.name = name;
    envelope.payload = {out, size};
    // Later parsing reads the payload view together with the buffer it lives in, so m_text must
    // follow it.
    m_text = &m_unescaped;
    return true;
}

bool ConsoleProtocol::readEnvelope(std::string_view line, Envelope& envelope) {
    // Almost every line is a name and a JSON text; those skip the general parse of the
    // whole line and the copies around it.
    if (readPlainEnvelope(line, envelope))
        return true;
    // Set before parsing, so a line without a usable result still leaves m_text pointing at a
    // buffer.
    m_text = &m_payload;
    const QString error = withParsedJson(
        padded(m_line, line),
        [&](const dom::element& root) {
            if (!root.is_object())
                return;
            std::string_view name;
            // The name is copied into m_name because the parsed document's strings are not kept
            // once withParsedJson returns.
            if (root["name"].get_string().get(name) == simdjson::SUCCESS) {
                m_name.assign(name);
                envelope.name = m_name;
            }
            dom::element result;
            // A missing or null result leaves the payload empty; the line is still accepted with
            // its name alone.
            if (root["result"].get(result) != simdjson::SUCCESS || result.is_null())
                return;
            std::string_view text;
            // A string result is taken as its unescaped text; any other value is rewritten as
            // compact JSON for the typed parsers.
            if (result.get_string().get(text) == simdjson::SUCCESS)
                envelope.payload = padded(m_payload, text);
            else
                envelope.payload = padded(m_payload, simdjson::minify(result));
            m_text = &m_payload;
        },
        true);
    // A line that fails to parse is logged and refused, so process drops it without an event.
    if (!error.isEmpty()) {
        write(QStringLiteral("ERROR TResponseConsoleMessage\n"), error);
        return false;
    }
    return true;
}

void ConsoleProtocol::dispatch(TTypeHeader header, std::string_view payload,
                               std::string_view line) {
    const Route* route = routeFor(header);
    if (!route)
        return logOnly(payload);
    (this->*route->deliver)(*route, cut(route->cut, payload, line));
}

std::string_view ConsoleProtocol::cut(Cut what, std::string_view payload, std::string_view line) {
    switch (what) {
    case Cut::Payload:
        break;
    case Cut::Inner:
        return innerCut(payload);
    case Cut::Line:
        // Line rows parse the whole console line rather than the payload, so it is copied into
        // m_line and m_text is moved with it.
        m_text = &m_line;
        return padded(m_line, line);
    }
    return payload;
}

void ConsoleProtocol::answered(const Route& route) {
    // The request mark is cleared before the engine hears of the answer, so a handler may start a
    // new request of the same kind.
    if (route.mark)
        m_marks.*route.mark = false;
    // Only Notify rows record the last header; Direct rows leave it as it was.
    if (route.via == Via::Notify)
        m_lastHeader = route.header;
}

void ConsoleProtocol::report(TTypeHeader header) {
    m_lastHeader = header;
    m_engine.notify(header);
}

void ConsoleProtocol::write(const QString& caption, const QString& text) {
    // Without a log, or with logging turned off, captions and texts are dropped.
    if (m_log && m_log->enabled())
        m_log->write(caption, text);
}

template <class T, void (EngineNotifications::*Event)(T&)>
void ConsoleProtocol::deliver(const Route& route, std::string_view text) {
    // The answer is parsed before the mark is cleared and the engine is called, so a parse result
    // is always available to hand on.
    const auto answer = parseResponse<T>(*m_text, text, m_log, true);
    answered(route);
    (m_engine.*Event)(*answer);
}

template <class T, std::unique_ptr<T> ConsoleProtocol::*Kept,
          void (EngineNotifications::*Event)(T&)>
void ConsoleProtocol::keep(const Route& route, std::string_view text) {
    // The parsed answer is stored in a member so it outlives this call; the next answer of the
    // same kind replaces it.
    this->*Kept = parseResponse<T>(*m_text, text, m_log, true);
    answered(route);
    (m_engine.*Event)(*(this->*Kept));
}

template <class T, void (EngineNotifications::*Event)(const QString&)>
void ConsoleProtocol::value(const Route& route, std::string_view text) {
    const auto answer = parseResponse<T>(*m_text, text, m_log, true);
    // Only the answer's Result text reaches the engine.
    answered(route);
    (m_engine.*Event)(answer->Result);
}

template <void (EngineNotifications::*Event)(const QString&)>
void ConsoleProtocol::text(const Route& route, std::string_view text) {
    // The payload is passed on as raw text, without a typed parse.
    answered(route);
    (m_engine.*Event)(toQString(text));
}

void ConsoleProtocol::qrCode(const Route& route, std::string_view line) {
    // Set before the host is told, so the next non-QR line hides the code again.
    m_qrShowing = true;
    if (m_host)
        m_host->qrCode(route.header, toQString(line));
    // Both QR headers are reported to the engine as Th_GetQrCodeWEB, while the host is given the
    // row's own header.
    report(H::Th_GetQrCodeWEB);
}

void ConsoleProtocol::changeConnect(const Route&, std::string_view text) {
    const auto change = parseResponse<TOnChangeConnect>(*m_text, text, m_log, true);
    // A true Result means the connection holds, and nothing happens; only a false one tells the
    // host and reports a forced disconnect.
    if (change->Result)
        return;
    if (m_host)
        m_host->connectionLost();
    report(H::Th_ForceDisconnect);
}

void ConsoleProtocol::logOnly(std::string_view payload) {
    // Reserved and connection-state headers: parsed for the log, no event.
    parseResponse<TClassPadraoString>(*m_text, payload, m_log, true);
}

} // namespace tulipax
