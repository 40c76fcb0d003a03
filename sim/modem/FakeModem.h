#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QSocketNotifier;

namespace tulipax::sim {

// A message the fake modem took for sending.
struct SentSms {
    QString numero;
    QString texto;

    friend bool operator==(const SentSms&, const SentSms&) = default;
};

// A GSM modem on a pseudo-terminal, for tests and demos: the program under test opens
// slavePath() as its serial port. It answers the text-mode commands like a real modem
// (echo on until ATE0, "> " prompt for AT+CMGS, the message ended by Ctrl-Z or dropped by
// Esc) and can be told to refuse commands, to refuse sends to a number with a
// "+CMS ERROR", or to fall silent.
class FakeModem final : public QObject {
    Q_OBJECT
public:
    explicit FakeModem(QObject* parent = nullptr);
    ~FakeModem() override;

    // Empty when no pseudo-terminal could be made (errorString() tells why).
    QString slavePath() const { return m_slavePath; }
    QString errorString() const { return m_error; }

    // The command (as typed, without the line end) is answered "ERROR".
    void refuseCommand(const QString& command) { m_refused.insert(command); }
    // Messages to `numero` end in "+CMS ERROR: <code>".
    void failSendsTo(const QString& numero, int code) { m_failingNumbers.insert(numero, code); }
    // A silent modem still takes every command and message but answers nothing.
    void setSilent(bool silent) { m_silent = silent; }

    const QList<SentSms>& sent() const { return m_sent; }
    // Every command line received, in order.
    const QStringList& commands() const { return m_commands; }

signals:
    void messageSent(const tulipax::sim::SentSms& sms);

private:
    void readFromPort();
    void take(char c);
    void command(const QString& line);
    void endMessage();
    void reply(const QByteArray& text);
    void writeOut(const QByteArray& bytes);
    void setRaw(int fd);

    int m_master{-1};
    // Kept open so the master never sees a hang-up while the program has the port closed.
    int m_slave{-1};
    QString m_slavePath;
    QString m_error;
    QSocketNotifier* m_notifier{};
    QByteArray m_line;
    bool m_echo{true};
    bool m_textMode{};
    QString m_destination;
    QByteArray m_text;
    bool m_silent{};
    QSet<QString> m_refused;
    QHash<QString, int> m_failingNumbers;
    QList<SentSms> m_sent;
    QStringList m_commands;
    int m_reference{};
};

} // namespace tulipax::sim
