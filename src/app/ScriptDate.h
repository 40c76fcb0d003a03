#pragma once

#include <QString>

#include <optional>

namespace tulipax {

// The release date written in the header of the cached script library: the fifth line,
// characters 6 to 15. Nothing when the file is missing, unreadable or too short, so the
// caller keeps what it showed before.
std::optional<QString> readScriptDate(const QString& scriptFile);

} // namespace tulipax
