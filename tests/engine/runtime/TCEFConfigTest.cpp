/*
 * Tests the runtime configuration object against a temporary home folder and a virtual clock. Each
 * test builds a TCEFConfig, calls StartMainProcess, and then checks the getters and the
 * ConfVOdezir.ini file through IniFile. The fixture helpers read the stamp in the VOdezir Comp
 * section and write keys in Path Defines, so a test can seed or inspect the file between two
 * starts. Moving the virtual clock with advance or setNow shows whether a later start refreshes
 * the stamp and where the overdue rule switches.
 */
#include "engine/runtime/TCEFConfig.h"

#include "RuntimeTestSupport.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/IniFile.h"
#include "platform/testing/VirtualClock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// Fixed start instant for the virtual clock. Stamps written on a first start render it as
// day/month/two-digit year plus hour:minute:second, and the expected strings below follow from it.
const QDateTime kStart{QDate{2026, 3, 4}, QTime{9, 0}};

class TCEFConfigTest : public ::testing::Test {
protected:
    QString iniFile() const { return home.file("ConfVOdezir.ini"); }
    // Opens a fresh IniFile on every call, so it reads what the most recent start wrote to disk.
    QString stamp() const {
        return IniFile{iniFile()}.readString("VOdezir Comp", "Ultima interação");
    }
    // Seeds a Path Defines key before a start, the way a value saved by an earlier run would sit
    // in the file.
    void store(const QString& key, const QString& value) {
        IniFile{iniFile()}.writeString("Path Defines", key, value);
    }

    testing::TempHome home;
    // Starts at kStart; tests move it with advance, in milliseconds, or jump with setNow.
    VirtualClock clock{kStart};
};

// A start in an empty home writes every default key and reports Falterdo true. It takes the
// clock's time as the script stamp and stores the third constructor argument verbatim as Caminho
// JS.
TEST_F(TCEFConfigTest, FirstStartWritesEveryKeyAndStampsTheScript) {
    TCEFConfig runtime{clock, home.path(), "https://exemplo.com/js.abr"};
    ASSERT_TRUE(runtime.StartMainProcess());
    EXPECT_TRUE(runtime.Falterdo());
    EXPECT_EQ(runtime.PathJsUpdate(), kStart);
    EXPECT_EQ(runtime.PathJs(), home.file("js.abr"));
    EXPECT_EQ(runtime.StartTimeOut(), 5000u);

    // The relative-path base is stored with a trailing slash, and keys such as Cache hold only the
    // name below it.
    const QString root = home.path() + '/';
    const struct {
        const char* section;
        const char* key;
        QString value;
    } expected[] = {
        {"Informacao", "Valor True", "1"},
        {"Informacao", "Valor False", "0"},
        {"Informacao", "Pasta base dos caminhos relativos", root},
        {"Path Defines", "GPU", "1"},
        {"Path Defines", "Log Severity", "0"},
        {"Path Defines", "Log Console Active", "0"},
        {"Path Defines", "FrameWork", ""},
        {"Path Defines", "Binary", ""},
        {"Path Defines", "Locales", "locales"},
        {"Path Defines", "Cache", "cache"},
        {"Path Defines", "Data User", "User Data"},
        {"Path Defines", "Log File", "LogVOdezir/"},
        {"Path Defines", "Log Console", "LogVodezir/"},
        {"VOdezir Comp", "Ultima interação", "04/03/26 09:00:00"},
        {"VOdezir Comp", "VOdezir Versão", "3.5.0.0"},
        {"VOdezir Comp", "Caminho JS", "https://exemplo.com/js.abr"},
        {"VOdezir Comp", "CEF4 Versão", "101.0.18.0"},
        {"VOdezir Comp", "CHROME Versão", "101.0.4951.67"},
    };
    const IniFile ini{iniFile()};
    // Every expected key must both exist and match; the key name is streamed into any failure so a
    // mismatch names it.
    for (const auto& e : expected) {
        EXPECT_TRUE(ini.valueExists(e.section, QString::fromUtf8(e.key))) << e.key;
        EXPECT_EQ(ini.readString(e.section, QString::fromUtf8(e.key)), e.value) << e.key;
    }
    // The linked-application value depends on the running executable, so only its presence is
    // checked.
    EXPECT_FALSE(ini.readString("Informacao", "Aplicativo vinculado").isEmpty());
    // Older files can carry Dlls, but a fresh start must not write it.
    EXPECT_FALSE(ini.valueExists("VOdezir Comp", "Dlls"));
    // Accented keys are stored as UTF-8 bytes, not escaped.
    EXPECT_TRUE(testing::readAll(iniFile()).contains("Ultima intera\xC3\xA7\xC3\xA3o=04/03/26"));
    // The Log Console folder, spelled with a lowercase v unlike the Log File folder, must exist on
    // disk after the start.
    EXPECT_TRUE(QFileInfo{root + "LogVodezir"}.isDir());
}

