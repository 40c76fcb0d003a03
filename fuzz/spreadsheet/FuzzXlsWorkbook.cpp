// The bytes are the workbook stream of an otherwise well-formed .xls: its records.
#include "FuzzPackages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tulipax::fuzzing::import(
        tulipax::fuzzing::compoundFileWith(tulipax::fuzzing::view(data, size)));
    return 0;
}
