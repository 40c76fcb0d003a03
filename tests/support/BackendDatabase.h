#pragma once

#include "data/Database.h"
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

} // namespace tulipax::testing
