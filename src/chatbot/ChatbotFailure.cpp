/*
 * Turns a caught exception into one Portuguese warning line: database and engine errors give their
 * own message, and any other exception gives its what() text.
 */
#include "chatbot/ChatbotFailure.h"

#include "data/Database.h"
#include "engine/runtime/EngineException.h"

#include <QtGlobal>

namespace tulipax {
namespace {

// The two known error types are tried first; anything else falls back to what(), read as UTF-8.
QString describe(const std::exception& error) {
    if (const auto* database = dynamic_cast<const DatabaseError*>(&error))
        return database->message();
    if (const auto* engine = dynamic_cast<const EngineException*>(&error))
        return engine->message();
    return QString::fromUtf8(error.what());
}

} // namespace

void answerConversation(const QString& chatId, const std::function<void()>& turn) {
    try {
        turn();
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("responder a conversa de %1").arg(chatId), error);
    }
}

void logChatbotFailure(const QString& action, const std::exception& error) {
    qWarning("%s",
             qUtf8Printable(
                 QStringLiteral("Chatbot: não foi possível %1. %2").arg(action, describe(error))));
}

} // namespace tulipax
