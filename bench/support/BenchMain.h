#pragma once

#include "data/Database.h"

#include <QString>

#include <cstdio>

namespace bench {

// The entry of a benchmark that works in one folder: the application object `App`, the folder
// as the only argument, a database failure printed as the program's one line of error.
template <typename App>
int folderBenchMain(int argc, char** argv, const char* name, int (*run)(const QString& folder)) {
    App app{argc, argv};
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", name);
        return 2;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]));
    } catch (const tulipax::DatabaseError& error) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error.message()));
        return 1;
    }
}

} // namespace bench
