#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace tulipax {

// A file's size and last modification, to the nanosecond: what tells cheaply, without
// opening it, that a file was written since it was last looked at.
struct FileStamp {
    // -1 for both when the file does not exist or cannot be examined.
    qint64 size = -1;
    qint64 modifiedNs = -1;

    // `localPath` in the system's encoding (QFile::encodeName): a caller that looks often
    // encodes it once.
    static FileStamp of(const QByteArray& localPath);

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

} // namespace tulipax
