// The bytes are a legacy .xls file, container and all.
#include "FuzzPackages.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only what passes for a compound document reaches the legacy reader.
    static const char kMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (size < 8 || std::memcmp(data, kMagic, 8) != 0)
        return 0;
    tulipax::fuzzing::import(tulipax::fuzzing::view(data, size));
    return 0;
}
