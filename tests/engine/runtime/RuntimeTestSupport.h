/*
 * Provides helpers for runtime tests. TempHome gives each test its own temporary data root through
 * TULIPAX_HOME and restores a fixed set of environment variables when it is destroyed. readAll and
 * writeAll do whole-file I/O. LocalHttpServer answers HTTP requests on the loopback address with
 * one preset status and body and counts them. makeScript builds a script library text that starts
 * with the two-line version header.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {

// A data root of its own for each test, and an environment the runtime may change freely.
class TempHome {
public:
    // Saves kSaved before changing anything. Temp and TULIPAX_JS_URL are unset but not among the
    // restored variables.
    TempHome() {
        for (const char* name : kSaved)
            m_saved.append(qgetenv(name));
        qputenv("TULIPAX_HOME", m_dir.path().toUtf8());
        qunsetenv("Temp");
        qunsetenv("TULIPAX_JS_URL");
    }
    ~TempHome() {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            // An empty saved value is treated as unset, so a variable that was set to an empty
            // string comes back unset.
            if (m_saved[i].isEmpty())
                qunsetenv(kSaved[i]);
            else
                qputenv(kSaved[i], m_saved[i]);
        }
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return QDir{m_dir.path()}.filePath(name); }

private:
    QTemporaryDir m_dir;
    static constexpr const char* kSaved[] = {
        "TULIPAX_HOME", "QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_PROCESS_PATH",
        "QTWEBENGINE_RESOURCES_PATH", "QTWEBENGINE_LOCALES_PATH"};
    QByteArrayList m_saved;
};

inline QByteArray readAll(const QString& fileName) {
    QFile file{fileName};
    // Returns an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray{};
}

inline void writeAll(const QString& fileName, const QByteArray& bytes) {
    QFile file{fileName};
    // In a void function ASSERT_TRUE returns on failure, so nothing is written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Answers every GET on 127.0.0.1 with one status and body, and counts the requests.
class LocalHttpServer {
public:
    LocalHttpServer() {
        // Listens on a port the system picks; url() reads it back through serverPort.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    void serve(QByteArray body, int status = 200) {
        m_body = std::move(body);
        m_status = status;
        // Clears any earlier redirect target so a plain answer carries no Location header.
        m_location.clear();
    }
    // Answers with a redirect to `location`.
    void redirect(QByteArray location) {
        // serve is called first because it clears m_location.
        serve({}, 302);
        m_location = std::move(location);
    }
    QString url(const QString& path = QStringLiteral("/js.abr")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    int requests() const { return m_requests; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket] { answer(socket); });
        }
    }
    void answer(QTcpSocket* socket) {
        // Reads are buffered per socket until the blank line ending the headers arrives; any
        // request body is ignored.
        m_pending[socket] += socket->readAll();
        if (!m_pending[socket].contains("\r\n\r\n"))
            return;
        m_pending.remove(socket);
        ++m_requests;
        // Any status other than 200 gets the reason "Error".
        const QByteArray reason = m_status == 200 ? "OK" : "Error";
        const QByteArray location =
            m_location.isEmpty() ? QByteArray{} : "\r\nLocation: " + m_location;
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason + location +
                      "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
        // The socket is deleted once the peer has disconnected.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_server;
    QByteArray m_body;
    QByteArray m_location;
    // Until serve is called every request is answered with 404 and an empty body.
    int m_status{404};
    int m_requests{};
    QHash<QTcpSocket*, QByteArray> m_pending;
};

struct ScriptShape {
    int lines{1400};
    QString version{QStringLiteral("1.0.0")};
    QString engineMin{QStringLiteral("3.5.0.0")};
    QString browserMin{QStringLiteral("78.3.0")};
    bool markers{true};
    bool compact{false}; // filler lines of two characters, for a script of a few kilobytes
};

// A script library of the required shape: two comment lines of header, the page objects
// the engine calls, filler up to the requested length.
inline QByteArray makeScript(const ScriptShape& shape = {}) {
    // The first line names the three version fields and the second gives their values separated by
    // ';', each prefixed with "//".
    QByteArrayList lines{"//Version_JS;Version_VOdezirMin;Version_CEF4Min",
                         "//" + shape.version.toUtf8() + ';' + shape.engineMin.toUtf8() + ';' +
                             shape.browserMin.toUtf8()};
    if (shape.markers)
        lines << "if (!window.Store) { window.Store = {}; }"
              << "window.WAPI = {};"
              << "window.Store.Chat.find = function () {};";
    // Filler lines are appended until the total, header and markers included, reaches shape.lines.
    while (lines.size() < shape.lines)
        lines << (shape.compact ? QByteArray{"//"}
                                : "var filler" + QByteArray::number(lines.size()) + " = 'ção';");
    return lines.join('\n') + '\n';
}

} // namespace tulipax::testing
