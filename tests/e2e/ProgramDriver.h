#pragma once

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tulipax::e2e {

// Waits for a real event of the program under test, serving this process's own event loop
// (the in-process simulator answers the program's page meanwhile). Caps are generous: the
// suite runs on two busy cores.
bool waitFor(const std::function<bool()>& condition, int capMs = 60000);

// The real tulipax executable on its own data root, driven through its test automation
// channel the way a user drives it: clicks, typing, dialog answers, screenshots.
class ProgramDriver final {
public:
    // `home` is the data root; `shots` the folder that receives the screenshots.
    ProgramDriver(QString home, QString shots);
    ~ProgramDriver();

    // The installation step, as the package runs it on a fresh data root.
    static bool install(const QString& home);

    void setWhatsAppUrl(const QUrl& url) { m_waUrl = url; }
    void setEnvironment(const QString& name, const QString& value);
    // Starts the program and connects to its channel; false when either fails.
    bool start();
    qint64 pid() const;
    bool running() const;
    // Ends the program at once, as a power cut would, and its browser's helper processes
    // with it; true when none of them is left alive.
    bool kill();
    // Waits for the process to end by itself (after "close").
    bool waitForExit(int capMs = 90000);
    QString output() const;
    // The last reply of the channel, or why there was none: for failure messages.
    QString lastReply() const { return m_lastReply; }

    // One command line; the channel's reply line ("ok ..." / "error ...").
    QString command(const QString& line);
    // The reply's value after "ok ", or a text that says what failed.
    QString text(const QString& objectName);
    QString dialog();
    // An acting command ("click X", "doubleclick X", "type X t", "close"), waited for until
    // it has run or opened a dialog.
    bool act(const QString& line);
    // The file dialog that the acting command `opener` brings up, answered with `path`; true
    // once it has closed.
    bool chooseFile(const QString& opener, const QString& path);
    // The rows a grid or list shows now; -1 when the command failed.
    int rows(const QString& objectName) { return number(QStringLiteral("rows ") + objectName); }
    // Answers the open dialog by its button caption ("OK", "Sim", "Não").
    bool answer(const QString& caption);
    // Every dialog open now or opened by answering it, answered with OK; their texts in order.
    QStringList drainDialogs();
    // The text of the next box the program shows, answered with OK; "<no box>" when none
    // came.
    QString nextBox();
    void grab(const QString& name);

private:
    void keepOutput();
    // What became of the process, for a failure message.
    QString state() const;
    // The number in an "ok N" reply; -1 when the command failed.
    int number(const QString& query);

    QString m_home;
    QString m_shots;
    QUrl m_waUrl;
    QStringList m_extraEnvironment;
    QProcess m_process;
    QLocalSocket m_socket;
    QByteArray m_output;
    QString m_lastReply;
    bool m_started{false};
};

// `program.act(line)` as a test step: a failure names the command and the program's reply.
::testing::AssertionResult acted(ProgramDriver& program, const QString& line);

// Every process below `pid` (the browser's helper processes of the program), read from /proc.
QList<qint64> descendants(qint64 pid);
bool processAlive(qint64 pid);

} // namespace tulipax::e2e
