#include "app/CloseDown.h"

#include "app/MainWindowEngine.h"
#include "data/Database.h"
#include "data/ShellSettings.h"
#include "platform/Clock.h"
#include "platform/ProcessTerminator.h"

#include <QFile>

#include <utility>

namespace tulipax {
namespace {

// How long the browser gets to finish before the processes end.
constexpr int kCloseWaitMsecs = 2000;

} // namespace

CloseDown::CloseDown(ShellSettings& settings, MainWindowEngine* engine, Clock& clock,
                     QString scriptFile)
    : m_settings{settings}
    , m_engine{engine}
    , m_clock{clock}
    , m_scriptFile{std::move(scriptFile)}
    , m_endProcesses{[](int exitCode) { ProcessTerminator::endAll(exitCode); }} {}

void CloseDown::setProcessEnd(std::function<void(int)> endProcesses) {
    m_endProcesses = std::move(endProcesses);
}

void CloseDown::setAnswersHere(std::function<bool()> answersHere) {
    m_answersHere = std::move(answersHere);
}

void CloseDown::stopsOnClose(const QList<Timer*>& timers) {
    for (Timer* timer : timers)
        m_timers << timer;
}

void CloseDown::run() {
    if (std::exchange(m_running, true))
        return;
    storeChatbotOff();
    if (m_engine)
        m_engine->ShutDown(true);
    for (const QPointer<Timer>& timer : std::as_const(m_timers))
        if (timer)
            timer->stop();
    m_clock.waitResponsive(kCloseWaitMsecs);
    // The next start fetches the script library again.
    QFile::remove(m_scriptFile);
    endProcesses(0);
}

void CloseDown::endProcesses(int exitCode) {
    m_endProcesses(exitCode);
}

// Every start begins with the chatbot off; a database failure here must not keep the
// program from ending, so it is only logged.
void CloseDown::storeChatbotOff() {
    if (m_answersHere && !m_answersHere())
        return;
    try {
        m_settings.setChatbotOn(false);
    } catch (const DatabaseError& error) {
        qWarning("Não foi possível desligar o chatbot: %s", qUtf8Printable(error.message()));
    }
}

} // namespace tulipax
