/*
 * Tests the component settings object built on a home folder. It covers the defaults and the
 * setters' range rules: some values are clamped, while others throw EngineException and keep the
 * old value. It also covers the alterConfig signal on zoom and the attachment folder, which is
 * created on disk, named in the current language and mirrored into ConfVOdezir.ini.
 */
#include "engine/runtime/VOdezirConfig.h"

#include "RuntimeTestSupport.h"
#include "engine/runtime/EngineException.h"
#include "engine/runtime/IniFile.h"
#include "engine/runtime/TCEFConfig.h"
#include "engine/runtime/TranslatorInject.h"
#include "platform/testing/VirtualClock.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

class VOdezirConfigTest : public ::testing::Test {
protected:
    testing::TempHome home;
};

// AutoDelay is 2500 on construction and applyComponentDefaults lowers it to 1000; by then the
// default attachment folder also exists on disk.
TEST_F(VOdezirConfigTest, FreshValuesAndComponentDefaults) {
    VOdezirConfig config{home.path()};
    EXPECT_EQ(config.AutoDelay(), 2500);
    config.applyComponentDefaults();
    EXPECT_EQ(config.AutoDelay(), 1000);
    EXPECT_EQ(config.SecondsMonitor(), 3);
    EXPECT_EQ(config.SecondsMonitorWppCrash(), 0);
    EXPECT_EQ(config.Zoom(), -1);
    EXPECT_EQ(config.LowBatteryIs(), 30);
    EXPECT_EQ(config.ControlSendTimeSec(), 8);
    EXPECT_TRUE(config.ReceiveAttachmentAuto());
    EXPECT_TRUE(config.ControlSend() && config.SyncContacts() && config.ShowRandom());
    EXPECT_FALSE(config.AutoStart() || config.AutoDelete());
    EXPECT_EQ(config.ReceiveAttachmentPath(), home.path() + "/VOdezirAnexos/");
    EXPECT_TRUE(QFileInfo{home.file("VOdezirAnexos")}.isDir());
}

// setZoom stores minus the magnitude, capped at five: 3 becomes -3, 9 and -9 both become -5, and 0
// stays 0. Each change emits alterConfig exactly once, carrying the stored value.
TEST_F(VOdezirConfigTest, ZoomOnlyReducesDownToMinusFiveAndAnnouncesChanges) {
    const struct {
        qint16 assigned;
        qint16 stored;
    } cases[] = {{2, -2}, {3, -3}, {-9, -5}, {9, -5}, {-7, -5}, {0, 0}, {-4, -4}};
    for (const auto& c : cases) {
        VOdezirConfig config{home.path()};
        QSignalSpy spy{&config, &VOdezirConfig::alterConfig};
        config.setZoom(c.assigned);
        EXPECT_EQ(config.Zoom(), c.stored) << c.assigned;
        ASSERT_EQ(spy.count(), 1) << c.assigned;
        EXPECT_EQ(spy.at(0).at(0).value<qint16>(), c.stored);
    }
    VOdezirConfig config{home.path()};
    QSignalSpy spy{&config, &VOdezirConfig::alterConfig};
    // Assigning -1 to a fresh config emits no alterConfig at all, unlike every value above.
    config.setZoom(-1);
    EXPECT_EQ(spy.count(), 0);
}

// The battery threshold accepts 5 to 90 inclusive and throws otherwise without changing the value.
// SecondsMonitor turns zero or a negative value into 3. The crash monitor accepts up to 120 and
// throws above, and ControlSendTimeSec stores 2 as 3.
TEST_F(VOdezirConfigTest, RangeRulesRefuseOrCorrectValues) {
    VOdezirConfig config{home.path()};
    const struct {
        qint16 value;
        bool accepted;
    } battery[] = {{4, false}, {5, true}, {90, true}, {91, false}};
    for (const auto& c : battery) {
        // Reset to 30 every round, so a refused value can be shown to leave 30 in place.
        config.setLowBatteryIs(30);
        if (c.accepted) {
            config.setLowBatteryIs(c.value);
            EXPECT_EQ(config.LowBatteryIs(), c.value);
            continue;
        }
        try {
            config.setLowBatteryIs(c.value);
            ADD_FAILURE() << c.value << " accepted";
        } catch (const EngineException& e) {
            EXPECT_EQ(e.message(), "O valor deve estar entre 5 e 90");
        }
        EXPECT_EQ(config.LowBatteryIs(), 30);
    }

    const struct {
        int assigned;
        int stored;
    } monitor[] = {{0, 3}, {-2, 3}, {7, 7}};
    for (const auto& c : monitor) {
        config.setSecondsMonitor(c.assigned);
        EXPECT_EQ(config.SecondsMonitor(), c.stored);
    }

    config.setSecondsMonitorWppCrash(120);
    EXPECT_EQ(config.SecondsMonitorWppCrash(), 120);
    try {
        config.setSecondsMonitorWppCrash(121);
        ADD_FAILURE() << "121 accepted";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.message(), "O máximo é 120 segundos.");
    }
    EXPECT_EQ(config.SecondsMonitorWppCrash(), 120);

    config.setControlSendTimeSec(2);
    EXPECT_EQ(config.ControlSendTimeSec(), 3);
}

// The folder name is chosen when the path is set, so the English name stays after switching back
// to Portuguese. With a started runtime, both the path and the auto flag are written to the ini.
TEST_F(VOdezirConfigTest, AttachmentFolderIsCreatedNamedByLanguageAndMirroredToTheIni) {
    VirtualClock clock;
    TCEFConfig runtime{clock, home.path()};
    // The runtime is started first so ConfVOdezir.ini exists in the home for the mirror checks
    // below.
    ASSERT_TRUE(runtime.StartMainProcess());
    VOdezirConfig config{home.path()};
    TTranslatorInject translator{TLanguageInject::TL_English};
    config.setReceiveAttachmentPath(home.file("files"));
    translator.SetTranslator(TLanguageInject::TL_Portugues_BR);
    EXPECT_EQ(config.ReceiveAttachmentPath(), home.file("files/TVodezirAttachment/"));
    EXPECT_TRUE(QFileInfo{home.file("files/TVodezirAttachment")}.isDir());
    config.setReceiveAttachmentAuto(false);

    const IniFile ini{home.file("ConfVOdezir.ini")};
    // A folder inside the data root is kept relative to it.
    EXPECT_EQ(ini.readString("Path Defines", "Auto Receiver attached Path"), "files");
    // The auto flag is written as 0 for false and -1 for true.
    EXPECT_EQ(ini.readString("Path Defines", "Auto Receiver attached"), "0");
    config.setReceiveAttachmentAuto(true);
    EXPECT_EQ(ini.readString("Path Defines", "Auto Receiver attached"), "-1");
}

// A plain file in the way makes folder creation fail. The message names the full folder that could
// not be made, and the previous path stays.
TEST_F(VOdezirConfigTest, AttachmentFolderThatCannotBeCreatedIsRefused) {
    testing::writeAll(home.file("plainfile"), "x");
    VOdezirConfig config{home.path()};
    const QString before = config.ReceiveAttachmentPath();
    try {
        config.setReceiveAttachmentPath(home.file("plainfile"));
        ADD_FAILURE() << "accepted";
    } catch (const EngineException& e) {
        EXPECT_EQ(e.message(),
                  "Erro ao criar diretório em " + home.file("plainfile/VOdezirAnexos"));
    }
    EXPECT_EQ(config.ReceiveAttachmentPath(), before);
}

} // namespace
} // namespace tulipax
