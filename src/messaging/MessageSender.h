#pragma once

#include <QString>

namespace tulipax {

// The send operations every feature issues (the chatbot, the attendance queue, the campaign
// workers), declared once, named, typed and ordered as the engine declares them. The main
// window's engine boundary implements them; tests pass a recording double. Only the window's
// thread may call them, and the engine reports its own refusals (an empty text, an invalid
// number, an unreadable file) through its error event.
//
// A feature's engine interface adds only its own operations and derives from this one
// virtually, so the boundary that implements every feature's interface carries a single
// sender and implements each operation once.
class MessageSender {
public:
    virtual ~MessageSender() = default;

    virtual void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                                   const QString& options, const QString& xSeuID) = 0;
    // File form: the engine reads the file and chooses the options by its extension.
    virtual void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                                   const QString& xSeuID, const QString& pMessage,
                                   bool pIsSticker) = 0;
    // Data form: the content is already encoded, the options are the caller's.
    virtual void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                                   const QString& Options, const QString& xSeuID) = 0;
    virtual void Send(const QString& PNumberPhone, const QString& PMessage,
                      const QString& PEtapa) = 0;
    virtual void SendFile(const QString& PNumberPhone, const QString& PFileName,
                          const QString& PMessage) = 0;
};

} // namespace tulipax
