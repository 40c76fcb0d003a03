#pragma once

#include <cstddef>
#include <string_view>

namespace tulipax {

// The envelope nearly every console line has: {"name":"<name>","result":"<JSON text>"}, with
// no blanks, a name without escapes and a result without \u escapes. Such a line is read in
// one pass, its result unescaped straight into `out`, which has room for line.size()
// bytes. Returns false for any other line, valid or not, and leaves the decision to the
// general parser; on true the line is valid JSON and `name` points into it.
bool scanPlainEnvelope(std::string_view line, std::string_view& name, char* out,
                       std::size_t& outSize);

} // namespace tulipax
