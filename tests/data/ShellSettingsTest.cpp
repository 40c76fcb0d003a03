#include "DataFixture.h"

#include "data/ShellSettings.h"
#include "data/TableCreation.h"

namespace tulipax::testing {
namespace {

class ShellSettingsTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        TableCreation{*db, QStringLiteral("5511912345678")}.all();
        store = std::make_unique<ShellSettings>(*db);
    }
    std::unique_ptr<ShellSettings> store;
    ShellSettings& settings() { return *store; }
};

// A missing setting is added with its default; a stored one is read trimmed and never
// overwritten; a switch of the exit list that is missing is added switched off.
TEST_F(ShellSettingsTest, MissingRowsAreSeededAndStoredOnesKept) {
    db->execute(QStringLiteral(
        "insert into tab_configsGeral (TipoConfig, Config) values ('Tempo', ' 5000 ')"));
    db->execute(QStringLiteral("delete from tab_habilitasaida where Codigo = 2"));

    EXPECT_EQ(settings().configSeeded("ChatbotTempo", "SChatbot", "0"), QStringLiteral("0"));
    EXPECT_EQ(settings().configSeeded("Tempo", "STempo", "600000"), QStringLiteral("5000"));
    EXPECT_EQ(settings().config(QStringLiteral("Ausente")), QString{});
    EXPECT_TRUE(settings().exitSwitchSeeded(1));
    EXPECT_FALSE(settings().exitSwitchSeeded(2));
    EXPECT_EQ(
        db->select(QStringLiteral("select * from tab_habilitasaida where Codigo = 2")).count(), 1);
}

// The value's parameter name becomes part of the statement: only a plain name is taken.
TEST_F(ShellSettingsTest, AParameterNameThatIsNotANameIsRefused) {
    EXPECT_THROW(settings().configSeeded("Tempo", "S) ; drop table x", "1"), DatabaseError);
    EXPECT_EQ(settings().config(QStringLiteral("Tempo")), QString{});
}

} // namespace
} // namespace tulipax::testing
