#pragma once

#include <QString>

#include <exception>

namespace tulipax {

// The chatbot's boundaries (an engine event, a countdown tick) have no user in front of
// them: a failure there becomes one Portuguese log line and the next message is served.
void logChatbotFailure(const QString& action, const std::exception& error);

} // namespace tulipax
