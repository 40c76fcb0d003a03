#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

namespace tulipax {

class Clock;
class MainWindowEngine;
class ShellSettings;
class Timer;

// The program's last steps once its window closes: the chatbot stored as off, the engine shut
// down, the timers stopped, a pause for the browser to finish, the engine's script removed so
// the next start fetches it again, and then the end of the program's processes. It runs once,
// however often the window is asked to close.
class CloseDown final {
public:
    // `engine` may be null; the settings, engine and clock must outlive this.
    CloseDown(ShellSettings& settings, MainWindowEngine* engine, Clock& clock, QString scriptFile);

    // How the last step ends the program's processes; tests replace it.
    void setProcessEnd(std::function<void(int exitCode)> endProcesses);
    // Timers that must not fire any more once the close-down begins.
    void stopsOnClose(const QList<Timer*>& timers);
    // Whether the shared chatbot switch is this desk's to store off: on a shared database it
    // belongs to the desk that answers, and another desk leaving must not stop it. Unset: it is.
    void setAnswersHere(std::function<bool()> answersHere);

    void run();
    // Ends the program's processes at once, without the close-down's steps.
    void endProcesses(int exitCode);

private:
    void storeChatbotOff();

    ShellSettings& m_settings;
    MainWindowEngine* m_engine{};
    Clock& m_clock;
    QString m_scriptFile;
    std::function<void(int)> m_endProcesses;
    std::function<bool()> m_answersHere;
    QList<QPointer<Timer>> m_timers;
    bool m_running{};
};

} // namespace tulipax
