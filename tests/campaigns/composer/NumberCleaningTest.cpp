/*
 * Checks NumberCleaning's three rewrites (adding the prefix 55, keeping only digits, and applying
 * the ninth-digit rule by area code) through one table of input and expected output. It also
 * checks that the ninth-digit rule throws NumberFormatError when the two characters after the
 * first two are not an area code of two ASCII digits.
 */
#include "campaigns/widgets/NumberCleaning.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// One table row: a rule taking and returning a QString, its input, and the exact output expected;
// the name is printed when the row fails.
struct Rule {
    const char* name;
    QString (*rule)(const QString&);
    const char* input;
    const char* expected;
};

TEST(NumberCleaning, EachToolRewritesOneNumber) {
    using namespace NumberCleaning;
    // A ninth-digit trace: 551187654321 has 12 characters and area 11, so a 9 goes in after the
    // area code, giving 5511987654321. Area 31 with 13 characters drops the 9 at that place
    // instead, and any other length is returned unchanged.
    const Rule cases[] = {
        {"55 makes a national number international", withCountryCode, "11987654321",
         "5511987654321"},
        {"55 on an empty cell", withCountryCode, "", "55"},
        {"digits only drops + blanks parentheses hyphen", digitsOnly, "+55 (11) 98765-4321",
         "5511987654321"},
        {"digits only keeps no letter", digitsOnly, "tel: 5531a", "5531"},
        {"area 11 with 12 characters gets the ninth digit", withNinthDigitRule, "551187654321",
         "5511987654321"},
        {"area 11 with 13 characters stays", withNinthDigitRule, "5511987654321", "5511987654321"},
        {"area 30 is the last to get the ninth digit", withNinthDigitRule, "553087654321",
         "5530987654321"},
        {"area 31 with 13 characters loses the ninth digit", withNinthDigitRule, "5531987654321",
         "553187654321"},
        {"area 31 with 12 characters stays", withNinthDigitRule, "553187654321", "553187654321"},
        {"area 11 with 11 characters stays", withNinthDigitRule, "55119876543", "55119876543"},
    };
    for (const Rule& c : cases)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.name;
}

TEST(NumberCleaning, AnAreaCodeThatIsNotTwoDigitsIsAFormatError) {
    // Letters, a blank, a number too short to hold an area code, an empty string and non-ASCII
    // digits all throw rather than pass through unchanged.
    for (const char* number : {"55AB987654321", "55 1987654321", "551", "", "55١١987654321"})
        EXPECT_THROW(NumberCleaning::withNinthDigitRule(QString::fromUtf8(number)),
                     NumberFormatError)
            << number;
}

} // namespace
} // namespace tulipax
