#pragma once

#include "messaging/MessageSender.h"

#include <QString>

namespace tulipax {

// The engine operations the attendance queue issues beyond the shared sends, named as the
// engine declares them. The main window's engine boundary implements them; tests pass a
// recording double. The engine reports its own refusals (an empty text, a number without
// "@") through its error event.
class AttendanceEngine : public virtual MessageSender {
public:
    virtual bool TestConnect() = 0;
    // Only the phone number and `sections` reach the page: `sections` is the whole body of
    // the list object.
    virtual void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                                   const QString& description, const QString& sections,
                                   const QString& xSeuID) = 0;
    // True brings the engine's browser window on screen.
    virtual void setFormQrCodeShowing(bool showing) = 0;
};

} // namespace tulipax
