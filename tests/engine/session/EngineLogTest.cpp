/*
 * Checks EngineLog's entry layout and its 7-bit text conversion, and checks which files it writes
 * under a virtual clock with console logging switched off and on.
 */
#include "engine/EngineLog.h"

#include "platform/testing/VirtualClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tulipax::testing {
namespace {

// An empty caption puts the text on the stamp's line; any caption adds " - caption" and a line
// break; CONSOLE also gets an extra blank line in front.
TEST(EngineLogTest, EntryLayoutByCaption) {
    const QDateTime time{QDate{2026, 3, 4}, QTime{9, 5, 7}};
    struct Case {
        QString caption;
        QString expected;
    };
    const Case cases[] = {
        {"", "\n[04/03/26 09:05:07]  texto"},
        {"WPPCrash", "\n[04/03/26 09:05:07 - WPPCrash]  \ntexto"},
        {"CONSOLE", "\n\n[04/03/26 09:05:07 - CONSOLE]  \ntexto"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineLog::entry(time, c.caption, "texto"), c.expected)
            << c.caption.toStdString();
}

TEST(EngineLogTest, TextBecomesSevenBitOneMarkPerCharacter) {
    // Each character outside 7 bits becomes a single '?', even the emoji that takes two UTF-16
    // units.
    EXPECT_EQ(EngineLog::sevenBit(QStringLiteral("Ação 😀 ok")), QByteArray("A??o ? ok"));
}

TEST(EngineLogTest, ConsoleLogIsHourlyAndOnlyWhenSwitchedOnGeneralLogAlways) {
    QTemporaryDir folder;
    VirtualClock clock{QDateTime{QDate{2026, 12, 13}, QTime{8, 59, 0}}};
    // With console logging off, write() creates nothing; only the general log file appears.
    EngineLog off{clock, folder.path(), false};
    off.write("CONSOLE", "linha");
    off.writeGeneral("CONSOLE", "script");
    EXPECT_EQ(QDir{folder.path()}.entryList(QDir::Files), QStringList{"LogGeral.log"});

    EngineLog on{clock, folder.path(), true};
    on.write("CONSOLE", "antes");
    // The clock starts one minute before the hour, so the second write crosses it and lands in the
    // file suffixed 09.
    clock.advance(60 * 1000);
    on.write("CONSOLE", "depois");
    EXPECT_EQ(QDir{folder.path()}.entryList({"ConsoleMessage*"}),
              (QStringList{"ConsoleMessage261213_08.log", "ConsoleMessage261213_09.log"}));
    QFile general{QDir{folder.path()}.filePath("LogGeral.log")};
    ASSERT_TRUE(general.open(QIODevice::ReadOnly));
    // The general log holds only the writeGeneral entry; console writes never reach it.
    EXPECT_EQ(general.readAll(), QByteArray("\n\n[13/12/26 08:59:00 - CONSOLE]  \nscript"));
}

} // namespace
} // namespace tulipax::testing
