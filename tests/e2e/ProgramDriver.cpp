#include "ProgramDriver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace tulipax::e2e {

bool waitFor(const std::function<bool()>& condition, int capMs) {
    return QTest::qWaitFor(condition, capMs);
}

ProgramDriver::ProgramDriver(QString home, QString shots)
    : m_home{std::move(home)}
    , m_shots{std::move(shots)} {
    QDir{}.mkpath(m_shots);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, &m_process,
                     [this] { m_output += m_process.readAll(); });
}

ProgramDriver::~ProgramDriver() {
    m_socket.abort();
    keepOutput();
    // A test that failed half-way still leaves no program (nor its browser) behind.
    kill();
}

bool ProgramDriver::kill() {
    if (m_process.state() == QProcess::NotRunning)
        return true;
    // Listed while the program lives: once it is gone its helpers have no parent to find
    // them by.
    const QList<qint64> helpers = descendants(m_process.processId());
    m_process.kill();
    m_process.waitForFinished(10000);
    // The browser's helpers may outlive the browser for a moment; a new start must not meet
    // them holding the profile.
    for (const qint64 helper : helpers)
        ::kill(static_cast<pid_t>(helper), SIGKILL);
    return waitFor(
        [&] {
            return std::none_of(helpers.begin(), helpers.end(),
                                [](qint64 helper) { return processAlive(helper); });
        },
        30000);
}

// Each run's output goes beside its screenshots, so a failure can be read after the fact.
void ProgramDriver::keepOutput() {
    QFile log{QDir{m_shots}.filePath(QStringLiteral("program.log"))};
    if (log.open(QIODevice::Append))
        log.write(m_output + "\n---- exit " + QByteArray::number(m_process.exitCode()) + "\n");
}

bool ProgramDriver::install(const QString& home) {
    QProcess installer;
    installer.start(QStringLiteral(TULIPAX_INSTALL_PATH), {home});
    return installer.waitForFinished(60000) && installer.exitCode() == 0;
}

void ProgramDriver::setEnvironment(const QString& name, const QString& value) {
    m_extraEnvironment << name + QLatin1Char('=') + value;
}

