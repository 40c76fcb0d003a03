#pragma once

#include <QString>

#include <stdexcept>

namespace tulipax {

// A number whose area code is not made of digits; message() is ready to show.
class NumberFormatError final : public std::runtime_error {
public:
    explicit NumberFormatError(const QString& message)
        : std::runtime_error{message.toStdString()}
        , m_message{message} {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The composer's number tools, one recipient cell at a time.
namespace NumberCleaning {

// "55" in front of the text.
QString withCountryCode(const QString& number);
// Only the characters "0" to "9", in order.
QString digitsOnly(const QString& number);
// The Brazilian ninth-digit rule on a number written as 55 + area code + subscriber: area
// codes below 31 get the ninth digit inserted into a 12-character number, the others lose
// it. Throws NumberFormatError when characters 3 and 4 are not digits.
QString withNinthDigitRule(const QString& number);

} // namespace NumberCleaning
} // namespace tulipax
