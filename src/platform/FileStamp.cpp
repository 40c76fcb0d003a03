/*
 * Reads size and nanosecond modification time through one stat call.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace tulipax {

FileStamp FileStamp::of(const QByteArray& localPath) {
    FileStamp result;
    struct stat info {};
    if (::stat(localPath.constData(), &info) == 0) {
        result.size = info.st_size;
        // 2 s plus 5 ns gives 2000000005.
        result.modifiedNs = info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
    }
    return result;
}

} // namespace tulipax
