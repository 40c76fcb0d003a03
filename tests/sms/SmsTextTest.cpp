/*
 * Tests the pure text rules used by the SMS page and campaign, with no widgets or clock. These are
 * the remaining-characters counter, accent removal, tag acceptance and message composition over a
 * SpreadsheetGrid. They also cover the notice of characters the modem cannot carry, number
 * validation, the closing summary, and how SmsCampaign::itemsOf turns composed rows into items.
 */
#include "sms/SmsText.h"
#include "sms/SmsCampaign.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(SmsTextTest, CounterGoesNegativePastTheAdvisoryLimit) {
    const struct {
        int length;
        const char* expected;
    } cases[] = {{0, "Caracteres restantes 144"},
                 {144, "Caracteres restantes 0"},
                 {150, "Caracteres restantes -6"}};
    // The counter is 144 minus the length and is not clamped: 150 gives -6.
    for (const auto& c : cases)
        EXPECT_EQ(SmsText::counterText(QString(c.length, u'a')), QString::fromUtf8(c.expected))
            << c.length;
}

TEST(SmsTextTest, AccentsBecomeTheirPlainLetterAndNothingElseChanges) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"ação", "acao"},
        {"áäàãâÁÄÀÃÂéëèêÉËÈÊíïìîÍÏÌÎóöòõôÓÖÒÕÔúüùûÚÜÙÛçÇ",
         "aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC"},
        // Letters outside the table, digits, signs and emoji stay as typed.
        {"Ñandu ñ ý 1,50 R$ ok 🙂 #nome", "Ñandu ñ ý 1,50 R$ ok 🙂 #nome"},
    };
    // Only letters in the table change; Ñ, ñ and ý have no entry and pass through.
    for (const auto& c : cases)
        EXPECT_EQ(SmsText::withoutAccents(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(SmsTextTest, TagsNeedANameAndAColumnOfTheirOwn) {
    EXPECT_EQ(SmsText::tagRefusal({}, 0),
              QStringLiteral("Você deve inserir o nome da tag antes de inseri-lá"));
    // A name with surrounding spaces is accepted when five tags exist; with six, a seventh is
    // refused.
    EXPECT_EQ(SmsText::tagRefusal(QStringLiteral(" #nome "), 5), QString{});
    EXPECT_FALSE(SmsText::tagRefusal(QStringLiteral("#setima"), 6).isEmpty());
}

// Row 0 is the header; column 0 the number; the tags read columns 1 and 2.
SpreadsheetGrid numberList() {
    // Four rows by eleven columns. composeMessages writes the message to column 7 and the trimmed
    // first and second tag values to columns 8 and 9.
    SpreadsheetGrid grid{4, 11};
    const QStringList rows[] = {{"Telefone", "#nome", "#cidade"},
                                {"5511988887777", "Ana ", "Rio"},
                                {"5521977776666", "", ""},
                                {"5531966665555", "#cidade", " BH "}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setCell(r, c, rows[r][c]);
    return grid;
}

TEST(SmsTextTest, TagsAreReplacedByTheTrimmedValuesOfTheirColumns) {
    SpreadsheetGrid grid = numberList();
    SmsText::composeMessages(QStringLiteral("Olá #nome de #cidade"),
                             {QStringLiteral("#nome"), QStringLiteral("#cidade")}, grid);
    // The typed "Olá" keeps its accent here; only tag values are stripped of accents by
    // composeMessages.
    EXPECT_EQ(grid.cell(1, 7), QStringLiteral("Olá Ana de Rio"));
    // Row 2's empty values leave both spaces around "de".
    EXPECT_EQ(grid.cell(2, 7), QStringLiteral("Olá  de "));
    // Tags replace in list order: a value that names a later tag is replaced by it too.
    EXPECT_EQ(grid.cell(3, 7), QStringLiteral("Olá BH de BH"));
    EXPECT_EQ(grid.cell(1, 8), QStringLiteral("Ana"));
    EXPECT_EQ(grid.cell(3, 9), QStringLiteral("BH"));
    EXPECT_EQ(grid.cell(0, 7), QString{}) << "the header row is not composed";
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral("Ana ")) << "the tag columns keep their values";
}

// A list's names carry accents the modem cannot; they go as the typed message's do.
TEST(SmsTextTest, TagValuesLoseTheirAccentsLikeTheMessage) {
    SpreadsheetGrid grid{2, 11};
    grid.setCell(1, 1, QStringLiteral(" João "));
    grid.setCell(1, 2, QStringLiteral("Goiânia 😀"));
    SmsText::composeMessages(QStringLiteral("Oi #nome de #cidade"),
                             {QStringLiteral("#nome"), QStringLiteral("#cidade")}, grid);
    // Accents go from the values but the emoji stays, and the source columns keep the original
    // text.
    EXPECT_EQ(grid.cell(1, 7), QStringLiteral("Oi Joao de Goiania 😀"));
    EXPECT_EQ(grid.cell(1, 8), QStringLiteral("Joao"));
    EXPECT_EQ(grid.cell(1, 1), QStringLiteral(" João "));
}

TEST(SmsTextTest, TheNoticeNamesWhatTheModemCannotCarryOnceTheAccentsAreGone) {
    const struct {
        const char* message;
        const char* named; // empty: no notice
    } cases[] = {
        {"Promoção até amanhã, R$ 10,00 @loja #1 {ok} ~ ^_^", ""},
        {"Oi 😀 tudo bem? 😀", "😀"},
        {"“Oferta” – 1º lugar…", "“ ” – º …"},
        {"Ñandu ý", "Ñ ý"},
        {"no\u00A0break\ttab", "U+00A0 U+0009"},
        {"👍🏽", "👍 🏽"},
    };
    for (const auto& c : cases) {
        const QString notice = SmsText::uncarriedNotice(QString::fromUtf8(c.message));
        // An empty expected string means no notice at all.
        if (*c.named == '\0')
            EXPECT_EQ(notice, QString{}) << c.message;
        else
            EXPECT_EQ(notice, QStringLiteral("O SMS não envia estes caracteres: %1. Remova-os ou "
                                             "troque-os antes de enviar.")
                                  .arg(QString::fromUtf8(c.named)))
                << c.message;
    }
}

// A leading "+" is optional and allowed once. Anything else than ASCII digits is refused,
// including spaces, hyphens, a "+" inside, a lone "+" and full-width digits.
TEST(SmsTextTest, ANumberIsDigitsWithAPlusInFrontAtMost) {
    const struct {
        const char* numero;
        bool accepted;
    } cases[] = {
        {"5511988887777", true}, {"+5511988887777", true}, {"", false},      {"+", false},
        {"55 11 98888", false},  {"5511-98888", false},    {"55+11", false}, {"++55", false},
        {"５５", false},         {"5511\"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(SmsText::numberRefusal(QString::fromUtf8(c.numero)).isEmpty(), c.accepted)
            << c.numero;
}

TEST(SmsTextTest, TheClosingBoxCountsWhatWasSentFailedAndSkipped) {
    const struct {
        int sent, failed, skipped;
        bool allSent;
        const char* text;
    } cases[] = {
        {3, 0, 0, true, "Mensagens enviadas com sucesso!"},
        {2, 1, 0, false,
         "Envio concluído: 2 de 3 mensagens enviadas. As mensagens com erro não foram enviadas."},
        {3, 0, 1, false,
         "Envio concluído: 3 de 4 mensagens enviadas. 1 linha sem número foi "
         "pulada."},
        {1, 2, 3, false,
         "Envio concluído: 1 de 6 mensagens enviadas. As mensagens com erro não foram enviadas. "
         "3 linhas sem número foram puladas."},
    };
    for (const auto& c : cases) {
        // The total is sent + failed + skipped: 1 + 2 + 3 = 6. allSent is true only in the case
        // with no failures and no skips.
        const SmsText::CampaignSummary summary =
            SmsText::campaignSummary(c.sent, c.failed, c.skipped);
        EXPECT_EQ(summary.allSent, c.allSent) << c.text;
        EXPECT_EQ(summary.text, QString::fromUtf8(c.text));
    }
}

TEST(SmsTextTest, WithoutTagsEveryDataRowGetsTheMessageAsTyped) {
    SpreadsheetGrid grid = numberList();
    SmsText::composeMessages(QStringLiteral("Promoção #nome"), {}, grid);
    // The header row yields no item; items start at row 1 with the number from column 0.
    const QList<SmsItem> items = SmsCampaign::itemsOf(grid);
    ASSERT_EQ(items.size(), 3) << "the header row is never sent";
    for (const SmsItem& item : items)
        EXPECT_EQ(item.mensagem, QStringLiteral("Promoção #nome")) << item.row;
    EXPECT_EQ(items[0].row, 1);
    EXPECT_EQ(items[0].numero, QStringLiteral("5511988887777"));
}

} // namespace
} // namespace tulipax
