#pragma once

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {

// A test whose sockets and locks go to a runtime folder of its own, not the user's, for as long
// as it runs.
class PrivateRuntimeDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid());
        m_saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_saved); }

    QTemporaryDir runtime;

private:
    QByteArray m_saved;
};

} // namespace tulipax::testing
