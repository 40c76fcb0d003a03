/*
 * Tests what the main window shows and sets up as it opens. The duration and script-date helpers
 * are checked on their own. Through the fixture's database, virtual clock and engine double, the
 * tests then cover the defaults written into empty settings, stored values read trimmed but left
 * as stored, and the repeating stability notice with the three settings that keep it off. They
 * also cover the header clock and the one-time creation of missing tables, each with its message.
 */
#include "AppFixture.h"

#include "app/DurationText.h"
#include "app/ScriptDate.h"
#include "app/StartPage.h"
#include "app/settings/SettingsPage.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// Only whole seconds count, truncated, so 999 ms still shows 00:00:00; hours do not wrap at a day,
// so 90000000 ms shows as 25:00:00.
TEST(DurationText, ShowsHoursMinutesSeconds) {
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"},       {999, "00:00:00"},      {600000, "00:10:00"},
        {3723000, "01:02:03"}, {86399000, "23:59:59"}, {90000000, "25:00:00"},
    };
    for (const auto& [msecs, text] : cases)
        EXPECT_EQ(durationText(msecs), QString::fromLatin1(text)) << msecs;
}

// The fifth line starts with a five-character prefix; the ten characters after it are the date, so
// the time after it in the first case is cut off. A short fifth line gives what is there (21/03),
// and a missing fifth line, or one with nothing after the prefix, gives no date.
TEST(ScriptDate, TakesCharactersSixToFifteenOfTheFifthLine) {
    QTemporaryDir dir;
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"1\n2\n3\n4\n//// 21/03/2026 10:00\n6\n", QStringLiteral("21/03/2026")},
        {"1\r\n2\r\n3\r\n4\r\n//// 21/03/2026\r\n", QStringLiteral("21/03/2026")},
        {"1\n2\n3\n4\n//// 21/03", QStringLiteral("21/03")},
        {"1\n2\n3\n4\n", std::nullopt},
        {"1\n2\n3\n4\n////\n", std::nullopt},
    };
    const QString path = dir.filePath(QStringLiteral("js.abr"));
    // A file that does not exist yet yields no date rather than an error.
    EXPECT_EQ(readScriptDate(path), std::nullopt);
    for (const auto& [content, date] : cases) {
        QFile file{path};
        // Truncate keeps a longer earlier case from leaving its tail behind in the shared file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_EQ(readScriptDate(path), date) << content.constData();
    }
}

class ShowStepsTest : public AppFixture {};

