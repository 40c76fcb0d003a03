/*
 * Turns each of the five shared send calls into one text line passed to record(), so an engine
 * double only has to store lines. The virtual base lets a double also take other
 * MessageSender-derived bases while sharing one MessageSender.
 */
#pragma once

#include "messaging/MessageSender.h"

#include <QString>

namespace tulipax::testing {

// The shared sends of a recording engine double, each written as one line through record():
// "text", "file", "data", "send" and "sendfile", then the call's values joined by "|".
class RecordingSender : public virtual MessageSender {
public:
    void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                           const QString& options, const QString& xSeuID) override {
        record(QStringLiteral("text %1|%2|%3|%4").arg(phoneNumber, content, options, xSeuID));
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage,
                           bool pIsSticker) override {
        // The sticker flag is written as "sticker" or "-", so this line always carries five
        // fields.
        record(QStringLiteral("file %1|%2|%3|%4|%5")
                   .arg(phoneNumber, PFileName, xSeuID, pMessage,
                        pIsSticker ? QStringLiteral("sticker") : QStringLiteral("-")));
    }
    // Both file overloads take a phone number first; the "data" tag tells this base64 one apart
    // from the named-file one.
    void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                           const QString& Options, const QString& xSeuID) override {
        record(QStringLiteral("data %1|%2|%3|%4").arg(phoneNumber, pBase64, Options, xSeuID));
    }
    void Send(const QString& PNumberPhone, const QString& PMessage,
              const QString& PEtapa) override {
        record(QStringLiteral("send %1|%2|%3").arg(PNumberPhone, PMessage, PEtapa));
    }
    void SendFile(const QString& PNumberPhone, const QString& PFileName,
                  const QString& PMessage) override {
        record(QStringLiteral("sendfile %1|%2|%3").arg(PNumberPhone, PFileName, PMessage));
    }

protected:
    // Each derived double decides where lines go; these sends keep no state of their own.
    virtual void record(const QString& line) = 0;
};

} // namespace tulipax::testing