bool ProgramDriver::start() {
    const QString socketPath = QDir{m_home}.filePath(QStringLiteral("automation.sock"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TULIPAX_HOME"), m_home);
    environment.insert(QStringLiteral("TULIPAX_WA_URL"), m_waUrl.toString());
    environment.insert(QStringLiteral("TULIPAX_TEST_AUTOMATION"), socketPath);
    environment.insert(QStringLiteral("TULIPAX_TEST_SHOTS"), m_shots);
    // Pages of the product's site stay blank: a test reaches nothing beyond this machine.
    environment.insert(QStringLiteral("TULIPAX_BLOG_URL"), QStringLiteral("about:blank"));
    environment.insert(QStringLiteral("TULIPAX_MANUAL_URL"), QStringLiteral("about:blank"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    for (const QString& pair : std::as_const(m_extraEnvironment))
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral(TULIPAX_PROGRAM_PATH), {});
    m_started = true;
    if (!m_process.waitForStarted(30000))
        return false;
    return waitFor([&] {
               if (m_process.state() == QProcess::NotRunning)
                   return true;
               if (m_socket.state() == QLocalSocket::UnconnectedState)
                   m_socket.connectToServer(socketPath);
               return m_socket.waitForConnected(200);
           }) &&
           m_socket.state() == QLocalSocket::ConnectedState;
}

qint64 ProgramDriver::pid() const {
    return m_process.processId();
}

bool ProgramDriver::running() const {
    return m_process.state() != QProcess::NotRunning;
}

bool ProgramDriver::waitForExit(int capMs) {
    return waitFor([&] { return m_process.state() == QProcess::NotRunning; }, capMs);
}

QString ProgramDriver::output() const {
    return QString::fromUtf8(m_output);
}

QString ProgramDriver::command(const QString& line) {
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return m_lastReply = QStringLiteral("error not connected (%1; %2)")
                                 .arg(m_socket.errorString(), state());
    m_socket.write(line.toUtf8() + '\n');
    m_socket.flush();
    // A modal box that the program opens runs its own loop, which still serves the channel.
    if (!waitFor([&] { return m_socket.canReadLine() || !running(); }, 60000) ||
        !m_socket.canReadLine())
        return m_lastReply = QStringLiteral("error no reply to %1 (%2)").arg(line, state());
    m_lastReply = QString::fromUtf8(m_socket.readLine()).trimmed();
    return m_lastReply;
}

QString ProgramDriver::text(const QString& objectName) {
    const QString reply = command(QStringLiteral("text ") + objectName);
    return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3)
                                                  : QStringLiteral("<%1>").arg(reply);
}

QString ProgramDriver::dialog() {
    const QString reply = command(QStringLiteral("dialog"));
    return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3) : QString{};
}

QString ProgramDriver::state() const {
    switch (m_process.state()) {
    case QProcess::NotRunning:
        return m_started ? QStringLiteral("program ended with %1").arg(m_process.exitCode())
                         : QStringLiteral("program not started");
    case QProcess::Starting:
        return QStringLiteral("program starting");
    case QProcess::Running:
        return QStringLiteral("program running");
    }
    return {};
}

int ProgramDriver::number(const QString& query) {
    const QString reply = command(query);
    return reply.startsWith(QLatin1String("ok ")) ? reply.mid(3).toInt() : -1;
}

bool ProgramDriver::act(const QString& line) {
    if (command(line) != QLatin1String("ok"))
        return false;
    // Started means done, or waiting in a dialog that the action opened.
    return waitFor([&] { return command(QStringLiteral("pending")) == QLatin1String("ok 0"); });
}

bool ProgramDriver::chooseFile(const QString& opener, const QString& path) {
    if (!act(opener))
        return false;
    const QString picker = dialog();
    if (picker.isEmpty() || command(QStringLiteral("file ") + path) != QLatin1String("ok"))
        return false;
    return waitFor([&] { return dialog() != picker; });
}

bool ProgramDriver::answer(const QString& caption) {
    const int before = number(QStringLiteral("shown"));
    if (dialog().isEmpty() || !act(QStringLiteral("click ") + caption))
        return false;
    // Answered means the program waits again: idle, or in the next box (whose words may be
    // the same as this one's).
    return waitFor([&] {
        return number(QStringLiteral("shown")) > before || number(QStringLiteral("idle")) == 1;
    });
}

QStringList ProgramDriver::drainDialogs() {
    QStringList shown;
    // Between two boxes the program may briefly show none; only idle means no more will come.
    while (waitFor([&] { return !dialog().isEmpty() || number(QStringLiteral("idle")) == 1; })) {
        const QString box = dialog();
        if (box.isEmpty())
            break;
        shown << box;
        if (!answer(QStringLiteral("OK")))
            break;
    }
    return shown;
}

QString ProgramDriver::nextBox() {
    if (!waitFor([&] { return !dialog().isEmpty(); }))
        return QStringLiteral("<no box>");
    const QString box = dialog().section(u'|', 1);
    answer(QStringLiteral("OK"));
    return box;
}

void ProgramDriver::grab(const QString& name) {
    command(QStringLiteral("grab ") + QDir{m_shots}.filePath(name + QStringLiteral(".png")));
}

::testing::AssertionResult acted(ProgramDriver& program, const QString& line) {
    if (program.act(line))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << line.toStdString() << ": " << program.lastReply().toStdString();
}

QList<qint64> descendants(qint64 pid) {
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir{QStringLiteral("/proc")}.entryList(QDir::Dirs)) {
        QFile stat{QStringLiteral("/proc/%1/stat").arg(entry)};
        if (!entry.toLongLong() || !stat.open(QIODevice::ReadOnly))
            continue;
        // The parent is the second field after the command name, which may hold spaces.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), entry.toLongLong());
    }
    QList<qint64> found;
    QList<qint64> queue{pid};
    while (!queue.isEmpty())
        for (const qint64 child : children.values(queue.takeFirst()))
            found << child, queue << child;
    return found;
}

bool processAlive(qint64 pid) {
    QFile stat{QStringLiteral("/proc/%1/stat").arg(pid)};
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // A zombie has ended; it only waits for its parent to collect it.
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace tulipax::e2e
