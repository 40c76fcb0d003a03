/*
 * Serves a line protocol over a local socket so a driver can read and operate the program's
 * widgets. Each connection's readyRead feeds readCommands, which hands every complete line to run.
 * run splits off the verb, asks query for a read-only answer and falls back to act. act queues
 * clicks, row choices, file choices and close on a zero-delay timer, counted in m_pending. Widgets
 * are found by find over candidates(), which lists the active modal dialog's children first. An
 * application-wide event filter counts shown dialogs, and grab writes pictures only where isBelow
 * admits the path.
 */
#include "app/TestAutomation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

namespace tulipax {
namespace {

// Backslashes are doubled before newlines are turned into "\n", so a real newline and a literal
// backslash-n stay apart: a real newline becomes "\n", while the two characters backslash and n
// become "\\n". Every reply then fits on one line.
QString escaped(QString text) {
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

// A caption wrapped over two lines (a long navigation item) reads as one.
QString caption(const QAbstractButton* button) {
    // Removing '&' drops the mnemonic markers, so "&Save" matches "Save".
    return button->text().remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Widgets of the open modal dialog come first, so "OK" means the dialog's button.
QList<QWidget*> candidates() {
    QList<QWidget*> widgets;
    if (QWidget* modal = QApplication::activeModalWidget())
        widgets = modal->findChildren<QWidget*>();
    // Modal children appear again in this list; that does no harm, because find takes the first
    // match.
    widgets += QApplication::allWidgets();
    return widgets;
}

// The event carries `at` in the widget's coordinates and its global position from mapToGlobal. The
// left button is held in the buttons state except on release. sendEvent delivers it at once,
// before this returns.
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at) {
    QMouseEvent event{type,
                      at,
                      widget->mapToGlobal(at),
                      Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier};
    QApplication::sendEvent(widget, &event);
}

void sendMouse(QWidget* widget, QEvent::Type type) {
    // The widget's centre in its own coordinates: a 100×30 widget is pressed at (50, 15).
    sendMouse(widget, type, QRectF{widget->rect()}.center());
}

// The first row of a list or grid whose first column shows `text`.
QModelIndex rowShown(const QAbstractItemView* view, const QString& text) {
    const QAbstractItemModel* model = view->model();
    // An empty or absent model has no index(0, 0) to start a match from, so the invalid index is
    // returned at once.
    if (!model || model->rowCount() == 0)
        return {};
    const QModelIndexList found =
        model->match(model->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    // value(0) yields an invalid index when nothing matched.
    return found.value(0);
}

// A click where the row is drawn, as the user makes it: the view's own signals follow.
void clickRow(QAbstractItemView* view, const QModelIndex& index) {
    // Scrolling first brings the row into the viewport, so visualRect points at a place that can
    // actually be hit.
    view->scrollTo(index);
    const QPointF centre = QRectF{view->visualRect(index)}.center();
    // Item views take mouse input on their viewport, not on the view itself.
    sendMouse(view->viewport(), QEvent::MouseButtonPress, centre);
    sendMouse(view->viewport(), QEvent::MouseButtonRelease, centre);
}

void click(QWidget* widget) {
    // Buttons use click(), which emits the usual click signals and does nothing on a disabled
    // button. Other widgets get a synthetic press and release at their centre.
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->click();
    sendMouse(widget, QEvent::MouseButtonPress);
    sendMouse(widget, QEvent::MouseButtonRelease);
}

void doubleClick(QWidget* widget) {
    // Press, release, double-click, release: the sequence Qt delivers for a real double click.
    click(widget);
    sendMouse(widget, QEvent::MouseButtonDblClick);
    sendMouse(widget, QEvent::MouseButtonRelease);
}

// Returns false for any widget type not listed, so the caller can report that it is not an edit
// box. A spin box gets 0 when the text is not a number.
bool setText(QWidget* widget, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(widget))
        rich->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentText(text);
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
        spin->setValue(text.toInt());
    else
        return false;
    return true;
}

// Each widget type gives its own notion of text. Any other widget answers with its window title,
// so `text` can also read a window's caption.
QString textOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return caption(button);
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return widget->windowTitle();
}

// "name row column" of a grid or list: the cell's shown text.
QString cellText(const QAbstractItemView* view, int row, int column) {
    const QAbstractItemModel* model = view->model();
    // Bounds are checked against the model's top-level rows and columns, and a negative or
    // too-large index gets an error naming both numbers.
    if (!model || row < 0 || column < 0 || row >= model->rowCount() ||
        column >= model->columnCount())
        return QStringLiteral("error no cell %1 %2").arg(row).arg(column);
    // data() reads the display role.
    return QStringLiteral("ok ") + escaped(model->index(row, column).data().toString());
}

// A tab by its caption, or a combo box entry by its text.
bool choose(QWidget* widget, const QString& text) {
    if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        // Tab captions are compared with their mnemonic '&' removed, like button captions.
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->tabText(index).remove(QLatin1Char('&')) == text) {
                tabs->setCurrentIndex(index);
                return true;
            }
        return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // findText matches exactly and case-sensitively by default, and returns -1 when no entry
        // matches.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        return index >= 0;
    }
    return false;
}

