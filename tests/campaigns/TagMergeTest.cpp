/*
 * Checks TagMerge, which reads one value per tag from a row and replaces each tag in the message
 * with that value. Tag i takes column i + 1, since column 0 holds the phone. Values are trimmed,
 * and a missing column gives an empty value. The cases pin down matching: every occurrence,
 * case-sensitive, no rescan of inserted text, and no tag spanning a line break.
 */
#include "campaigns/TagMerge.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Builds tags with their list position as the third field (0, 1, …) and the flag false. The size
// is read before the append, so the first tag gets 0.
QList<CampaignTag> tags(const QStringList& names) {
    QList<CampaignTag> out;
    for (const QString& name : names)
        out.append({name, false, static_cast<int>(out.size())});
    return out;
}

TEST(TagMerge, ReplacesEachTagWithItsTrimmedColumn) {
    struct Case {
        const char* name;
        QString message;
        QStringList tagNames;
        QStringList row;
        QString merged;
    };
    // For example, the row "5511", "  Ana ", "Recife" gives nome "Ana" from column 1 trimmed and
    // cidade "Recife" from column 2.
    const Case cases[] = {
        {"two tags, name and city",
         QStringLiteral("Oi #nome#, de #cidade#!"),
         {QStringLiteral("#nome#"), QStringLiteral("#cidade#")},
         {QStringLiteral("5511"), QStringLiteral("  Ana "), QStringLiteral("Recife")},
         QStringLiteral("Oi Ana, de Recife!")},
        {"empty second column",
         QStringLiteral("Oi #nome#, de #cidade#!"),
         {QStringLiteral("#nome#"), QStringLiteral("#cidade#")},
         {QStringLiteral("5511"), QStringLiteral("Ana"), QStringLiteral("")},
         QStringLiteral("Oi Ana, de !")},
        {"row shorter than the tags",
         QStringLiteral("Oi #nome#"),
         {QStringLiteral("#nome#")},
         {QStringLiteral("5511")},
         QStringLiteral("Oi ")},
        {"every occurrence, on every line",
         QStringLiteral("#n#\n#n# e #n#\r\nfim"),
         {QStringLiteral("#n#")},
         {QStringLiteral("1"), QStringLiteral("Bia")},
         QStringLiteral("Bia\nBia e Bia\r\nfim")},
        {"case-sensitive",
         QStringLiteral("#Nome# #nome#"),
         {QStringLiteral("#nome#")},
         {QStringLiteral("1"), QStringLiteral("Ana")},
         QStringLiteral("#Nome# Ana")},
        {"a replacement is not scanned again",
         QStringLiteral("[x]"),
         {QStringLiteral("[x]")},
         {QStringLiteral("1"), QStringLiteral("[x][x]")},
         QStringLiteral("[x][x]")},
        {"a tag never spans a line break",
         QStringLiteral("a\nb"),
         {QStringLiteral("a\nb")},
         {QStringLiteral("1"), QStringLiteral("Z")},
         QStringLiteral("a\nb")},
        {"a tag absent from the message",
         QStringLiteral("Oi"),
         {QStringLiteral("#n#")},
         {QStringLiteral("1"), QStringLiteral("Ana")},
         QStringLiteral("Oi")},
    };
    // Each case builds a fresh merge, so no case depends on another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TagMerge merge{c.message, tags(c.tagNames)};
        const QStringList values = merge.values(c.row);
        // values() returns one entry per tag even when the row is shorter than the tags.
        ASSERT_EQ(values.size(), c.tagNames.size());
        EXPECT_EQ(merge.merged(values), c.merged);
    }
}

} // namespace
} // namespace tulipax
