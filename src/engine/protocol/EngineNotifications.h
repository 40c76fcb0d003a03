#pragma once

#include "engine/protocol/TypeHeader.h"

#include <QString>

namespace tulipax {

class TClassPadrao;
class TRetornoAllContacts;

// What the console protocol calls on the engine side. The engine component implements it:
// its notification centre turns the headers into the engine's events.
class EngineNotifications {
public:
    virtual ~EngineNotifications() = default;

    // The notification centre. `result` (may be null) stays valid only during the call
    // unless it is one of the objects the protocol keeps.
    virtual void notify(TTypeHeader header, const QString& value, TClassPadrao* result) = 0;
    // Events raised directly, without the notification centre.
    virtual void allContacts(TRetornoAllContacts& contacts) = 0;
    virtual void groupInviteLink(const QString& invite) = 0;
    // A QR-code message; `envelope` is the whole console line.
    virtual void qrCode(TTypeHeader header, const QString& envelope) = 0;
    virtual void hideQrCode() = 0;
    // The page reported that the phone ended the session: stop the connection and
    // monitoring timers and detach the browser handlers (a forced disconnect follows).
    virtual void connectionLost() = 0;
    // The engine's error path.
    virtual void error(const QString& text, const QString& extra) = 0;
};

// Request-in-progress marks shared by the commands (which set them) and the protocol
// (which clears them when the answer arrives).
struct QueryMarks {
    bool gettingContact{};
    bool gettingGroups{};
    bool gettingChats{};
};

} // namespace tulipax