// Replies "ok" when no modal dialog is open, else "ok <title>|<text>", where the text is filled
// only for a message box: "ok Settings|" for another dialog. Only the text is escaped.
QString describeDialog() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return QStringLiteral("ok");
    const auto* box = qobject_cast<QMessageBox*>(modal);
    return QStringLiteral("ok %1|%2")
        .arg(modal->windowTitle(), box ? escaped(box->text()) : QString{});
}

// The program's other windows on screen besides `window` (a non-modal list, a desktop
// alert), in painting order: alerts stay on top of everything.
QList<QWidget*> besideWindows(const QWidget* window) {
    // Windows are kept in two lists so Tool windows are appended last and painted over the others.
    // The main window, hidden windows, popups and tooltips are skipped.
    QList<QWidget*> dialogs;
    QList<QWidget*> tools;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = top->windowType();
        if (top == window || !top->isVisible() || type == Qt::Popup || type == Qt::ToolTip)
            continue;
        (type == Qt::Tool ? tools : dialogs) << top;
    }
    return dialogs + tools;
}

// What the user sees: the main window, and the windows beside it where they stand.
QPixmap screenShot(QWidget* window) {
    // With nothing beside it, the picture is the main window alone.
    const QList<QWidget*> beside = besideWindows(window);
    if (beside.isEmpty())
        return window->grab();
    // The canvas covers the union of all geometries. Main at (100,100) 800×600 and a tool at
    // (950,120) 200×100 give a 1050×600 canvas, with main drawn at (0,0) and the tool at (850,20).
    QRect area = window->geometry();
    for (const QWidget* top : beside)
        area |= top->geometry();
    QPixmap canvas{area.size()};
    // Any part of the canvas that no window covers stays dark grey.
    canvas.fill(Qt::darkGray);
    QPainter painter{&canvas};
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    for (QWidget* top : beside)
        painter.drawPixmap(top->geometry().topLeft() - area.topLeft(), top->grab());
    return canvas;
}

// The window as the window manager framed it, and where it may stand on its screen.
QString geometryOf(const QWidget* window) {
    // A window without a screen reports an all-zero available area.
    const QScreen* screen = window->screen();
    QStringList numbers{QStringLiteral("ok")};
    // Twelve numbers follow "ok": frame, inside, then the available area, each as x y w h.
    for (const QRect& r : {window->frameGeometry(), window->geometry(),
                           screen ? screen->availableGeometry() : QRect{}})
        numbers << QString::number(r.x()) << QString::number(r.y()) << QString::number(r.width())
                << QString::number(r.height());
    return numbers.join(QLatin1Char(' '));
}

