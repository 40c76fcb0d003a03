// The bytes are the content part of an otherwise well-formed .ods.
#include "FuzzPackages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tulipax::fuzzing::import(tulipax::fuzzing::odsWith(tulipax::fuzzing::view(data, size)));
    return 0;
}
