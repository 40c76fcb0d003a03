/*
 * Fetches a script from an address. fetch turns the text into a URL with toUrl, refuses it unless
 * isAllowedSource accepts it, reads a local file directly and hands anything else to get. get
 * issues one GET and runs a local event loop until the reply finishes, and every redirect target
 * passes through isAllowedSource again before Qt may follow it. Two limits can end a transfer:
 * Qt's transfer timeout for a silent server and a single-shot timer for the whole download. The
 * error text names the cause of the failure.
 */
#include "engine/runtime/ScriptFetcher.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

namespace tulipax {
namespace {

constexpr int kMaxRedirects = 10;

// Only the name localhost or an address literal counts; any other host name parses to a null
// address and is not loopback.
bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address{host};
    return !address.isNull() && address.isLoopback();
}

ScriptFetcher::Result readLocalFile(const QString& path) {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString(), false};
    return {file.readAll(), {}, false};
}

// The user-verified policy makes Qt pause at each redirect until redirectAllowed is emitted, which
// the handler in get does only for allowed targets. A negative limit is clamped to 0, which sets
// no transfer timer.
QNetworkRequest makeRequest(const QUrl& url, int timeoutSeconds) {
    QNetworkRequest request{url};
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Content-Encoding", "raw");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArray{"Mozilla/5.0 (compatible; Test)"});
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setTransferTimeout(std::max(0, timeoutSeconds) * 1000);
    return request;
}

// User info and query are dropped so credentials or tokens in the address stay out of the message.
QString refusedSource(const QUrl& url) {
    return QStringLiteral("endereço recusado (use HTTPS ou um endereço local): ") +
           url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

QString timedOut(int timeoutSeconds) {
    return QStringLiteral("tempo esgotado (%1 s)").arg(timeoutSeconds);
}

ScriptFetcher::Result get(const QUrl& url, int timeoutSeconds) {
    // tlsMissing is set only here, before any request, so the caller can tell a missing TLS
    // backend from a network failure.
    if (url.scheme() == QLatin1String("https") && !QSslSocket::supportsSsl())
        return {{}, QStringLiteral("Could not load SSL library"), true};
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(makeRequest(url, timeoutSeconds));
    QEventLoop loop;
    // Why we cancelled the transfer; Qt itself would only say "Operation canceled".
    QString cancelReason;
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, &cancelReason](const QUrl& target) {
                         if (ScriptFetcher::isAllowedSource(target)) {
                             emit reply->redirectAllowed();
                             return;
                         }
                         cancelReason = QStringLiteral("redirecionamento ") + refusedSource(target);
                         // Aborting finishes the reply with OperationCanceledError, and
                         // cancelReason keeps the real cause.
                         reply->abort();
                     });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The transfer timeout covers a silent server; this one covers a slow trickle.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, &cancelReason, timeoutSeconds] {
        cancelReason = timedOut(timeoutSeconds);
        reply->abort();
    });
    if (timeoutSeconds > 0)
        limit.start(timeoutSeconds * 1000);
    // A reply that has already finished will not emit finished again, so exec is entered only
    // while it is still running.
    if (!reply->isFinished())
        loop.exec();
    ScriptFetcher::Result result;
    // Order of the result: success first, then a cause this function set, then Qt's cancel from
    // its transfer timeout, and Qt's own text last.
    if (reply->error() == QNetworkReply::NoError)
        result.content = reply->readAll();
    else if (!cancelReason.isEmpty())
        result.error = cancelReason;
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        result.error = timedOut(timeoutSeconds); // the transfer timeout of a silent server
    else
        result.error = reply->errorString();
    return result;
}

} // namespace

QUrl ScriptFetcher::toUrl(const QString& address) {
    const QUrl url{address};
    // More than one letter is required so a drive path like C:/js.abr, whose scheme reads as the
    // single letter C, becomes a local file; a path with no scheme becomes one too.
    if (url.scheme().size() > 1)
        return url;
    return QUrl::fromLocalFile(address);
}

bool ScriptFetcher::isAllowedSource(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file") || scheme == QLatin1String("https"))
        return true;
    // Plain HTTP is allowed only to loopback; every other scheme, an empty one included, is
    // refused.
    return scheme == QLatin1String("http") && isLoopback(url.host());
}

ScriptFetcher::Result ScriptFetcher::fetch(const QString& address, int timeoutSeconds) {
    const QUrl url = toUrl(address);
    if (!isAllowedSource(url))
        return {{}, refusedSource(url), false};
    if (url.isLocalFile())
        return readLocalFile(url.toLocalFile());
    return get(url, timeoutSeconds);
}

} // namespace tulipax
