#pragma once

#include <functional>

class QObject;

namespace tulipax {

class TChatList;
class TIncomingiCall;

// Where the chatbot's customer messages and calls come from. The engine boundary hands each
// of the page's reports of unread chats and incoming calls straight to the handlers, for as
// long as `context` lives; the reports live for the call only. The program passes its
// engine boundary; tests pass a double that raises the reports themselves.
class ChatbotInbox {
public:
    using UnreadHandler = std::function<void(const TChatList&)>;
    using CallHandler = std::function<void(const TIncomingiCall&)>;

    virtual ~ChatbotInbox() = default;

    virtual void subscribeInbox(QObject* context, UnreadHandler unread, CallHandler call) = 0;
};

} // namespace tulipax
