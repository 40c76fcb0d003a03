#pragma once

#include <QString>

#include <stdexcept>

namespace tulipax {

// How one modem operation ended: an empty error means it succeeded. The text is Portuguese,
// ready to show, and names what the modem was doing.
struct ModemOutcome {
    QString error;

    bool ok() const { return error.isEmpty(); }
    static ModemOutcome success() { return {}; }
    static ModemOutcome failure(QString reason) { return {std::move(reason)}; }
};

// A modem failure carried to the window's action boundary, which shows it.
class ModemError final : public std::runtime_error {
public:
    explicit ModemError(const QString& message)
        : std::runtime_error{message.toStdString()} {}
};

} // namespace tulipax
