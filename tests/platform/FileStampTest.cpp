#include "platform/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// A write shows in the stamp even when it keeps the file's size; an untouched file keeps its
// stamp.
TEST(FileStamp, ChangesWithEveryWriteAndOnlyThen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BD.mdb-wal"));
    const QByteArray local = QFile::encodeName(path);
    EXPECT_EQ(FileStamp::of(local), (FileStamp{-1, -1}));

    QFile file{path};
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("abcd"), 4);
    file.flush();
    const FileStamp written = FileStamp::of(local);
    EXPECT_EQ(written.size, 4);
    EXPECT_EQ(FileStamp::of(local), written);

    // Same size, later time: set the time forward rather than wait for the clock to move.
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write("dcba"), 4);
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
    const FileStamp rewritten = FileStamp::of(local);
    EXPECT_EQ(rewritten.size, 4);
    EXPECT_NE(rewritten, written);
}

} // namespace
} // namespace tulipax
