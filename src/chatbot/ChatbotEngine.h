#pragma once

#include <QString>

namespace tulipax {

// The engine operations the chatbot issues, named and ordered as the engine declares them.
// The program passes an adapter over the engine component; tests pass a recording double.
// Every operation checks and reports its own refusals through the engine's error event.
class ChatbotEngine {
public:
    virtual ~ChatbotEngine() = default;

    virtual void ReadMessages(const QString& vID) = 0;
    virtual void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                                   const QString& options, const QString& xSeuID) = 0;
    // File form: the engine reads the file and chooses the options by its extension.
    virtual void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                                   const QString& xSeuID, const QString& pMessage,
                                   bool pIsSticker) = 0;
    // Data form: the content is already encoded, the options are the caller's.
    virtual void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                                   const QString& Options, const QString& xSeuID) = 0;
    virtual void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                                     const QString& etapa) = 0;
    virtual void setKeepAlive(bool Ativo) = 0;
    virtual void rejectCall(const QString& id) = 0;
};

} // namespace tulipax
