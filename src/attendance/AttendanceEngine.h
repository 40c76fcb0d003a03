#pragma once

#include <QString>

namespace tulipax {

// The engine operations the attendance queue issues, named as the engine declares them. The
// main window's engine boundary implements them; tests pass a recording double. The engine
// reports its own refusals (an empty text, a number without "@") through its error event.
class AttendanceEngine {
public:
    virtual ~AttendanceEngine() = default;

    virtual bool TestConnect() = 0;
    virtual void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                                   const QString& options, const QString& xSeuID) = 0;
    // Only the phone number and `sections` reach the page: `sections` is the whole body of
    // the list object.
    virtual void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                                   const QString& description, const QString& sections,
                                   const QString& xSeuID) = 0;
    // True brings the engine's browser window on screen.
    virtual void setFormQrCodeShowing(bool showing) = 0;
};

} // namespace tulipax