// A second start leaves the stamp alone and reports Falterdo false, so PathJsUpdate still returns
// the first start's time.
TEST_F(TCEFConfigTest, SecondStartLeavesTheStampAlone) {
    TCEFConfig{clock, home.path()}.StartMainProcess();
    // 10 * 60 * 1000 ms is ten minutes, well under the overdue threshold tested further down.
    clock.advance(10 * 60 * 1000);
    TCEFConfig second{clock, home.path()};
    ASSERT_TRUE(second.StartMainProcess());
    EXPECT_FALSE(second.Falterdo());
    EXPECT_EQ(stamp(), "04/03/26 09:00:00");
    EXPECT_EQ(second.PathJsUpdate(), kStart);
}

// A stored Binary folder holding the resource pak is accepted on the next start. The whole file is
// then rewritten, so the extra marker key disappears, the folder is stored relative to the home,
// and the stamp moves to the new clock time.
TEST_F(TCEFConfigTest, StoredOverrideFolderRewritesTheFileAndRefreshesTheStamp) {
    TCEFConfig{clock, home.path()}.StartMainProcess();
    QDir{home.path()}.mkpath("res");
    // The pak file is placed inside so the stored folder holds the resource file that the start
    // checks for.
    testing::writeAll(home.file("res/qtwebengine_resources.pak"), "pak");
    store("Binary", home.file("res/"));
    IniFile{iniFile()}.writeString("Informacao", "marker", "old file");
    // One hour forward, so the refreshed stamp reads 10:00:00 where the first start wrote
    // 09:00:00.
    clock.advance(60 * 60 * 1000);
    TCEFConfig second{clock, home.path()};
    ASSERT_TRUE(second.StartMainProcess());
    EXPECT_EQ(second.PathResourcesDirPath(), home.file("res/"));
    const IniFile ini{iniFile()};
    EXPECT_FALSE(ini.valueExists("Informacao", "marker"));
    EXPECT_EQ(ini.readString("Path Defines", "Binary"), "res/");
    EXPECT_EQ(stamp(), "04/03/26 10:00:00");
}

// Paths stored relative to the data root follow a copied file. The copy placed in the new root
// resolves them against that root, and its rewritten file keeps no trace of the old one.
TEST_F(TCEFConfigTest, ACopiedDataRootWritesIntoItsNewPlace) {
    const QString before = home.file("antes");
    const QString after = home.file("depois");
    {
        // The inner scope ends the first runtime before the file is copied, so only one runtime is
        // alive when the second one starts.
        TCEFConfig first{clock, before};
        first.setPathCache(before + "/meu-cache/");
        ASSERT_TRUE(first.StartMainProcess());
    }
    // The cache folder is made in the new root up front, so the copied Cache entry points at a
    // folder that exists.
    QDir{}.mkpath(after + "/meu-cache");
    ASSERT_TRUE(QFile::copy(before + "/ConfVOdezir.ini", after + "/ConfVOdezir.ini"));

    TCEFConfig moved{clock, after};
    ASSERT_TRUE(moved.StartMainProcess());
    EXPECT_EQ(moved.LogConsole(), after + "/LogVodezir/");
    EXPECT_EQ(moved.PathLogFile(), after + "/LogVOdezir/");
    EXPECT_EQ(moved.PathCache(), after + "/meu-cache/");
    // runtime().cacheFolder drops the trailing slash that PathCache keeps.
    EXPECT_EQ(moved.runtime().cacheFolder(), after + "/meu-cache");
    // No byte of the old root path may remain in the rewritten file.
    EXPECT_FALSE(testing::readAll(after + "/ConfVOdezir.ini").contains((before + '/').toUtf8()));
}