// A socket a previous run of the channel left behind (it was killed); a file, a folder or a
// link at that path is somebody else's and stays.
bool isLeftSocket(const QString& path) {
    // Any entry that exists but is neither a link, a regular file nor a folder counts as left
    // behind.
    const QFileInfo found{path};
    return found.exists() && !found.isSymLink() && !found.isFile() && !found.isDir();
}

// True when `file` lies inside `folder`, after "." and ".." are resolved; a link inside the
// folder that leads out of it counts as outside.
bool isBelow(const QString& folder, const QString& file) {
    // Without an output folder no picture is allowed, and relative paths are refused.
    if (folder.isEmpty() || !QFileInfo{file}.isAbsolute())
        return false;
    // canonicalFilePath resolves links and is empty when the folder does not exist.
    const QString root = QFileInfo{folder}.canonicalFilePath();
    const QFileInfo target{QDir::cleanPath(file)};
    // Only the parent folder must exist, not the file. With folder /tmp/shots,
    // "/tmp/shots/../x.png" cleans to /tmp/x.png, whose parent /tmp is refused. The added '/'
    // keeps /tmp/shots2 from passing as /tmp/shots.
    const QString parent = target.dir().canonicalPath();
    return !root.isEmpty() && !parent.isEmpty() &&
           (parent == root || parent.startsWith(root + QLatin1Char('/'))) && !target.isSymLink();
}

} // namespace

TestAutomation::TestAutomation(QWidget* window, const QString& socketPath,
                               const QString& outputFolder, QObject* parent)
    : QObject{parent}
    , m_window{window}
    , m_server{new QLocalServer{this}}
    , m_outputFolder{outputFolder} {
    // If listening fails, the object still exists and listening() reports false.
    listen(socketPath);
    connect(m_server, &QLocalServer::newConnection, this, &TestAutomation::accept);
    // Counts every dialog shown, so the driver tells a box from the same words shown again.
    qApp->installEventFilter(this);
}

TestAutomation::~TestAutomation() = default;

void TestAutomation::listen(const QString& socketPath) {
    // Listening puts the socket in place of whatever stands at the path.
    if (isLeftSocket(socketPath)) {
        // The leftover socket is removed so listen can bind the same path.
        QLocalServer::removeServer(socketPath);
    } else if (QFileInfo{socketPath}.exists() || QFileInfo{socketPath}.isSymLink()) {
        qWarning("Tulipax: canal de automação de teste indisponível: %s já existe",
                 qPrintable(socketPath));
        return;
    }
    // It drives every widget of the window: nobody but the user who started the program may
    // reach it, whatever the umask.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A failed listen only warns, leaving the program running without the channel.
    if (!m_server->listen(socketPath))
        qWarning("Tulipax: canal de automação de teste indisponível: %s",
                 qPrintable(m_server->errorString()));
}

bool TestAutomation::eventFilter(QObject* watched, QEvent* event) {
    // QMessageBox and QFileDialog derive from QDialog, so they are counted too. The base call
    // means no event is ever swallowed.
    if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched))
        ++m_dialogsShown;
    return QObject::eventFilter(watched, event);
}

// Shown, with no dialog open or closing, and nothing queued: the program waits for the user.
bool TestAutomation::idle() const {
    // A loop level above 1 means a nested event loop is running, such as a modal exec or one still
    // unwinding.
    return m_window->isVisible() && !QApplication::activeModalWidget() && m_pending == 0 &&
           QThread::currentThread()->loopLevel() <= 1;
}

bool TestAutomation::listening() const {
    return m_server->isListening();
}

void TestAutomation::accept() {
    // Drains every queued connection. Each socket is deleted once its peer disconnects, and each
    // gets its own readyRead handler, so several drivers can connect at once.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readCommands(socket); });
    }
}

