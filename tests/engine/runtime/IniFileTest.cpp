#include "engine/runtime/IniFile.h"

#include "RuntimeTestSupport.h"

#include <gtest/gtest.h>

namespace tulipax {
namespace {

TEST(IniFileTest, ReadsWindowsStyleFilesAndKeepsOneValuePerKey) {
    testing::TempHome home;
    const QString name = home.file("conf.ini");
    testing::writeAll(name, "\xEF\xBB\xBF; comment\r\n[Path Defines]\r\n GPU = 0 \r\nnoise\r\n"
                            "[VOdezir Comp]\r\nVOdezir Versão=3.5.0.0\r\n");
    IniFile ini{name};
    EXPECT_FALSE(ini.readBool("path defines", "gpu", true));
    EXPECT_EQ(ini.readString("VOdezir Comp", "vodezir VERSÃO"), "3.5.0.0");
    EXPECT_FALSE(ini.valueExists("Path Defines", "noise"));

    // A value can never smuggle in another key or section.
    ASSERT_TRUE(ini.writeString("Path Defines", "Cache", "/a\n[Informacao]\nGPU=1"));
    EXPECT_EQ(ini.readString("Path Defines", "Cache"), "/a [Informacao] GPU=1");
    EXPECT_FALSE(ini.valueExists("Informacao", "GPU"));
    EXPECT_FALSE(ini.readBool("Path Defines", "GPU", true));

    // A file deleted behind the object's back comes back with only what is written next.
    QFile::remove(name);
    EXPECT_EQ(ini.readString("VOdezir Comp", "VOdezir Versão", "none"), "none");
    ASSERT_TRUE(ini.writeBool("Informacao", "Valor True", true));
    EXPECT_EQ(testing::readAll(name), "[Informacao]\nValor True=1\n\n");
}

} // namespace
} // namespace tulipax
