#pragma once

#include "attendance/AttendanceEngine.h"
#include "platform/Clock.h"

#include <QStringList>

namespace tulipax::testing {

// Records every engine operation as one line, and the virtual moment of each send.
class RecordingAttendanceEngine final : public AttendanceEngine {
public:
    explicit RecordingAttendanceEngine(const Clock& clock)
        : m_clock{clock} {}

    bool TestConnect() override { return connected; }
    void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                           const QString& options, const QString& xSeuID) override {
        record(QStringLiteral("text %1|%2|%3|%4").arg(phoneNumber, content, options, xSeuID));
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage,
                           bool pIsSticker) override {
        record(QStringLiteral("file %1|%2|%3|%4|%5")
                   .arg(phoneNumber, PFileName, xSeuID, pMessage,
                        pIsSticker ? QStringLiteral("sticker") : QStringLiteral("-")));
    }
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
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID) override {
        record(QStringLiteral("list %1|%2|%3|%4|%5")
                   .arg(phoneNumber, buttonText, description, sections, xSeuID));
    }
    void setFormQrCodeShowing(bool showing) override {
        record(QStringLiteral("showWindow %1").arg(showing));
    }

    bool connected{};
    QStringList calls;
    QList<qint64> at;

private:
    void record(const QString& line) {
        calls << line;
        at << m_clock.monotonicMsecs();
    }

    const Clock& m_clock;
};

} // namespace tulipax::testing
