/*
 * Wraps the system calls that narrow what this process creates and stop a file-size limit from
 * killing it.
 */
#include "platform/ProcessSafety.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/stat.h>

namespace tulipax::ProcessSafety {

int ownerOnlyNewFiles() {
    // Group and other bits are masked out, so a file opened with mode 0666 is created 0600.
    return static_cast<int>(::umask(S_IRWXG | S_IRWXO));
}

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

bool makeOwnerOnlyFolder(const QString& path) {
    if (!QDir{}.mkpath(path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

bool makeOwnerOnlyFile(const QString& path) {
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace tulipax::ProcessSafety