TEST_F(ShowStepsTest, FirstShowOnEmptySettingsAddsTheDefaults) {
    // With the general settings table empty, opening must write every default itself.
    sql(QStringLiteral("delete from tab_configsGeral"));
    open(false);
    EXPECT_EQ(config(QStringLiteral("ChatbotTempo")), QStringLiteral("0"));
    EXPECT_EQ(config(QStringLiteral("Tempo")), QStringLiteral("600000"));
    EXPECT_EQ(config(QStringLiteral("Telefone")), QStringLiteral("<none>"));
    EXPECT_EQ(window->header()->botModeLabel()->text(), QStringLiteral("BOT padrão"));
    EXPECT_FALSE(window->settingsPage()->timedChatbotBox()->isChecked());
    EXPECT_EQ(window->settingsPage()->inactivityTimeEdit()->text(), QStringLiteral("00:10:00"));
    // No script file yet: the design text stays and the rest still runs.
    EXPECT_EQ(window->header()->engineDateLabel()->text(),
              QStringLiteral("Data motor: 21/10/1986"));
    // The conversation manager takes the defaults just written: 600000 ms is the 00:10:00 shown in
    // the inactivity field.
    ASSERT_TRUE(window->gestorSettings().has_value());
    EXPECT_EQ(window->gestorSettings()->tempoInatividade, 600000);
    EXPECT_EQ(window->gestorSettings()->simultaneos, 1200);
    EXPECT_EQ(window->gestorSettings()->senhaADM, QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(window->TipoAparelho(), QString{});
    EXPECT_EQ(window->currentPage(), window->startPage());
    // No box at all: empty settings and a missing script file are not faults.
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

TEST_F(ShowStepsTest, StoredSettingsAreShownTrimmedAndNeverOverwritten) {
    sql(QStringLiteral("delete from tab_configsGeral"));
    // Stored values carry surrounding spaces and must be trimmed when read: '1  ' turns the timed
    // chatbot on and ' 3723000 ' shows as 01:02:03.
    sql(QStringLiteral(
        "insert into tab_configsGeral (TipoConfig, Config) values "
        "('ChatbotTempo', '1  '), ('Tempo', ' 3723000 '), ('Telefone', 'Android ')"));
    sql(QStringLiteral("update tab_envioestavel set Ativo = true, TempoEnvio = 3723000, "
                       "Mensagem = 'Estou vivo', NumEnvia = '5511955554444'"));
    // A date after the prefix of the fifth line switches the header from its design text to the
    // update label.
    writeScript("// linha 1\n// linha 2\n// linha 3\n// linha 4\n//// 15/02/2026\n");
    open(false);
    EXPECT_EQ(window->header()->engineDateLabel()->text(),
              QStringLiteral("Atualização motor: 15/02/2026"));
    EXPECT_EQ(window->header()->botModeLabel()->text(), QStringLiteral("BOT temporizador"));
    EXPECT_TRUE(window->settingsPage()->timedChatbotBox()->isChecked());
    EXPECT_EQ(window->settingsPage()->inactivityTimeEdit()->text(), QStringLiteral("01:02:03"));
    EXPECT_EQ(window->gestorSettings()->tempoInatividade, 3723000);
    EXPECT_EQ(window->TipoAparelho(), QStringLiteral("Android"));
    // Trimming happens only on reading: the stored text keeps its spaces and no default overwrites
    // it.
    EXPECT_EQ(config(QStringLiteral("Tempo")), QStringLiteral(" 3723000 "));

    EXPECT_TRUE(window->settingsPage()->noticeActiveBox()->isChecked());
    EXPECT_EQ(window->settingsPage()->noticeIntervalEdit()->text(), QStringLiteral("01:02:03"));
    EXPECT_EQ(window->settingsPage()->noticeTextMemo()->toPlainText(),
              QStringLiteral("Estou vivo"));
    EXPECT_EQ(window->settingsPage()->noticeNumberEdit()->text(), QStringLiteral("5511955554444"));
    // The notice timer runs at the stored millisecond interval, the 3723000 the field shows as
    // 01:02:03.
    EXPECT_TRUE(window->session()->noticeTimer()->isActive());
    EXPECT_EQ(window->session()->noticeTimer()->interval(), 3723000);
}

TEST_F(ShowStepsTest, StabilityNoticeRepeatsWithTheTimeOfSending) {
    sql(QStringLiteral("update tab_envioestavel set Ativo = true, TempoEnvio = 60000, "
                       "Mensagem = 'BOT Ativo', NumEnvia = '5511955554444'"));
    open();
    platform.clock.advance(60000);
    // Two intervals give two sends, each stamped with the virtual minute it went out. Each goes to
    // the stored number with the @c.us suffix.
    platform.clock.advance(60000);
    EXPECT_EQ(
        engine.sent,
        (QStringList{
            QStringLiteral("5511955554444@c.us|BOT Ativo 04/03/2026 09:01|createChat: true|"),
            QStringLiteral("5511955554444@c.us|BOT Ativo 04/03/2026 09:02|createChat: true|")}));
}

// A notice without a number has nowhere to go: it never runs, nor goes to a number of the
// program's own choosing.
TEST_F(ShowStepsTest, InactiveZeroIntervalOrNumberlessNoticeNeverRuns) {
    // Inactive, zero interval and blank number each keep the notice off on their own.
    for (const char* setting : {"Ativo = false, TempoEnvio = 60000, NumEnvia = '5511955554444'",
                                "Ativo = true, TempoEnvio = 0, NumEnvia = '5511955554444'",
                                "Ativo = true, TempoEnvio = 60000, NumEnvia = ' '"}) {
        SCOPED_TRACE(setting);
        sql(QStringLiteral("update tab_envioestavel set ") + QString::fromLatin1(setting));
        // Opening again for each case makes the window read the setting just written.
        open();
        // Two whole intervals of the other cases, so a running notice would have sent twice.
        platform.clock.advance(120000);
        EXPECT_FALSE(window->session()->noticeTimer()->isActive());
        EXPECT_TRUE(engine.sent.isEmpty());
    }
}

TEST_F(ShowStepsTest, ClockShowsTimeAndDate) {
    open(false);
    // 61 seconds past the fixture's start moves the time label one minute on.
    platform.clock.advance(61000);
    EXPECT_EQ(window->header()->clockTimeLabel()->text(), QStringLiteral("09:01"));
    EXPECT_EQ(window->header()->clockDateLabel()->text(), QStringLiteral("04/03/2026"));
}

TEST_F(ShowStepsTest, MissingTablesAreCreatedOnceWithTheirMessages) {
    sql(QStringLiteral("drop table tab_modelomsgs"));
    sql(QStringLiteral("drop table tab_envioestavel"));
    // Each missing table is created and announced once, in the order the two messages are
    // expected.
    open(false);
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              (QStringList{QStringLiteral("Seu sistema não possui uma tabela [tab_modelomsgs] de "
                                          "uma atualização. Ela será criada agora. "),
                           QStringLiteral("Seu sistema não possui uma tabela [tab_envioestavel] "
                                          "de uma atualização. Ela será criada agora. ")}));
    // A freshly created notice table leaves the settings controls as designed.
    EXPECT_FALSE(window->session()->noticeTimer()->isActive());
    EXPECT_EQ(window->settingsPage()->noticeIntervalEdit()->text(), QStringLiteral("00:00:00"));
    // The new notice table holds exactly one row.
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_envioestavel")).count(), 1);

    platform.dialogs.clear();
    open(false);
    // The second show finds both tables in place and says nothing.
    EXPECT_TRUE(platform.dialogs.shown().isEmpty());
}

} // namespace
} // namespace tulipax::testing
