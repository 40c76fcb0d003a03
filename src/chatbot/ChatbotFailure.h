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

} // namespace tulipax
