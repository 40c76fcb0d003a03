/*
 * Emulates a text-mode GSM modem over a pseudo-terminal pair: the constructor opens the master,
 * opens and holds the slave, and watches the master with a socket notifier. Each readable burst is
 * drained by readFromPort, which feeds take() one byte at a time. take builds command lines ended
 * by a carriage return and hands them to command(), or, after an AT+CMGS prompt, collects message
 * text until Ctrl-Z calls endMessage() or Esc drops it. Every answer passes through reply() and
 * writeOut(), so the silent switch covers all output.
 */
#include "sim/modem/FakeModem.h"

#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace tulipax::sim {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr char kEscape = '\x1B';

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String{what},
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

FakeModem::FakeModem(QObject* parent)
    : QObject{parent} {
    // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; grantpt and
    // unlockpt must both succeed before the slave can be opened, and any failure leaves the slave
    // path empty.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = systemError("posix_openpt");
        return;
    }
    const char* name = ptsname(m_master);
    // A null name from ptsname counts as a failed open.
    m_slave = name ? ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
    if (m_slave < 0) {
        m_error = systemError("ptsname/open");
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    setRaw(m_slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier{m_master, QSocketNotifier::Read, this};
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeModem::readFromPort);
}

FakeModem::~FakeModem() {
    delete m_notifier;
    for (int fd : {m_slave, m_master})
        if (fd >= 0)
            ::close(fd);
}

// Line discipline off: what the program writes arrives byte for byte, with no echo.
void FakeModem::setRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0)
        return;
    ::cfmakeraw(&settings);
    ::tcsetattr(fd, TCSANOW, &settings);
}

void FakeModem::readFromPort() {
    char buffer[512];
    for (;;) {
        // The master is nonblocking, so the loop drains every waiting byte and ends on EAGAIN; any
        // other read error records m_error and disables the notifier so it stops firing.
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count > 0) {
            for (ssize_t i = 0; i < count; ++i)
                take(buffer[i]);
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR) {
            m_error = systemError("read");
            m_notifier->setEnabled(false);
        }
        return;
    }
}

void FakeModem::take(char c) {
    if (m_textMode) {
        if (c == kCtrlZ)
            endMessage();
        else if (c == kEscape)
            m_textMode = false;
        else
            m_text += c;
        return;
    }
    if (m_echo)
        writeOut(QByteArray{1, c});
    // Echo is written before the line is handled, so "ATE0" is itself echoed and only later output
    // is not.
    if (c == '\r') {
        command(QString::fromLatin1(m_line).trimmed());
        m_line.clear();
    } else if (static_cast<unsigned char>(c) >= 0x20) {
        // Line feeds and stray control characters (an Esc sent to leave text entry) are
        // not part of a command.
        m_line += c;
    }
}

void FakeModem::command(const QString& line) {
    if (line.isEmpty())
        return;
    m_commands << line;
    // Accepts AT+CMGS="number" with an optional ",length"; the number is captured as typed.
    static const QRegularExpression send{QStringLiteral("^AT\\+CMGS=\"([^\"]*)\"(,\\d+)?$"),
                                         QRegularExpression::CaseInsensitiveOption};
    const QString upper = line.toUpper();
    // Refusals match the trimmed line exactly and case-sensitively, and are checked first, so even
    // "AT" can be refused.
    if (m_refused.contains(line)) {
        reply("ERROR");
    } else if (upper == QLatin1String("AT") || upper == QLatin1String("AT+CMGF=1")) {
        reply("OK");
    } else if (upper == QLatin1String("ATE0") || upper == QLatin1String("ATE1")) {
        m_echo = upper.endsWith(u'1');
        reply("OK");
    } else if (const QRegularExpressionMatch match = send.match(line); match.hasMatch()) {
        m_destination = match.captured(1);
        m_text.clear();
        m_textMode = true;
        // The prompt has no trailing line end, and text mode writes no echo.
        writeOut("\r\n> ");
    } else {
        reply("ERROR");
    }
}

void FakeModem::endMessage() {
    m_textMode = false;
    // A failing number ends text mode but is not recorded in m_sent and uses up no reference.
    if (const auto failing = m_failingNumbers.constFind(m_destination);
        failing != m_failingNumbers.cend()) {
        reply("+CMS ERROR: " + QByteArray::number(*failing));
        return;
    }
    const SentSms sms{m_destination, QString::fromLatin1(m_text)};
    m_sent << sms;
    // Pre-incremented: the first message gets "+CMGS: 1".
    reply("+CMGS: " + QByteArray::number(++m_reference));
    reply("OK");
    emit messageSent(sms);
}

void FakeModem::reply(const QByteArray& text) {
    writeOut("\r\n" + text + "\r\n");
}

void FakeModem::writeOut(const QByteArray& bytes) {
    // A silent modem still reads and records everything; only output is dropped.
    if (m_silent)
        return;
    if (::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size())) != bytes.size())
        qWarning("FakeModem: não foi possível escrever %d bytes", static_cast<int>(bytes.size()));
}

} // namespace tulipax::sim
