#pragma once

#include "messaging/MessageSender.h"

#include <QString>

namespace tulipax {

// The engine operations the chatbot issues beyond the shared sends, named and ordered as the
// engine declares them. The program passes an adapter over the engine component; tests pass
// a recording double. Every operation checks and reports its own refusals through the
// engine's error event.
class ChatbotEngine : public virtual MessageSender {
public:
    virtual void ReadMessages(const QString& vID) = 0;
    virtual void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                                     const QString& etapa) = 0;
    virtual void setKeepAlive(bool Ativo) = 0;
    virtual void rejectCall(const QString& id) = 0;
};

} // namespace tulipax
