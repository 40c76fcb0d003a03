#pragma once

#include "engine/protocol/EngineNotifications.h"
#include "engine/protocol/ResponseModel.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace tulipax {

class ProtocolLog;

// What the console protocol asks of the browser host itself, which owns the page: the
// login code, and the page's word that the phone ended the session.
class HostActions {
public:
    virtual ~HostActions() = default;
    // A QR-code message; `envelope` is the whole console line.
    virtual void qrCode(TTypeHeader header, const QString& envelope) = 0;
    // The first answer other than a login code after the code was shown: the QR window has
    // done its job.
    virtual void hideQrCode() = 0;
    // The phone ended the session: the host stops its timers and stops listening to the
    // page before the forced disconnect is reported.
    virtual void connectionLost() = 0;
};

// Turns the console lines of the page into typed answers and reports each to the engine
// component directly, through one table: message kind, how its payload is cut, the class
// it is parsed into and the component's call that takes it. Main thread only. Lines are
// handled to the end one at a time, so events keep the order of the lines.
class ConsoleProtocol final {
public:
    // `host` may be null where no browser host exists (benchmarks, fuzzing).
    ConsoleProtocol(EngineNotifications& engine, QueryMarks& marks, ProtocolLog* log = nullptr,
                    HostActions* host = nullptr);
    ~ConsoleProtocol();
    ConsoleProtocol(const ConsoleProtocol&) = delete;
    ConsoleProtocol& operator=(const ConsoleProtocol&) = delete;

    // One console line: {"name": ..., "result": ...}.
    void process(std::string_view utf8Line);
    void process(const QString& line);
    // A header of the browser host's own (connection states), sent through the same
    // notification centre, so it counts as the last header too.
    void report(TTypeHeader header);
    // Whether the page sends `header` with an answer that the engine's event takes; such a
    // header reported without its answer is an error.
    static bool carriesAnswer(TTypeHeader header);
    // The host showed the QR window on its own (before any code arrived): the next answer
    // hides it, as it would after a code.
    void qrCodeShown() { m_qrShowing = true; }

    // The last header sent to the notification centre.
    TTypeHeader lastHeader() const { return m_lastHeader; }
    // The answers kept until the next one of their kind (null until the first).
    TChatList* chatList() const { return m_chatList.get(); }
    TMessagesList* messagesList() const { return m_messagesList.get(); }
    TProductsList* productList() const { return m_productList.get(); }
    TWppCrashClass* wppCrash() const { return m_wppCrash.get(); }

private:
    struct Envelope {
        // In the line, or in m_name for a line the general parser read.
        std::string_view name;
        std::string_view payload; // in m_unescaped or m_payload, padded for the parser
    };
    struct Route;
    // What of the line a kind's class is parsed from.
    enum class Cut { Payload, Inner, Line };
    // How an answer reaches the engine: through the notification centre (it becomes the
    // last header), by a direct call, or through the host first.
    enum class Via { Notify, Direct, Host };
    using Deliver = void (ConsoleProtocol::*)(const Route&, std::string_view text);

    static const Route* routeFor(TTypeHeader header);
    bool readEnvelope(std::string_view line, Envelope& envelope);
    bool readPlainEnvelope(std::string_view line, Envelope& envelope);
    void dispatch(TTypeHeader header, std::string_view payload, std::string_view line);
    std::string_view cut(Cut what, std::string_view payload, std::string_view line);
    void answered(const Route& route);
    void write(const QString& caption, const QString& text);

    template <class T, void (EngineNotifications::*Event)(T&)>
    void deliver(const Route& route, std::string_view text);
    template <class T, std::unique_ptr<T> ConsoleProtocol::*Kept,
              void (EngineNotifications::*Event)(T&)>
    void keep(const Route& route, std::string_view text);
    template <class T, void (EngineNotifications::*Event)(const QString&)>
    void value(const Route& route, std::string_view text);
    template <void (EngineNotifications::*Event)(const QString&)>
    void text(const Route& route, std::string_view text);
    void qrCode(const Route& route, std::string_view line);
    void changeConnect(const Route& route, std::string_view text);
    void logOnly(std::string_view payload);

    EngineNotifications& m_engine;
    QueryMarks& m_marks;
    ProtocolLog* m_log;
    HostActions* m_host;
    TTypeHeader m_lastHeader{TTypeHeader::Th_None};
    // A code was shown since the last answer: the host is asked to hide it once, not on
    // every line.
    bool m_qrShowing{};
    std::unique_ptr<TChatList> m_chatList;
    std::unique_ptr<TMessagesList> m_messagesList;
    std::unique_ptr<TProductsList> m_productList;
    std::unique_ptr<TWppCrashClass> m_wppCrash;
    // Reused between lines (with the parser's padding behind the text), so a large line
    // costs no fresh allocation and no extra copy. The answer parsed from one of them
    // shares its bytes (for its JSON text) instead of copying them; a buffer an answer
    // still holds is left to it and the next line gets a fresh one. A handler that lets
    // the next line in before it returns is safe: each line is parsed before its event is
    // raised.
    QByteArray m_line;
    QByteArray m_payload;
    // The result of a plain envelope, unescaped straight from the line.
    QByteArray m_unescaped;
    std::string m_name;
    // A line that arrives as text, in UTF-8; its bytes are left uninitialised between uses.
    std::unique_ptr<char[]> m_lineUtf8;
    std::size_t m_lineUtf8Capacity{};
    // Which of the three holds the text being delivered.
    const QByteArray* m_text{};
};

} // namespace tulipax
