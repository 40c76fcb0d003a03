#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace tulipax {

// A line-command channel that lets the end-to-end suite drive the running program the way
// a user does, on the real widgets. It is built only into a test build, and there main()
// creates it only when TULIPAX_TEST_AUTOMATION names a socket path. The socket is its user's
// alone; the channel removes no file it did not make, and writes pictures only below its
// output folder (TULIPAX_TEST_SHOTS).
//
// One command per line, one reply line each ("ok [value]" or "error <why>"):
//   click <objectName or caption>   a button, a navigation item, a clickable label
//   doubleclick <objectName>        a double click on the widget's centre
//   type <objectName> <text>        replaces the text of an edit box ("\n" for a new line)
//   text <objectName>               the text of a label, edit box or button
//   checked <objectName or caption> "ok 1" when the check box or button is ticked, else "ok 0"
//   choose <objectName> <text>      selects the tab or combo box entry shown as <text>, or
//                                   clicks the list or grid row whose first column shows it
//   rows <objectName>               how many rows a grid or list has
//   cell <objectName> <row> <col>   the text of one cell of a grid or list (from 0)
//   dialog                          "ok <title>|<text>" of the open modal dialog, or "ok"
//   file <path>                     chooses this file in the open file dialog
//   grab <file.png>                 saves a picture of the open dialog, or of the main window
//                                   with the program's other windows on screen; the file
//                                   lies below the output folder
//   grab <file.png> <objectName>    the same, of that window or widget alone
//   close                           closes the main window, as the title bar's button does
//   pending                         how many acting commands have not started yet
//   idle                            "ok 1" when the window is shown, no dialog is open or
//                                   closing and no acting command waits; else "ok 0"
//   shown                           how many dialogs have been shown since the start
//   geometry                        "ok <frame> <inside> <area>", each "x y w h": the main
//                                   window with its frame, without it, and the available
//                                   area of its screen
// Acting commands reply at once and act on the next turn of the event loop, because an
// action may open a modal dialog whose own loop must still serve the next commands.
class TestAutomation final : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; the channel listens on `socketPath` and saves pictures
    // below `outputFolder` (none without one).
    TestAutomation(QWidget* window, const QString& socketPath, const QString& outputFolder,
                   QObject* parent = nullptr);
    ~TestAutomation() override;

    bool listening() const;
    // One command line and its reply, as a connected driver gets it.
    QString run(const QString& line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listen(const QString& socketPath);
    bool idle() const;
    void accept();
    void readCommands(QLocalSocket* socket);
    QString act(const QString& verb, const QString& argument);
    QString query(const QString& verb, const QString& argument);
    QString grab(const QString& argument) const;
    QWidget* find(const QString& nameOrCaption) const;

    QWidget* m_window;
    QLocalServer* m_server;
    QString m_outputFolder;
    // Acting commands queued but not started yet.
    int m_pending{0};
    int m_dialogsShown{0};
};

} // namespace tulipax