void TestAutomation::readCommands(QLocalSocket* socket) {
    // Only complete lines are read; a partial line stays buffered until more data arrives.
    // trimmed() also strips a trailing "\r".
    while (socket->canReadLine()) {
        const QString line = QString::fromUtf8(socket->readLine()).trimmed();
        socket->write(run(line).toUtf8() + '\n');
        socket->flush();
    }
}

QString TestAutomation::run(const QString& line) {
    // The verb ends at the first space: "click Save all" gives verb "click" and argument "Save
    // all". With no space, left(-1) returns the whole line and the argument is empty.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString verb = line.left(space);
    const QString argument = space < 0 ? QString{} : line.mid(space + 1);
    const QString reply = query(verb, argument);
    // query answers an empty string only for verbs it does not know, since each of its replies
    // starts with "ok" or "error", so an empty reply hands the line to act.
    return reply.isEmpty() ? act(verb, argument) : reply;
}

QString TestAutomation::query(const QString& verb, const QString& argument) {
    if (verb == QLatin1String("dialog"))
        return describeDialog();
    if (verb == QLatin1String("pending"))
        return QStringLiteral("ok %1").arg(m_pending);
    if (verb == QLatin1String("idle"))
        return QStringLiteral("ok %1").arg(idle() ? 1 : 0);
    if (verb == QLatin1String("shown"))
        return QStringLiteral("ok %1").arg(m_dialogsShown);
    if (verb == QLatin1String("geometry"))
        return geometryOf(m_window);
    if (verb == QLatin1String("text")) {
        QWidget* widget = find(argument);
        return widget ? QStringLiteral("ok ") + escaped(textOf(widget))
                      : QStringLiteral("error no widget ") + argument;
    }
    if (verb == QLatin1String("checked")) {
        const auto* box = qobject_cast<QAbstractButton*>(find(argument));
        return box ? QStringLiteral("ok %1").arg(box->isChecked() ? 1 : 0)
                   : QStringLiteral("error no button ") + argument;
    }
    if (verb == QLatin1String("rows") || verb == QLatin1String("cell")) {
        // "cell grid 2 1" splits into name, row and column. A missing number reads as 0.
        const QStringList parts = argument.split(QLatin1Char(' '));
        const auto* view = qobject_cast<QAbstractItemView*>(find(parts.value(0)));
        if (!view || !view->model())
            return QStringLiteral("error no grid ") + parts.value(0);
        if (verb == QLatin1String("rows"))
            return QStringLiteral("ok %1").arg(view->model()->rowCount());
        return cellText(view, parts.value(1).toInt(), parts.value(2).toInt());
    }
    if (verb == QLatin1String("grab"))
        return grab(argument);
    return {};
}

QString TestAutomation::grab(const QString& argument) const {
    // The file is the first word, so its path cannot contain a space. The rest, spaces included,
    // names the widget.
    const QString file = argument.section(QLatin1Char(' '), 0, 0);
    const QString only = argument.section(QLatin1Char(' '), 1);
    if (!isBelow(m_outputFolder, file))
        return QStringLiteral("error outside the output folder ") + file;
    QWidget* widget = only.isEmpty() ? nullptr : find(only);
    if (!only.isEmpty() && !widget)
        return QStringLiteral("error no widget ") + only;
    QWidget* modal = QApplication::activeModalWidget();
    // A named widget wins, then the open modal dialog, then the composite of the main window and
    // the windows beside it. save picks the format from the file's suffix.
    const bool saved = (widget  ? widget->grab()
                        : modal ? modal->grab()
                                : screenShot(m_window))
                           .save(file);
    return saved ? QStringLiteral("ok") : QStringLiteral("error cannot write ") + file;
}

