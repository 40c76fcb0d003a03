/*
 * Checks how VOdezirAdjusteNumber turns typed phone text into chat ids. With fresh settings a
 * national number is completed with "55" and "@c.us", ids already ending in "@c.us" or "@g.us"
 * pass through, and text too short or empty throws. With mainWindowSettings only empty text throws
 * and anything else is returned as typed. It also checks the Last* values one call leaves behind
 * and the masked form FormatOut gives.
 */
#include "engine/protocol/AdjustNumber.h"
#include "engine/runtime/EngineException.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

struct FormatInCase {
    const char* input;
    const char* expected; // nullptr: refused with "Número inválido"
};

// Runs one case: a null expected means FormatIn must throw an EngineException with the refusal
// text, and a normal return is reported as a failure; otherwise the returned id must match
// exactly.
void expectFormatIn(VOdezirAdjusteNumber& numbers, const FormatInCase& c) {
    const QString input = QString::fromUtf8(c.input);
    if (!c.expected) {
        try {
            numbers.FormatIn(input);
            ADD_FAILURE() << "accepted " << c.input;
        } catch (const EngineException& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Número inválido")) << c.input;
        }
        return;
    }
    EXPECT_EQ(numbers.FormatIn(input), QString::fromUtf8(c.expected)) << c.input;
}

TEST(AdjustNumberTest, FormatInWithFreshSettingsCompletesNationalNumbers) {
    VOdezirAdjusteNumber numbers;
    const FormatInCase cases[] = {
        {"(11) 8765-4321", "551187654321@c.us"},
        {"11 98765-4321", "5511987654321@c.us"},
        {"5511987654321@c.us", "5511987654321@c.us"},
        {"120363041234567890@g.us", "120363041234567890@g.us"},
        // Thirteen digits without "@c.us" are left for the operations to refuse.
        {"5511987654321", "5511987654321"},
        // An area code that reads like the country code gets none in front.
        {"5587654321", "5587654321@c.us"},
        {"8765-4321", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases)
        expectFormatIn(numbers, c);
}

TEST(AdjustNumberTest, FormatInWithMainWindowSettingsOnlyRefusesEmptyText) {
    VOdezirAdjusteNumber numbers{VOdezirAdjusteNumber::mainWindowSettings()};
    const FormatInCase cases[] = {
        {"(11) 8765-4321", "(11) 8765-4321"},
        {"5511987654321@c.us", "5511987654321@c.us"},
        {"abc", "abc"},
        {"", nullptr},
    };
    for (const auto& c : cases)
        expectFormatIn(numbers, c);
}

// Each FormatIn call overwrites the Last* values: the number is split into country code, area code
// and the local digits after them. An id that already ends in "@c.us" is recorded as TypUndefined,
// not TypContact.
TEST(AdjustNumberTest, FormatInRecordsTheKindOfTheLastId) {
    VOdezirAdjusteNumber numbers;
    numbers.FormatIn(QStringLiteral("11 8765-4321"));
    EXPECT_EQ(numbers.LastType(), TTypeNumber::TypContact);
    EXPECT_EQ(numbers.LastDDI(), QStringLiteral("55"));
    EXPECT_EQ(numbers.LastDDD(), QStringLiteral("11"));
    EXPECT_EQ(numbers.LastNumber(), QStringLiteral("87654321"));
    EXPECT_EQ(numbers.LastAdjuste(), QStringLiteral("551187654321@c.us"));
    numbers.FormatIn(QStringLiteral("120363041234567890@g.us"));
    EXPECT_EQ(numbers.LastType(), TTypeNumber::TypGroup);
    numbers.FormatIn(QStringLiteral("5511987654321@c.us"));
    EXPECT_EQ(numbers.LastType(), TTypeNumber::TypUndefined);
}

// Thirteen digits show the ninth digit apart with a dot; twelve digits show only the eight-digit
// local part after the area code.
TEST(AdjustNumberTest, FormatOutMasksTheLocalNumber) {
    const VOdezirAdjusteNumber numbers;
    EXPECT_EQ(numbers.FormatOut(QStringLiteral("5511987654321")),
              QStringLiteral("+55 (11) 9.8765-4321"));
    EXPECT_EQ(numbers.FormatOut(QStringLiteral("551187654321")),
              QStringLiteral("+55 (11) 8765-4321"));
}

} // namespace
} // namespace tulipax