// Files with absolute paths still load. Paths inside the data root are rewritten as relative, a
// folder outside it stays absolute, and the obsolete Dlls key is dropped.
TEST_F(TCEFConfigTest, OlderFilesWithAbsolutePathsStillLoad) {
    const QString root = home.path();
    QTemporaryDir elsewhere;
    QDir{root}.mkpath("c2");
    testing::writeAll(iniFile(),
                      ("[Path Defines]\nLog File=" + root + "/LogVOdezir/\nLog Console=" + root +
                       "/LogVodezir/\nCache=" + root + "/c2/\nData User=" + elsewhere.path() +
                       "/\n[VOdezir Comp]\nDlls=libcef.dll\n")
                          .toUtf8());
    TCEFConfig runtime{clock, root};
    ASSERT_TRUE(runtime.StartMainProcess());
    EXPECT_EQ(runtime.LogConsole(), root + "/LogVodezir/");
    EXPECT_EQ(runtime.PathCache(), root + "/c2/");
    EXPECT_EQ(runtime.PathUserDataPath(), elsewhere.path() + "/");
    const IniFile ini{iniFile()};
    const struct {
        const char* key;
        QString stored;
    } expected[] = {
        {"Log File", "LogVOdezir/"},
        {"Log Console", "LogVodezir/"},
        {"Cache", "c2/"},
        {"Data User", elsewhere.path() + "/"}, // chosen outside the data root: kept as chosen
    };
    for (const auto& e : expected)
        EXPECT_EQ(ini.readString("Path Defines", e.key), e.stored) << e.key;
    EXPECT_FALSE(ini.valueExists("VOdezir Comp", "Dlls"));
}

// A FrameWork folder that exists but lacks the runtime's files makes StartMainProcess return false
// and leaves runtimeInitialized false.
TEST_F(TCEFConfigTest, RuntimeFolderWithoutItsFilesStopsTheStart) {
    QDir{home.path()}.mkpath("empty");
    store("FrameWork", home.file("empty/"));
    TCEFConfig runtime{clock, home.path()};
    EXPECT_FALSE(runtime.StartMainProcess());
    EXPECT_FALSE(runtime.runtimeInitialized());
}

// Three kinds of damage are tried in turn: unreadable bytes, invalid values and a directory where
// the file should be. Each time the start still succeeds, with an empty framework path and the GPU
// enabled.
TEST_F(TCEFConfigTest, DamagedOrUnwritableSettingsStillStartWithDefaults) {
    const std::function<void()> damage[] = {
        [&] {
            // The explicit length keeps the bytes after the embedded zero, which a plain C string
            // would cut off.
            testing::writeAll(iniFile(), QByteArray{"\xff\xfe\x00garbage[\x01=", 12});
        },
        [&] {
            testing::writeAll(iniFile(), "[Path Defines]\nFrameWork=/no/such/folder/\nGPU=yes\n");
        },
        [&] { QDir{home.path()}.mkpath("ConfVOdezir.ini"); },
    };
    for (const auto& makeDamage : damage) {
        // Each round removes both a leftover file and the directory made by the third case, so one
        // damage never stacks on another.
        QFile::remove(iniFile());
        QDir{home.path()}.rmdir("ConfVOdezir.ini");
        makeDamage();
        TCEFConfig runtime{clock, home.path()};
        ASSERT_TRUE(runtime.StartMainProcess());
        EXPECT_TRUE(runtime.PathFrameworkDirPath().isEmpty());
        EXPECT_TRUE(runtime.SetEnableGPU);
    }
}

// The script counts as overdue only from 51 whole minutes on. At 50 minutes 59 seconds, 3059 s is
// still 50 whole minutes and not overdue; at 3060 s it is.
TEST_F(TCEFConfigTest, ScriptIsOverdueAfterFiftyWholeMinutes) {
    TCEFConfig runtime{clock, home.path()};
    runtime.StartMainProcess();
    const struct {
        qint64 elapsedSeconds;
        bool overdue;
    } cases[] = {{0, false}, {50 * 60, false}, {50 * 60 + 59, false}, {51 * 60, true}};
    for (const auto& c : cases) {
        clock.setNow(kStart.addSecs(c.elapsedSeconds));
        EXPECT_EQ(runtime.PathJsOverdue(), c.overdue) << c.elapsedSeconds;
    }
}

