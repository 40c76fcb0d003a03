/*
 * Tests the ScriptText helpers that prepare values for placing inside script source. These cover
 * escaping for plain text, options and captions, filling of <#NAME#> placeholders, and data URI
 * prefixes chosen from file extensions. Each case pins the exact output, including how CR, LF and
 * <br> are turned into \n.
 */
#include "engine/protocol/ScriptText.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

namespace T = ScriptText;

TEST(ScriptTextTest, TextEscapingKeepsTheTextInsideTheString) {
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("a\r\nb\r\nc"), QStringLiteral("a\\nb\\nc")},
        // Lines typed on this system end with LF alone; they must not run together.
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\\nbc")},
        {QStringLiteral("diga \"oi\""), QStringLiteral("diga \\\"oi\\\"")},
        // A trailing backslash must not swallow the closing quote.
        {QStringLiteral("C:\\pasta\\"), QStringLiteral("C:\\\\pasta\\\\")},
        {QStringLiteral("\\\");alert(1);//"), QStringLiteral("\\\\\\\");alert(1);//")},
        {QStringLiteral("a\tb") + QChar{0x2028} + QChar{0x2029},
         QStringLiteral("a\\u0009b\\u2028\\u2029")},
        {QStringLiteral("ação 😀"), QStringLiteral("ação 😀")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::escapeText(c.input), c.expected) << c.input.toStdString();
}

// CRLF, LF and <br> each become a space followed by \n, a lone CR is dropped, and quotes are left
// as they are.
TEST(ScriptTextTest, OptionsEscapingOnlyFlattensLineBreaks) {
    EXPECT_EQ(T::escapeOptions(QStringLiteral("a\r\nb<br>c\rd\ne \"x\"")),
              QStringLiteral("a \\nb \\ncd \\ne \"x\""));
}

// Placeholder names match ignoring case and values are trimmed. Unknown placeholders such as
// <#OTHER#> stay, and unused values are ignored.
TEST(ScriptTextTest, FillReplacesEveryPlaceholderIgnoringCaseAndTrims) {
    EXPECT_EQ(T::fill(QStringLiteral("f(\"<#MSG_PHONE#>\",\"<#msg_phone#>\",<#OTHER#>)"),
                      {{"MSG_PHONE", QStringLiteral("  55@c.us ")}, {"UNUSED", {}}}),
              QStringLiteral("f(\"55@c.us\",\"55@c.us\",<#OTHER#>)"));
}

// The value of A is the text "<#B#>", which stays literal; a trailing "<#" with no closing marker
// is also left as it is.
TEST(ScriptTextTest, FillNeverScansAValueAgain) {
    EXPECT_EQ(T::fill(QStringLiteral("a(\"<#A#>\",<#B#>,<#a#>,<#C#>)<#"),
                      {{"A", QStringLiteral("<#B#>")}, {"B", QStringLiteral(" {x: 1} ")}}),
              QStringLiteral("a(\"<#B#>\",{x: 1},<#B#>,<#C#>)<#"));
}

// escapeCaption combines both escapings: line breaks become " \n" as in options, while quote,
// backslash and tab are escaped as in text.
TEST(ScriptTextTest, CaptionKeepsTheOptionsLineBreaksInsideItsString) {
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("a\nb"), QStringLiteral("a \\nb")},
        {QStringLiteral("a\r\nb<br>c\rd"), QStringLiteral("a \\nb \\ncd")},
        {QStringLiteral("\"\\\t"), QStringLiteral("\\\"\\\\\\u0009")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::escapeCaption(c.input), c.expected) << c.input.toStdString();
    // The options escaping around it finds nothing left to change.
    const QString caption = T::escapeCaption(QStringLiteral("x<br>\r\ny"));
    EXPECT_EQ(T::escapeOptions(caption), caption);
}

// Audio and video types follow the three listed families, and jpg, jpe and png are images. Every
// other extension falls back to application/ plus the extension.
TEST(ScriptTextTest, DataPrefixFollowsTheExtension) {
    const struct {
        const char* extension;
        const char* prefix;
    } cases[] = {
        {"mp3", "data:audio/mpeg;base64,"},        {"ogg", "data:audio/ogg;base64,"},
        {"mp4", "data:video/mp4;base64,"},         {"avi", "data:video/avi;base64,"},
        {"mpeg", "data:video/mpeg;base64,"},       {"jpg", "data:image/jpg;base64,"},
        {"jpe", "data:image/jpe;base64,"},         {"png", "data:image/png;base64,"},
        {"tiff", "data:application/tiff;base64,"}, {"gif", "data:application/gif;base64,"},
        {"pdf", "data:application/pdf;base64,"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(T::dataPrefix(QString::fromLatin1(c.extension)), QString::fromLatin1(c.prefix))
            << c.extension;
    // extensionOf trims, lower-cases and keeps at most the given number of characters after the
    // dot.
    EXPECT_EQ(T::extensionOf(QStringLiteral(" /tmp/foto.PNG "), 5), QStringLiteral("png"));
    EXPECT_EQ(T::extensionOf(QStringLiteral("a.abcdefgh"), 5), QStringLiteral("abcde"));
    // "JPEG2000" keeps all eight characters here, so kDataExtensionLength is at least 8.
    EXPECT_EQ(
        T::dataPrefix(T::extensionOf(QStringLiteral("scan.JPEG2000"), T::kDataExtensionLength)),
        QStringLiteral("data:application/jpeg2000;base64,"));
    // joinBase64 removes CR and LF so wrapped base64 becomes one line.
    EXPECT_EQ(T::joinBase64(QStringLiteral("QUJD\r\nREVG\nR0g=")), QStringLiteral("QUJDREVGR0g="));
}

} // namespace
} // namespace tulipax
