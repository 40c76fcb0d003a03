#pragma once

#include "data/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {

// An empty database file in a temporary folder, opened like the program opens its own.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        db = Database::open(path());
    }

    QString path() const { return dir.filePath(QStringLiteral("BD.mdb")); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
};

} // namespace tulipax::testing
