/*
 * Serves HTTP on the loopback interface by gathering each connection's bytes until
 * parseHttpRequest can read a whole request. Then it passes the request to the handler with a
 * Reply that writes the response and closes the connection. m_pending holds the partial bytes of
 * each socket that has not yet been answered or rejected. Sockets are children of the server and
 * are deleted on disconnect.
 */
#include "sim/HttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

namespace tulipax::sim {

namespace {

// Large enough for a voice note or a picture sent by the page, small enough that a broken
// client cannot make the server hold arbitrary memory.
constexpr qsizetype maxRequestBytes = 64 * 1024 * 1024;

// Any status not listed gets "Error", e.g. 500 is sent as "HTTP/1.1 500 Error".
QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    default:
        return "Error";
    }
}

// Content-Length comes from the body, and "Connection: close" matches the disconnect that follows
// every write.
QByteArray serialise(const HttpResponse& response) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    return out;
}

} // namespace

HttpResponse HttpResponse::json(const QByteArray& body, int status) {
    return {status, "application/json; charset=utf-8", body};
}

HttpResponse HttpResponse::text(const QByteArray& body, int status) {
    return {status, "text/plain; charset=utf-8", body};
}

bool parseHttpRequest(const QByteArray& buffer, HttpRequest& request, bool& bad) {
    bad = false;
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        // With no blank line yet the request waits for more bytes, up to 64 KiB of headers; past
        // that it is rejected.
        bad = buffer.size() > 64 * 1024;
        return false;
    }
    // Splitting on '\n' leaves a trailing '\r' on each line; the trimming below removes it.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    // The request line must be three space-separated words, e.g. "GET /sim/events?after=3
    // HTTP/1.1".
    if (start.size() != 3 || !start[2].startsWith("HTTP/1.")) {
        bad = true;
        return false;
    }
    request = {};
    request.method = start[0].toUpper();
    // The dummy scheme and host make the target an absolute URL, so "/sim/events?after=3" yields
    // the path "/sim/events" and the query after=3.
    const QUrl target = QUrl::fromEncoded("http://host" + start[1]);
    request.path = target.path();
    request.query = QUrlQuery{target};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped; a repeated header keeps its last
        // value.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    bool numeric = true;
    // A missing Content-Length counts as "0", so a request without a body completes at the blank
    // line.
    const qlonglong length = request.headers.value("content-length", "0").toLongLong(&numeric);
    if (!numeric || length < 0 || length > maxRequestBytes) {
        bad = true;
        return false;
    }
    // The body is still arriving: this is not bad, the caller waits. Bytes beyond the length are
    // ignored.
    if (buffer.size() - headerEnd - 4 < length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}

HttpServer::HttpServer(Handler handler, QObject* parent)
    : QObject{parent}
    , m_handler{std::move(handler)} {
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

bool HttpServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const {
    return m_server.serverPort();
}

void HttpServer::acceptConnections() {
    // Drains every pending connection, because one newConnection signal can stand for several.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpServer::readFrom(QTcpSocket* socket) {
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // Once a request is handled, the entry is erased, so later data on that socket stops at the
    // lookup above.
    it.value() += socket->readAll();
    HttpRequest request;
    bool bad = false;
    if (parseHttpRequest(it.value(), request, bad)) {
        m_pending.erase(it);
        answer(socket, request);
    } else if (bad) {
        m_pending.erase(it);
        socket->write(serialise(HttpResponse::text("bad request\n", 400)));
        socket->disconnectFromHost();
    }
}

void HttpServer::answer(QTcpSocket* socket, const HttpRequest& request) {
    // QPointer turns to null if the socket is deleted before a delayed reply, so the reply is
    // dropped.
    QPointer<QTcpSocket> target{socket};
    m_handler(request, [target](const HttpResponse& response) {
        if (!target || target->state() != QAbstractSocket::ConnectedState)
            return;
        target->write(serialise(response));
        target->disconnectFromHost();
    });
}

} // namespace tulipax::sim
