#pragma once

#include "data/Database.h"
#include "data/DatabaseInstaller.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// A database laid out by the installation step in a temporary data root, opened like the
// program opens its own. Null, with the installer's report as the test's failure, when the
// installation fails.
inline std::unique_ptr<Database> installDatabase(const QTemporaryDir& home) {
    if (!home.isValid()) {
        ADD_FAILURE() << "no temporary data root";
        return nullptr;
    }
    DatabaseInstaller installer{home.path(), {QStringLiteral("5511900000002"), {}}};
    if (installer.install() != DatabaseInstaller::Result::Installed) {
        ADD_FAILURE() << installer.report().toStdString();
        return nullptr;
    }
    return Database::open(installer.databaseFile());
}

} // namespace tulipax::testing
