#pragma once

#include "engine/protocol/EngineNotifications.h"
#include "engine/protocol/ResponseModel.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace tulipax {

class ProtocolLog;

// Turns the console lines of the page into typed answers and hands them to the engine.
// Main thread only. Lines are handled to the end one at a time, so events keep the order
// of the lines.
class ConsoleProtocol final {
public:
    ConsoleProtocol(EngineNotifications& engine, QueryMarks& marks, ProtocolLog* log = nullptr);
    ~ConsoleProtocol();
    ConsoleProtocol(const ConsoleProtocol&) = delete;
    ConsoleProtocol& operator=(const ConsoleProtocol&) = delete;

    // One console line: {"name": ..., "result": ...}.
    void process(std::string_view utf8Line);
    void process(const QString& line);

    // The last header sent to the notification centre.
    TTypeHeader lastHeader() const { return m_lastHeader; }
    // The answers kept until the next one of their kind (null until the first).
    TChatList* chatList() const { return m_chatList.get(); }
    TMessagesList* messagesList() const { return m_messagesList.get(); }
    TProductsList* productList() const { return m_productList.get(); }
    TWppCrashClass* wppCrash() const { return m_wppCrash.get(); }

private:
    struct Envelope {
        QString name;
        std::string_view payload; // in m_payload, padded for the parser
    };
    struct Route;

    bool readEnvelope(std::string_view line, Envelope& envelope);
    bool readPlainEnvelope(std::string_view line, Envelope& envelope);
    void dispatch(TTypeHeader header, std::string_view payload, std::string_view line);
    void notify(TTypeHeader header, const QString& value, TClassPadrao* result);
    void write(const QString& caption, const QString& text);

    template <class T> void notifyParsed(TTypeHeader header, std::string_view payload);
    template <class T> void notifyValue(TTypeHeader header, std::string_view payload);
    template <class T>
    void keepAndNotify(std::unique_ptr<T>& kept, TTypeHeader header, std::string_view payload);

    void onAllContacts(TTypeHeader, std::string_view payload, std::string_view);
    void onChats(TTypeHeader header, std::string_view payload, std::string_view);
    void onAllChats(TTypeHeader header, std::string_view payload, std::string_view);
    void onQrCode(TTypeHeader header, std::string_view, std::string_view line);
    void onChangeConnect(TTypeHeader, std::string_view payload, std::string_view);
    void onInviteLink(TTypeHeader, std::string_view payload, std::string_view);
    void onIncomingCall(TTypeHeader header, std::string_view, std::string_view line);
    void onMessagesList(TTypeHeader header, std::string_view payload, std::string_view);
    void onProductCatalog(TTypeHeader header, std::string_view payload, std::string_view);
    void onCrashMonitor(TTypeHeader header, std::string_view payload, std::string_view);
    template <class T>
    void onNotify(TTypeHeader header, std::string_view payload, std::string_view);
    template <class T> void onInner(TTypeHeader header, std::string_view payload, std::string_view);
    template <class T> void onValue(TTypeHeader header, std::string_view payload, std::string_view);
    void onLogOnly(TTypeHeader, std::string_view payload, std::string_view);

    EngineNotifications& m_engine;
    QueryMarks& m_marks;
    ProtocolLog* m_log;
    TTypeHeader m_lastHeader{TTypeHeader::Th_None};
    std::unique_ptr<TChatList> m_chatList;
    std::unique_ptr<TMessagesList> m_messagesList;
    std::unique_ptr<TProductsList> m_productList;
    std::unique_ptr<TWppCrashClass> m_wppCrash;
    // Reused between lines (with the parser's padding behind the text), so a large line
    // costs no fresh allocation and no extra copy. A handler that lets the next line in
    // before it returns is safe: each line is parsed before its event is raised.
    std::string m_line;
    std::string m_payload;
    // The result of a plain envelope, unescaped straight from the line; its bytes are left
    // uninitialised between uses, as a std::string would zero them on every resize.
    std::unique_ptr<char[]> m_unescaped;
    std::size_t m_unescapedCapacity{};
};

} // namespace tulipax
