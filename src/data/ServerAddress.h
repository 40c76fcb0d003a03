#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tulipax {

// Where a shared database lives on a PostgreSQL server. No password: the client library reads
// it from the user's password file (PGPASSFILE or ~/.pgpass) or the server trusts the user.
struct ServerAddress {
    QString host; // a name, an address, or the folder of the server's Unix socket
    int port{5432};
    QString database;
    QString user; // empty: the system user's name
    // disable, allow, prefer, require, verify-ca or verify-full, as the client library reads it.
    QString tlsMode{QStringLiteral("prefer")};

    // "host=… port=… dbname=… user=… sslmode=…", one pair an item; null with `error` set when
    // an item is unknown or malformed, the port is not a number, or host or dbname is missing.
    static std::optional<ServerAddress> parse(const QStringList& items, QString* error = nullptr);
    // "dbname em host:port", for messages.
    QString describe() const;
};

} // namespace tulipax
