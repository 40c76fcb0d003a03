#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace tulipax {

// The chatbot's boundaries (an engine event, a countdown tick) have no user in front of
// them: a failure there becomes one Portuguese log line and the next message is served.
void logChatbotFailure(const QString& action, const std::exception& error);
// Runs one turn of the conversation with `chatId`; a failure is logged and goes no further.
void answerConversation(const QString& chatId, const std::function<void()>& turn);

// True, with a log line, when `text` is blank after trimming: such a text is never handed
// to the engine, which would refuse it with an error box nobody asked for while the
// customer gets nothing. `reply` names what was to be sent (an identifier of the reply
// table, or empty when the caller cannot tell); `to` is the chat it was meant for.
bool blankReply(const QString& text, const QString& reply, const QString& to);

} // namespace tulipax
