#pragma once

#include "sms/AtReplyReader.h"
#include "sms/SmsSender.h"

#include <QObject>
#include <QPointer>
#include <QSerialPort>

#include <deque>
#include <optional>

namespace tulipax {

class Clock;
class Timer;

// Our driver of a GSM modem on a serial port, in text mode: `Ativar` opens the port and
// prepares the modem (AT, ATE0, AT+CMGF=1), `EnviarSMS` sends one message with AT+CMGS.
// Every operation is asynchronous and reports through its callback, so the window keeps
// painting while a slow or silent modem is waited for; each command has its own time-out on
// the Clock, which lets tests run a silent modem in virtual time.
// One operation runs at a time; a second one asked meanwhile is refused, and so is an
// activation while a campaign holds the modem.
class GsmModem final : public QObject, public SmsSender {
    Q_OBJECT
public:
    static constexpr int kBaud = 115200;
    static constexpr int kCommandTimeoutMsecs = 10000;
    // Splitting long messages is off, so one message is one SMS of at most 160 characters.
    static constexpr int kMaxMessageLength = 160;

    explicit GsmModem(Clock& clock, QObject* parent = nullptr);
    ~GsmModem() override;

    QString Porta() const { return m_porta; }
    void setPorta(const QString& porta) { m_porta = porta; }
    int Baud() const { return m_baud; }
    void setBaud(int baud) { m_baud = baud; }

    // Opens `Porta` at `Baud` (closing a port opened before) and prepares the modem. Like
    // EnviarSMS, an operation refused before it starts reports before the call returns.
    void Ativar(QObject* context, Done done);
    bool Ativo() const { return m_ativo; }
    bool busy() const { return m_operation.has_value(); }
    // Why Ativar would be refused now, or an empty text.
    QString activationRefusal() const;
    void EnviarSMS(const QString& numero, const QString& mensagem, QObject* context,
                   Done done) override;
    void holdForCampaign(bool held) override { m_heldForCampaign = held; }
    bool heldForCampaign() const { return m_heldForCampaign; }
    // Closes the port; an operation under way ends with an error.
    void Desativar();

private:
    enum class Expect { Final, Prompt };
    struct Step {
        QByteArray bytes;
        Expect expect{Expect::Final};
        QString command; // as named in messages
    };
    struct Operation {
        std::deque<Step> steps;
        QPointer<QObject> context;
        Done done;
        bool activation{};
    };

    void start(Operation operation);
    void writeStep();
    void readReplies();
    void handle(const AtReply& reply);
    void stepDone();
    void timedOut();
    void portFailed(QSerialPort::SerialPortError error);
    void finish(const ModemOutcome& outcome);
    static void report(QPointer<QObject> context, const Done& done, const ModemOutcome& outcome);
    QString refusal(const QString& numero, const QString& mensagem) const;
    QString openPort();

    QSerialPort m_port;
    AtReplyReader m_reader;
    Timer* m_timeout{};
    QString m_porta;
    int m_baud{kBaud};
    bool m_ativo{};
    bool m_heldForCampaign{};
    std::optional<Operation> m_operation;
};

} // namespace tulipax
