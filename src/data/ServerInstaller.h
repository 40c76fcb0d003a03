#pragma once

#include "data/DatabaseInstaller.h"
#include "data/ServerAddress.h"

#include <QList>
#include <QString>

#include <utility>

namespace tulipax {

class Database;

// Prepares a database on a PostgreSQL server for the desks that share it: the functions the
// dialect needs (ServerSchema), every table of the catalogue, and either the starting rows a
// new installation gets or every row of an existing local file. Each is one transaction: a
// failure leaves the server's database as it was. Never touches a database that already has
// the program's tables, nor the local file.
class ServerInstaller final {
public:
    using Result = DatabaseInstaller::Result;

    explicit ServerInstaller(
        ServerAddress server,
        DatabaseInstaller::Settings settings = DatabaseInstaller::Settings::fromDeployment());

    Result install();
    // Reads a copy of `localFile`, so the file itself stays byte for byte as it was.
    Result migrate(const QString& localFile);
    // Portuguese, ready to print: what was done (the rows copied, table by table), or why not.
    QString report() const { return m_report; }
    // Rows copied per table, in the local file's order; tables the server lacks are absent.
    const QList<std::pair<QString, qint64>>& copiedRows() const { return m_copied; }

private:
    template <typename Fill> Result prepare(Fill fill);
    void createTables(Database& db);
    void copyRows(Database& local, Database& server);
    void restartCounters(Database& server);

    ServerAddress m_server;
    DatabaseInstaller::Settings m_settings;
    QString m_report;
    QList<std::pair<QString, qint64>> m_copied;
    QStringList m_skipped;
};

} // namespace tulipax