// parseStamp accepts day/month/year with two or four year digits, so 26 maps to 2026 and 99 to
// 1999. Any failure to parse, including a day that does not exist such as 31/02, a word or an
// empty string, returns the year-1500 fallback rather than throwing.
TEST_F(TCEFConfigTest, StampsParseWithTwoOrFourDigitYearsAndFallBackToYear1500) {
    const QDateTime fallback{QDate{1500, 1, 1}, QTime{0, 0}};
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"13/12/26 07:36:24", {QDate{2026, 12, 13}, QTime{7, 36, 24}}},
        {"01/01/1500 05:00:00", {QDate{1500, 1, 1}, QTime{5, 0}}},
        {"31/12/99 23:59:59", {QDate{1999, 12, 31}, QTime{23, 59, 59}}},
        {"31/02/26 10:00:00", fallback},
        {"amanhã", fallback},
        {"", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCEFConfig::parseStamp(QString::fromUtf8(c.text), kStart), c.expected) << c.text;
}

// Before a start, setters check folders and some create them. A file path is cut back to its
// folder, and after the start any path setter throws.
TEST_F(TCEFConfigTest, PathSettersCheckFoldersAndRefuseChangesAfterStart) {
    TCEFConfig runtime{clock, home.path()};
    testing::writeAll(iniFile(), "[Informacao]\nx=1\n");
    try {
        // The parent folder missing/ does not exist, so the message quotes that folder rather than
        // the full path given.
        runtime.setPathUserDataPath(home.file("missing/data"));
        ADD_FAILURE() << "missing folder accepted";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.message(), "O caminho " + home.file("missing/") + " é inválido");
    }
    EXPECT_TRUE(QFileInfo::exists(iniFile()));

    // setPathCache creates the whole folder chain and also deletes the settings file, so the next
    // start finds no old file to load.
    runtime.setPathCache(home.file("new/cache/"));
    EXPECT_TRUE(QFileInfo{home.file("new/cache")}.isDir());
    EXPECT_FALSE(QFileInfo::exists(iniFile()));

    // A file name is cut back to its folder, so logs/console.txt becomes logs/ and that folder is
    // created.
    runtime.setLogConsole(home.file("logs/console.txt"));
    EXPECT_EQ(runtime.LogConsole(), home.file("logs/"));
    EXPECT_TRUE(QFileInfo{home.file("logs")}.isDir());

    ASSERT_TRUE(runtime.StartMainProcess());
    EXPECT_EQ(runtime.runtime().cacheFolder(), home.file("new/cache"));
    try {
        runtime.setPathLocalesDirPath(home.path() + "/");
        ADD_FAILURE() << "change after start accepted";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.message(),
                  "Não é possível realizar essa operação após a inicialização do componente");
    }
}

// Settings become Chromium switches appended to the flags already in the environment.
// configureProfile then points the profile at the cache and User Data folders below the home.
TEST_F(TCEFConfigTest, RuntimeSettingsBecomeChromiumSwitchesAndProfileFolders) {
    // GPU=0 is expected to yield --disable-gpu, and Log Severity=1 to turn on logging into
    // debug.log in the Log File folder.
    testing::writeAll(iniFile(), "[Path Defines]\nGPU=0\nLog Severity=1\n");
    // A flag set beforehand must survive as the prefix, followed by a space before the appended
    // switches.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--given-before");
    TCEFConfig runtime{clock, home.path()};
    ASSERT_TRUE(runtime.StartMainProcess());
    const QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    EXPECT_TRUE(flags.contains("--log-file=" + home.file("LogVOdezir/debug.log")));
    EXPECT_TRUE(flags.startsWith("--given-before ")) << flags.toStdString();
    for (const char* expected :
         {"--disable-gpu", "--disable-features=NetworkService,OutOfBlinkCors", "--enable-logging"})
        EXPECT_TRUE(flags.contains(expected)) << expected;

    QWebEngineProfile profile{"runtime-test"};
    runtime.configureProfile(profile);
    EXPECT_EQ(profile.cachePath(), home.file("cache"));
    EXPECT_EQ(profile.persistentStoragePath(), home.file("User Data"));
}

} // namespace
} // namespace tulipax
