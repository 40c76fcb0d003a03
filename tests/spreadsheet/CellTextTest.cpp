/*
 * Checks the two conversions that turn a stored double into the text a cell shows: numbers as
 * plain digits with a comma for the decimal point, rounded to 15 significant digits, and day
 * serials as day/month/year dates with an optional time, in the 1900 or the 1904 day count.
 */
#include "spreadsheet/CellText.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(CellText, NumbersReadAsTheUserSeesThem) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5511999999999.0, "5511999999999"}, // a phone number never becomes an exponent
        {9007199254740991.0, "9007199254740991"},
        {-42.0, "-42"},
        {0.0, "0"},
        {-0.0, "0"},
        {3.14, "3,14"},
        {19.90, "19,9"},
        {0.1 + 0.2, "0,3"}, // 15 significant digits hide the binary noise
        {1e20, "1E+20"},
        {1.5e-7, "1,5E-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell_text::fromNumber(c.value), QString::fromUtf8(c.text)) << c.value;
}

// The 1904 count runs 1462 days behind, so 45322 and 43860 both give 31/01/2024 and serial 0 is
// its first day; a negative serial is no date and falls back to number text.
TEST(CellText, DaySerialsBecomeDayFirstDates) {
    const struct {
        double serial;
        bool from1904;
        const char* text;
    } cases[] = {
        {45322.0, false, "31/01/2024"},
        {45322.5, false, "31/01/2024 12:00:00"},
        {0.75, false, "18:00:00"},
        {1.0, false, "01/01/1900"},
        {59.0, false, "28/02/1900"},
        {60.0, false, "29/02/1900"}, // the day the 1900 system counts but never was
        {61.0, false, "01/03/1900"},
        {0.0, true, "01/01/1904"},
        {43860.0, true, "31/01/2024"},
        {-1.0, false, "-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell_text::fromSerialDate(c.serial, c.from1904), QString::fromUtf8(c.text))
            << c.serial;
}

} // namespace
} // namespace tulipax