QString TestAutomation::act(const QString& verb, const QString& argument) {
    // Queued, so a modal dialog that the action opens runs after the reply has gone.
    const auto later = [this](auto action) {
        // m_pending is lowered before the action runs, so while a dialog opened by the action
        // waits in its own loop the count is already back to 0 and idle relies on
        // activeModalWidget instead.
        ++m_pending;
        // Using `this` as context means a queued action is dropped if the channel is destroyed
        // first.
        QTimer::singleShot(0, this, [this, action] {
            --m_pending;
            action();
        });
        return QStringLiteral("ok");
    };
    if (verb == QLatin1String("close"))
        return later([this] { m_window->close(); });
    if (verb == QLatin1String("file")) {
        // QPointer becomes null if the dialog closes before the queued step runs, and the step
        // then does nothing.
        QPointer<QFileDialog> picker =
            qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!picker)
            return QStringLiteral("error no file dialog");
        return later([picker, argument] {
            if (!picker)
                return;
            picker->selectFile(argument);
            // An open dialog whose name box has the focus keeps the box's text instead of the
            // selection, and accepts nothing while that is empty.
            if (auto* name = picker->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(argument);
            // accept is called through the meta-object by name.
            QMetaObject::invokeMethod(picker, "accept");
        });
    }
    const bool typing = verb == QLatin1String("type");
    const bool twoPart = typing || verb == QLatin1String("choose");
    // type and choose take the widget name as the first word; every other verb takes the whole
    // argument, so "click Save all" looks for the caption "Save all".
    const QString target = twoPart ? argument.section(QLatin1Char(' '), 0, 0) : argument;
    // Held in a QPointer so queued clicks skip a widget deleted in the meantime.
    QPointer<QWidget> widget = find(target);
    if (!widget)
        return QStringLiteral("error no widget ") + target;
    if (typing) {
        // Only the two characters backslash and n become a newline; other backslashes stay as
        // typed.
        const QString text = argument.section(QLatin1Char(' '), 1)
                                 .replace(QLatin1String("\\n"), QLatin1String("\n"));
        return setText(widget, text) ? QStringLiteral("ok")
                                     : QStringLiteral("error not an edit box ") + target;
    }
    if (verb == QLatin1String("choose")) {
        const QString text = argument.section(QLatin1Char(' '), 1);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget.data())) {
            // The row is looked up now for an immediate error, and again when the queued step
            // runs, since the model may change in between.
            if (!rowShown(view, text).isValid())
                return QStringLiteral("error nothing called ") + text;
            // Queued like a click: the row's action may open a dialog.
            return later([view = QPointer<QAbstractItemView>{view}, text] {
                if (const QModelIndex index = view ? rowShown(view, text) : QModelIndex{};
                    index.isValid())
                    clickRow(view, index);
            });
        }
        // Tabs and combo boxes are chosen at once, not queued.
        return choose(widget, text) ? QStringLiteral("ok")
                                    : QStringLiteral("error nothing called ") + text;
    }
    if (verb == QLatin1String("click"))
        return later([widget] {
            if (widget)
                click(widget);
        });
    if (verb == QLatin1String("doubleclick"))
        return later([widget] {
            if (widget)
                doubleClick(widget);
        });
    // A verb no branch knows reaches this line only when its argument names a widget; otherwise
    // the missing-widget error comes first.
    return QStringLiteral("error unknown command ") + verb;
}

QWidget* TestAutomation::find(const QString& nameOrCaption) const {
    // Three passes, each with modal children first: a visible widget by object name, then a
    // visible and enabled button by caption, then any widget by name even if hidden. "OK" thus
    // finds the open dialog's button before one in the main window.
    const QList<QWidget*> widgets = candidates();
    for (QWidget* widget : widgets)
        if (widget->objectName() == nameOrCaption && widget->isVisible())
            return widget;
    for (QWidget* widget : widgets)
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            if (caption(button) == nameOrCaption && button->isVisible() && button->isEnabled())
                return widget;
    for (QWidget* widget : widgets)
        if (widget->objectName() == nameOrCaption)
            return widget;
    return nullptr;
}

} // namespace tulipax
