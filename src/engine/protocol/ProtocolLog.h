#pragma once

#include <QString>

namespace tulipax {

// Where the protocol writes its console log entries (the engine's hourly console log).
class ProtocolLog {
public:
    virtual ~ProtocolLog() = default;
    // Whether entries are kept at all; pretty-printing is skipped when they are not.
    virtual bool enabled() const = 0;
    virtual void write(const QString& caption, const QString& text) = 0;
};

} // namespace tulipax
