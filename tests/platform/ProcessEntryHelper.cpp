// What the process entry does before the application object exists, in a process of its own:
//   lock <data root>             takes the single-instance lock; exit 0 when taken, 3 when not
//   files <folder>               owner-only new files, then makes <folder>/pasta and
//                                <folder>/pasta/arquivo
//   grow <file> <ignore|default> with a 1 KiB file-size limit, writes 4 KiB to <file>;
//                                exit 0 when the write was refused, 4 when it went through
#include "platform/ProcessSafety.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

int lock(const QString& dataRoot) {
    tulipax::SingleInstance instance{QStringLiteral("Tulipax"), dataRoot};
    return instance.lock() ? 0 : 3;
}

int files(const QString& folder) {
    tulipax::ProcessSafety::ownerOnlyNewFiles();
    const QString made = QDir{folder}.filePath(QStringLiteral("pasta"));
    QFile file{QDir{made}.filePath(QStringLiteral("arquivo"))};
    return QDir{}.mkpath(made) && file.open(QIODevice::WriteOnly) ? 0 : 2;
}

int grow(const QString& path, bool ignore) {
    const rlimit limit{1024, 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    if (ignore)
        tulipax::ProcessSafety::ignoreFileSizeSignal();
    QFile file{path};
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 2;
    const bool written = file.write(QByteArray(4096, 'x')) == 4096;
    std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
    return written ? 4 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "lock") == 0)
        return lock(QString::fromLocal8Bit(argv[2]));
    if (argc >= 3 && std::strcmp(argv[1], "files") == 0)
        return files(QString::fromLocal8Bit(argv[2]));
    if (argc >= 4 && std::strcmp(argv[1], "grow") == 0)
        return grow(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "ignore") == 0);
    std::fputs("uso: platform_process_entry_helper lock|files|grow ...\n", stderr);
    return 2;
}
