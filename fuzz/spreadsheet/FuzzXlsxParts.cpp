// The first byte picks a part of an otherwise well-formed .xlsx; the rest is that part.
#include "FuzzPackages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using tulipax::fuzzing::XlsxPart;
    if (size == 0)
        return 0;
    const auto part = static_cast<XlsxPart>(data[0] % static_cast<int>(XlsxPart::Count));
    tulipax::fuzzing::import(
        tulipax::fuzzing::xlsxWith(part, tulipax::fuzzing::view(data + 1, size - 1)));
    return 0;
}
