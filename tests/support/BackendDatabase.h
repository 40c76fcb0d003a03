#pragma once

#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "data/ServerInstaller.h"
#include "data/ServerSchema.h"
#include "support/PostgresServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tulipax::testing {

// The two places the program keeps its data; suites run their cases on both.
enum class Backend { LocalFile, Server };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::LocalFile ? "LocalFile" : "Server";
}

// An empty database on the backend the subclass names, opened like the program opens its own:
// a new file in a temporary folder, or a new database on the tests' PostgreSQL server with
// the functions the installation step puts there. The server's cases fail when it cannot be
// started, unless TULIPAX_SKIP_POSTGRES=1.
class BackendDatabase : public ::testing::Test {
protected:
    virtual Backend backend() const = 0;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (backend() == Backend::LocalFile) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            db = Database::open(path());
            return;
        }
        if (PostgresServer::skipped())
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        ASSERT_EQ(PostgresServer::shared().error().toStdString(), "")
            << "the tests' PostgreSQL server did not start";
        server = PostgresServer::shared().newDatabase();
        db = Database::open(server);
        ServerSchema::create(*db);
    }

    // The local file; unused on the server.
    QString path() const { return dir.filePath(QStringLiteral("BD.mdb")); }

    QTemporaryDir dir;
    ServerAddress server;
    std::unique_ptr<Database> db;
};

// The same cases on both backends: TEST_P over a subclass, instantiated with bothBackends().
class EitherBackend : public BackendDatabase, public ::testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return GetParam(); }
};

inline auto bothBackends() {
    return ::testing::Values(Backend::LocalFile, Backend::Server);
}

// The installation step's database on `backend`, opened like the program opens its own: the
// file of a new data root in `home`, or a new database on the tests' server. Null, with the
// installer's report as the test's failure, when the installation fails. Callers skip the
// server's cases first when skipServer() says so.
inline std::unique_ptr<Database> installDatabase(const QTemporaryDir& home, Backend backend) {
    const DatabaseInstaller::Settings settings{QStringLiteral("5511900000002"), {}};
    if (!home.isValid()) {
        ADD_FAILURE() << "no temporary data root";
        return nullptr;
    }
    if (backend == Backend::LocalFile) {
        DatabaseInstaller installer{home.path(), settings};
        if (installer.install() != DatabaseInstaller::Result::Installed) {
            ADD_FAILURE() << installer.report().toStdString();
            return nullptr;
        }
        return Database::open(installer.databaseFile());
    }
    if (!PostgresServer::shared().error().isEmpty()) {
        ADD_FAILURE() << "the tests' PostgreSQL server did not start: "
                      << PostgresServer::shared().error().toStdString();
        return nullptr;
    }
    const ServerAddress server = PostgresServer::shared().newDatabase();
    ServerInstaller installer{server, settings};
    if (installer.install() != ServerInstaller::Result::Installed) {
        ADD_FAILURE() << installer.report().toStdString();
        return nullptr;
    }
    return Database::open(server);
}

// The server's cases are skipped locally with TULIPAX_SKIP_POSTGRES=1, never in CI.
inline bool skipServer(Backend backend) {
    return backend == Backend::Server && PostgresServer::skipped();
}

// A TEST_P fixture on the installation step's database, on the backend its parameter names;
// the server's cases skipped when skipServer() says so. Subclasses call SetUp() first and stop
// when it skipped or failed.
class InstalledOnEitherBackend : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (skipServer(GetParam()))
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        db = installDatabase(home, GetParam());
        ASSERT_TRUE(db);
    }
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    QTemporaryDir home;
    std::unique_ptr<Database> db;
};

// A TEST_F fixture with a server of its own, for cases that stop it in the middle, and one
// database on it. The tests' servers defer commits; this database keeps its commits on every
// connection, also the ones made after a loss, so they outlive a sudden stop.
class OwnServerDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        if (PostgresServer::skipped())
            GTEST_SKIP() << "TULIPAX_SKIP_POSTGRES=1";
        ASSERT_EQ(server.error().toStdString(), "");
        address = server.newDatabase();
        ASSERT_TRUE(QSqlQuery(Database::open(address)->connection())
                        .exec(QStringLiteral("ALTER DATABASE %1 SET synchronous_commit = on")
                                  .arg(address.database)));
        db = Database::open(address);
    }
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    PostgresServer server;
    ServerAddress address;
    std::unique_ptr<Database> db;
};

} // namespace tulipax::testing
