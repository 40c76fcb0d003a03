#pragma once

#include "chatbot/ChatbotEngine.h"
#include "platform/Clock.h"

#include <QStringList>

namespace tulipax::testing {

// Records every engine operation as one line, with the virtual moment it was issued.
class RecordingEngine final : public ChatbotEngine {
public:
    explicit RecordingEngine(const Clock& clock)
        : m_clock{clock} {}

    void ReadMessages(const QString& vID) override { record(QStringLiteral("read ") + vID); }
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
    void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                             const QString& etapa) override {
        record(QStringLiteral("recording %1|%2|%3").arg(phoneNumber, duration, etapa));
    }
    void setKeepAlive(bool Ativo) override {
        record(QStringLiteral("keepAlive ") + (Ativo ? QStringLiteral("true") : "false"));
    }
    void rejectCall(const QString& id) override { record(QStringLiteral("reject ") + id); }

    // The calls other than the read marks.
    QStringList sends() const {
        QStringList result;
        for (const QString& call : calls) {
            if (!call.startsWith(QStringLiteral("read ")))
                result << call;
        }
        return result;
    }
    void clear() {
        calls.clear();
        moments.clear();
    }

    QStringList calls;
    QList<qint64> moments;

private:
    void record(const QString& call) {
        calls << call;
        moments << m_clock.monotonicMsecs();
    }

    const Clock& m_clock;
};

} // namespace tulipax::testing
