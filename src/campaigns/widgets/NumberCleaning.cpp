/*
 * String rules for cleaning one recipient number at a time; only the ninth-digit rule checks its
 * input, and it throws when the check fails.
 */
#include "campaigns/widgets/NumberCleaning.h"

namespace tulipax::NumberCleaning {

namespace {

constexpr int kFirstAreaWithoutNinthDigit = 31;

int areaCode(const QString& number) {
    const QString area = number.mid(2, 2);
    // A number shorter than four characters yields a short area and is refused as well.
    if (area.size() != 2 || digitsOnly(area) != area)
        throw NumberFormatError{
            QStringLiteral("'%1' não é um DDD válido no número '%2'.").arg(area, number)};
    return area.toInt();
}

} // namespace

QString withCountryCode(const QString& number) {
    return QStringLiteral("55") + number;
}

QString digitsOnly(const QString& number) {
    QString digits;
    for (const QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

QString withNinthDigitRule(const QString& number) {
    // Example: 5531988887777 keeps its first four and last eight characters and becomes
    // 553188887777, while 551188887777 falls through to the next branch and becomes 5511988887777.
    if (areaCode(number) >= kFirstAreaWithoutNinthDigit)
        return number.left(4) + number.right(8);
    if (number.size() == 12)
        return number.left(4) + QLatin1Char('9') + number.right(8);
    return number;
}

} // namespace tulipax::NumberCleaning
