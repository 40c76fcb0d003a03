#pragma once

#include "app/ConnectionState.h"

#include <QWidget>

class QLabel;

namespace tulipax {

class ClickableLabel;
class Clock;
class Timer;

// The band across the top of the main window: the logo, the connection state and the account
// in use with the link that logs out, the chatbot's mode and state, the engine's date and
// the clock. It shows what it is given and ticks its own clock; it decides nothing.
class HeaderBar final : public QWidget {
    Q_OBJECT
public:
    // `clock` must outlive the header.
    explicit HeaderBar(Clock& clock, QWidget* parent = nullptr);

    QLabel* clockTimeLabel() const { return m_clockTime; }
    QLabel* clockDateLabel() const { return m_clockDate; }
    QLabel* connectionStateLabel() const { return m_connectionState; }
    QLabel* accountNumberLabel() const { return m_accountNumber; }
    ClickableLabel* disconnectLabel() const { return m_disconnect; }
    QLabel* chatbotStateLabel() const { return m_chatbotState; }
    QLabel* botModeLabel() const { return m_botMode; }
    QLabel* engineDateLabel() const { return m_engineDate; }
    Timer* clockTimer() const { return m_clockTimer; }

    void showConnectionState(tulipax::ConnectionState state);
    void showAccountNumber(const QString& number);
    // What belonged to the session that ended goes out of sight.
    void showSessionEnded();
    // Empty text hides the chatbot state line.
    void showChatbotState(const QString& text);
    void showBotMode(const QString& text);
    // The date of the engine's script library now installed.
    void showScriptDate(const QString& date);

signals:
    void disconnectClicked();

private:
    void buildLabels();
    void arrange();
    void tickClock();

    Clock& m_clock;
    Timer* m_clockTimer{};
    QLabel* m_clockTime{};
    QLabel* m_clockDate{};
    QLabel* m_connectionState{};
    QLabel* m_accountNumber{};
    ClickableLabel* m_disconnect{};
    QLabel* m_chatbotState{};
    QLabel* m_botMode{};
    QLabel* m_engineDate{};
};

} // namespace tulipax
