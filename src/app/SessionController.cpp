#include "app/SessionController.h"

#include "app/MainWindowEngine.h"
#include "data/ShellSettings.h"
#include "messaging/ButtonOptions.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "widgets/UserActionGuard.h"

#include <QDateTime>

#include <optional>

namespace tulipax {
namespace {

constexpr int kPollMsecs = 3000;

} // namespace

SessionController::SessionController(MainWindowEngine* engine, ShellSettings& settings,
                                     UserActionGuard& guard, PlatformServices platform,
                                     QObject* parent)
    : QObject{parent}
    , m_engine{engine}
    , m_settings{settings}
    , m_guard{guard}
    , m_platform{platform}
    , m_errorBoxes{*platform.dialogs}
    , m_pollTimer{platform.clock->createTimer(this)}
    , m_noticeTimer{platform.clock->createTimer(this)} {
    m_pollTimer->setInterval(kPollMsecs);
    connect(m_pollTimer, &Timer::timeout, this, &SessionController::pollConnection);
    connect(m_noticeTimer, &Timer::timeout, this, &SessionController::sendStabilityNotice);
    connectEngine();
    m_pollTimer->start();
}

void SessionController::connectEngine() {
    if (!m_engine)
        return;
    using E = MainWindowEngine;
    connect(m_engine, &E::OnGetMyNumber, this, &SessionController::numberKnown);
    connect(m_engine, &E::OnDisconnectedBrute, this, &SessionController::disconnectedByPhone);
    connect(m_engine, &E::OnWPPMonitorCrash, this, &SessionController::monitorCrashed);
    connect(m_engine, &E::OnErroAndWarning, this, &SessionController::engineError);
}

void SessionController::setState(ConnectionState state) {
    if (state == m_state)
        return;
    m_state = state;
    emit connectionStateChanged(state);
}

void SessionController::pollConnection() {
    m_guard.run(QStringLiteral("verificar a conexão com o WhatsApp Web"),
                [this] { checkConnection(); });
}

void SessionController::checkConnection() {
    if (!m_engine)
        return;
    if (!m_engine->TestConnect()) {
        // A login that ended without a session (the login page closed, a failed start)
        // goes back to off-line; otherwise nothing changes until the session is ready.
        if (m_state == ConnectionState::Connecting && !m_engine->Connecting())
            setState(ConnectionState::Offline);
        return;
    }
    setState(ConnectionState::Online);
    m_engine->GetBatteryStatus();
}

void SessionController::login() {
    if (!m_guard.run(QStringLiteral("conectar ao WhatsApp Web"), [this] { startLogin(); }) &&
        m_state == ConnectionState::Connecting)
        setState(ConnectionState::Offline);
}

void SessionController::startLogin() {
    if (!m_engine) {
        m_platform.dialogs->information(
            QStringLiteral("A conexão com o WhatsApp Web ainda não está disponível nesta versão."));
        return;
    }
    // The browser takes a moment to start: the header says so before the work begins.
    if (m_state == ConnectionState::Offline)
        setState(ConnectionState::Connecting);
    if (!m_engine->Auth(false)) {
        m_engine->useHttpQrCode();
        m_engine->FormQrCodeStart(true);
    }
    if (!m_engine->FormQrCodeShowing())
        m_engine->setFormQrCodeShowing(true);
    if (m_engine->TestConnect())
        m_engine->StartQrCodeHttp(true);
}

void SessionController::logout() {
    m_guard.run(QStringLiteral("desconectar do WhatsApp Web"), [this] {
        if (!m_engine || !m_engine->Auth(true))
            return;
        m_engine->Logout();
        m_engine->Disconnect();
        endSession();
    });
}

void SessionController::endSession() {
    // Offline first, so the header's last word is the session's end.
    setState(ConnectionState::Offline);
    emit sessionEnded();
}

void SessionController::scheduleStabilityNotice(const StabilityNotice& notice) {
    // A zero interval means a stopped timer, never a notice sent in a tight loop; without a
    // number the notice has nowhere to go.
    if (notice.ativo && notice.tempoEnvio > 0 && !notice.numEnvia.trimmed().isEmpty())
        m_noticeTimer->start(static_cast<int>(notice.tempoEnvio));
}

void SessionController::sendStabilityNotice() {
    if (!m_engine)
        return;
    m_guard.run(QStringLiteral("enviar o aviso de estabilidade"), [this] {
        const std::optional<StabilityNotice> notice = m_settings.stabilityNotice();
        if (!notice)
            return;
        const QString text = notice->mensagem + QLatin1Char(' ') +
                             m_platform.clock->now().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        m_engine->SendTextMessageEx(notice->numEnvia.trimmed() + QStringLiteral("@c.us"), text,
                                    ButtonOptions::plainText, {});
    });
}

// Without a support account configured there is nobody to send to: the user is told so
// instead of a request going to a number nobody chose.
void SessionController::requestSupport(const QString& supportNumber) {
    if (supportNumber.isEmpty()) {
        m_platform.dialogs->information(
            QStringLiteral("Nenhum número de suporte foi configurado nesta instalação, por isso "
                           "não é possível solicitar atendimento pelo WhatsApp."));
        return;
    }
    if (!m_platform.dialogs->confirm(QStringLiteral(
            "Nosso horário de atendimento é das 9h às 18h. Deseja solicitar um atendimento?")))
        return;
    if (!m_engine || !m_engine->TestConnect())
        return;
    m_engine->setFormQrCodeShowing(true);
    m_engine->SendTextMessageEx(supportNumber + QStringLiteral("@c.us"),
                                QStringLiteral("Já sou cliente"), ButtonOptions::plainText, {});
}

// The account in use is the engine's last step of a start: the session runs from here.
void SessionController::numberKnown() {
    m_accountNumber = m_engine->MyNumber();
    emit sessionStarted(m_accountNumber);
}

void SessionController::disconnectedByPhone() {
    m_platform.dialogs->message(QStringLiteral("Conexão foi finalizada pelo celular"));
    endSession();
}

void SessionController::monitorCrashed(bool mainLoaded, bool authenticated, bool monitorJsCrash) {
    if (monitorJsCrash || !mainLoaded || !authenticated)
        m_engine->RebootWPP();
}

// A refusal or failure of the engine: an error box (one at a time) and a log line.
void SessionController::engineError(const QString& error, const QString& info) {
    qWarning("Motor do WhatsApp: %s%s", qUtf8Printable(error),
             qUtf8Printable(info.isEmpty() ? QString{} : QStringLiteral(" (") + info + u')'));
    // A campaign's own refusals go to its row's status; a box would stop it until answered.
    if (m_engine->callerReportsRefusals())
        return;
    m_errorBoxes.show(error);
}

} // namespace tulipax
