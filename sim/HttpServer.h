#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>

class QTcpSocket;

namespace tulipax::sim {

struct HttpRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};

struct HttpResponse {
    int status{200};
    QByteArray contentType{"text/plain; charset=utf-8"};
    QByteArray body;

    static HttpResponse json(const QByteArray& body, int status = 200);
    static HttpResponse text(const QByteArray& body, int status = 200);
};

// A deliberately small HTTP/1.1 server: one request per connection ("Connection: close"),
// bodies framed by Content-Length only. That is all a browser page on the same origin and
// curl need, and it keeps every exchange easy to follow in a test. A handler may keep the
// reply and answer later (long polling); a reply to a client that went away is dropped.
class HttpServer final : public QObject {
    Q_OBJECT
public:
    using Reply = std::function<void(const HttpResponse&)>;
    using Handler = std::function<void(const HttpRequest&, Reply)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);

    bool listen(quint16 port);
    quint16 port() const;

private:
    void acceptConnections();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const HttpRequest& request);

    QTcpServer m_server;
    Handler m_handler;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

// Parses one complete request from the start of buffer. Returns false while the request is
// still incomplete; sets bad when it can never become a valid request.
bool parseHttpRequest(const QByteArray& buffer, HttpRequest& request, bool& bad);

} // namespace tulipax::sim
