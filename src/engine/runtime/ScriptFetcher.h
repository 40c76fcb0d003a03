#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace tulipax {

// Downloads the script library into memory. A script is code that runs inside the user's
// logged-in session, so it is taken only from a local file, from the loopback interface,
// or over HTTPS with the server's certificate verified; redirects are held to the same
// rule. Blocks the calling (window) thread, which keeps processing events, for at most
// the time limit.
class ScriptFetcher final {
public:
    struct Result {
        QByteArray content;
        QString error; // empty on success
        bool tlsMissing{false};
    };

    // `address` is a URL or a local file path.
    static Result fetch(const QString& address, int timeoutSeconds);
    static bool isAllowedSource(const QUrl& url);
    static QUrl toUrl(const QString& address);
};

} // namespace tulipax
