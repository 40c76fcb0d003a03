#pragma once

#include "data/ServerAddress.h"

#include <QString>

#include <memory>
#include <optional>

namespace tulipax {

class Database;

// Where the program keeps its data, chosen outside the database itself (the choice has to be
// read before any database is open): the local file, or a database on a PostgreSQL server
// that several desks share. Stored in the small file Conexao.ini beside BD.mdb. It never holds
// a password: the client library reads that from the user's password file (~/.pgpass or the
// file PGPASSFILE names) or the server trusts the user, and a file that carries one is refused.
struct DatabaseSetting {
    // Empty: the local file, which is also what a missing file means.
    std::optional<ServerAddress> server;

    bool isLocal() const { return !server.has_value(); }

    // The setting's file in the data root `dataRoot`: BDLOCAL/Conexao.ini.
    static QString fileIn(const QString& dataRoot);

    // Throws DatabaseError (in Portuguese, naming the file) when the file cannot be read, names
    // an unknown kind, lacks the server or the database, or holds a password.
    static DatabaseSetting read(const QString& file);
    // Opens the database this setting names: `localFile`, or the server's database, which the
    // installation step must have prepared. Throws DatabaseError saying why in Portuguese.
    std::unique_ptr<Database> open(const QString& localFile) const;

    // Replaces the file as a whole; throws DatabaseError when it cannot be written.
    void write(const QString& file) const;
};

} // namespace tulipax
