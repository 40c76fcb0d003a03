#pragma once

#include "sms/ModemOutcome.h"

#include <QString>

#include <functional>

class QObject;

namespace tulipax {

// What an SMS campaign needs of a modem: one message at a time, its outcome reported later
// on the caller's thread, so the window keeps painting while the modem works.
class SmsSender {
public:
    using Done = std::function<void(const ModemOutcome&)>;

    virtual ~SmsSender() = default;
    // Calls `done` exactly once, unless `context` is destroyed first; a message refused
    // before it reaches the modem is reported before the call returns.
    virtual void EnviarSMS(const QString& numero, const QString& mensagem, QObject* context,
                           Done done) = 0;
    // A campaign holds the sender from its first row to its end, pauses included, so that
    // nothing reopens or re-prepares the modem in the middle of it.
    virtual void holdForCampaign(bool held) = 0;
};

} // namespace tulipax
