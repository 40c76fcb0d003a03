#pragma once

#include <QString>

#include <stdexcept>

namespace tulipax {

// A spreadsheet could not be read or written; message() is the Portuguese text to show.
class SpreadsheetError final : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& message)
        : std::runtime_error{message.toStdString()}
        , m_message{message} {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tulipax
