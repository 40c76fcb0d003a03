#pragma once

#include "app/ConnectionState.h"
#include "app/ErrorBoxQueue.h"
#include "platform/PlatformServices.h"

#include <QObject>
#include <QString>

namespace tulipax {

class MainWindowEngine;
class ShellSettings;
class Timer;
class UserActionGuard;
struct StabilityNotice;

// The WhatsApp Web session as the program runs it, without widgets: the connection poll,
// login and logout, the reboot after a crash report, the stability notice, the support
// request and the engine's error boxes. The connection state and the account in use are
// values with signals; the header only shows them. Runs without an engine too: the poll
// then finds nothing and the login explains that the engine is not available.
class SessionController final : public QObject {
    Q_OBJECT
public:
    // `engine` may be null; nothing passed in is owned and all of it must outlive this.
    SessionController(MainWindowEngine* engine, ShellSettings& settings, UserActionGuard& guard,
                      PlatformServices platform, QObject* parent = nullptr);

    ConnectionState state() const { return m_state; }
    bool offline() const { return m_state == ConnectionState::Offline; }
    QString accountNumber() const { return m_accountNumber; }
    Timer* pollTimer() const { return m_pollTimer; }
    Timer* noticeTimer() const { return m_noticeTimer; }

    // The side logo's double click: the header says "connecting" while the browser starts.
    void login();
    // The header's disconnect link: logs out an authenticated session.
    void logout();
    // Sends the stored notice every interval, when it is on and has a number to go to.
    void scheduleStabilityNotice(const StabilityNotice& notice);
    // Asks the support account for help, after the user confirms, from this session.
    void requestSupport(const QString& supportNumber);

signals:
    void connectionStateChanged(tulipax::ConnectionState state);
    // The engine's last step of a start: the account in use is known.
    void sessionStarted(const QString& accountNumber);
    // The session ended (logout or the phone): what belonged to it goes out of sight.
    void sessionEnded();

private:
    void connectEngine();
    void setState(ConnectionState state);
    void pollConnection();
    void checkConnection();
    void startLogin();
    void endSession();
    void sendStabilityNotice();
    void numberKnown();
    void disconnectedByPhone();
    void monitorCrashed(bool mainLoaded, bool authenticated, bool monitorJsCrash);
    void engineError(const QString& error, const QString& info);

    MainWindowEngine* m_engine{};
    ShellSettings& m_settings;
    UserActionGuard& m_guard;
    PlatformServices m_platform;
    ErrorBoxQueue m_errorBoxes;
    Timer* m_pollTimer{};
    Timer* m_noticeTimer{};
    ConnectionState m_state{ConnectionState::Offline};
    QString m_accountNumber;
};

} // namespace tulipax
