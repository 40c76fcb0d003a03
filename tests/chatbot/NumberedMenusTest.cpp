// The chatbot with the setting "Botoes": menus as one plain numbered text, and the customer's
// number answered as the button it names, in both modes; interactive buttons otherwise.
#include "ChatbotFixture.h"

namespace tulipax::testing {
namespace {

// The two values of the "Botoes" setting. The test expects the chatbot to write "Interativos" back
// when the setting's row is missing.
const QString numbered = QStringLiteral("Texto numerado");
const QString interactive = QStringLiteral("Interativos");

class NumberedMenusTest : public ChatbotFixture {
protected:
    // The entries form a menu tree. Root "0" has buttons Produtos and Atendente, and Produtos has
    // buttons Pizza and Lanche. Lanche and Atendente are leaves, and Pizza has no entry. SetUp
    // stops early on a skipped or failed base fixture, so no rows go into an unusable database.
    void SetUp() override {
        ChatbotFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addEntry({QStringLiteral("0"), QStringLiteral("Escolha:")});
        addButton(QStringLiteral("0"), QStringLiteral("Produtos"));
        addButton(QStringLiteral("0"), QStringLiteral("Atendente"));
        addEntry({QStringLiteral("Produtos"), QStringLiteral("Temos:")});
        addButton(QStringLiteral("Produtos"), QStringLiteral("Pizza"));
        addButton(QStringLiteral("Produtos"), QStringLiteral("Lanche"));
        addEntry({QStringLiteral("Lanche"), QStringLiteral("Lanches do dia")});
        addEntry({QStringLiteral("Atendente"), QStringLiteral("Já chamamos")});
        setChatbotOn(true);
    }

    // The expected shape of a plain text message to Ana carrying `content`.
    QString plain(const QString& content) const { return text(ana, content); }
};

// Each test runs once for every backend that bothBackends() yields.
INSTANTIATE_TEST_SUITE_P(Backends, NumberedMenusTest, bothBackends(), backendName);

TEST_P(NumberedMenusTest, ManagedModeSendsTheMenuAsTextAndTakesTheNumberAsTheButton) {
    // ChatbotTempo "1" is the managed mode named in the test, and "0" the direct mode below.
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("1"));
    setConfig(QStringLiteral("Botoes"), numbered);
    start();
    // The root text, a blank line, then one "n - label" line per button in the order the buttons
    // were added.
    EXPECT_EQ(answerTo(QStringLiteral("Oi")),
              QStringList{plain(QStringLiteral("Escolha:\n\n1 - Produtos\n2 - Atendente"))});
    // The entry answered carries buttons of its own: its numbers replace the menu's.
    EXPECT_EQ(answerTo(QStringLiteral(" 1. ")),
              QStringList{plain(QStringLiteral("Temos:\n\n1 - Pizza\n2 - Lanche"))});
    // "2" is read against the latest menu (Pizza, Lanche), so it answers Lanche, not the root's
    // Atendente. Lanche has no buttons, so its reply carries no numbered list.
    EXPECT_EQ(answerTo(QStringLiteral("2")), QStringList{plain(QStringLiteral("Lanches do dia"))});
    // A number followed by other words is not taken as a choice, and the test expects no answer at
    // all.
    EXPECT_EQ(answerTo(QStringLiteral("2 lanches")), QStringList{});
    // The label is typed in lower case and still answers the entry named "Atendente".
    EXPECT_EQ(answerTo(QStringLiteral("atendente")),
              QStringList{plain(QStringLiteral("Já chamamos"))})
        << "typing the label still works";
}

TEST_P(NumberedMenusTest, DirectModeAnswersTheNumberOfAnEntrysButtons) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    setConfig(QStringLiteral("Botoes"), numbered);
    start();
    // The lower-case label answers the Produtos entry directly, and its numbered buttons follow
    // the text.
    EXPECT_EQ(answerTo(QStringLiteral("produtos")),
              QStringList{plain(QStringLiteral("Temos:\n\n1 - Pizza\n2 - Lanche"))});
    // A closing parenthesis after the number still names the button, as the spaces and period of "
    // 1. " did above.
    EXPECT_EQ(answerTo(QStringLiteral("2)")), QStringList{plain(QStringLiteral("Lanches do dia"))});
}

// Without the setting's row menus keep their buttons and the row is added as such. A
// numbered menu is only remembered while the setting asks for it: once menus go out with
// buttons again, a number is the customer's own word.
TEST_P(NumberedMenusTest, InteractiveMenusKeepTheirButtonsAndLeaveNumbersAsText) {
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("0"));
    // With the row gone, the chatbot starts without the setting.
    sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'Botoes'"));
    start();
    const QString withButtons = buttonsText(ana, QStringLiteral("Temos:"),
                                            button(QStringLiteral("Pizza")) + QStringLiteral(", ") +
                                                button(QStringLiteral("Lanche")),
                                            true);
    EXPECT_EQ(answerTo(QStringLiteral("produtos")), QStringList{withButtons});
    // The row is expected to exist again after start, holding the interactive value.
    const ResultSet setting =
        select(QStringLiteral("select Config from tab_configsGeral where TipoConfig = 'Botoes'"));
    ASSERT_EQ(setting.count(), 1);
    EXPECT_EQ(setting.text(0, QStringLiteral("Config")), interactive);
    // Nothing was numbered, so "2" matches no entry and nothing is sent.
    EXPECT_EQ(answerTo(QStringLiteral("2")), QStringList{});

    // The numbered menu remembered here must be forgotten once the setting is interactive again.
    // The later "2" must get no answer.
    setConfig(QStringLiteral("Botoes"), numbered);
    answerTo(QStringLiteral("produtos"));
    setConfig(QStringLiteral("Botoes"), interactive);
    EXPECT_EQ(answerTo(QStringLiteral("produtos")), QStringList{withButtons});
    EXPECT_EQ(answerTo(QStringLiteral("2")), QStringList{});
}

TEST_P(NumberedMenusTest, AMenuWithAFileSendsTheFileThenTheNumberedText) {
    // Gives the root entry a file, so its reply starts with the file.
    sql(QStringLiteral("update tab_chatbot set CaminhoArquivo = '/data/cardapio.pdf' where "
                       "Identificacao = '0'"));
    setConfig(QStringLiteral("ChatbotTempo"), QStringLiteral("1"));
    setConfig(QStringLiteral("Botoes"), numbered);
    start();
    // The file line comes first, then the numbered text. The recipient and path come from this
    // test.
    EXPECT_EQ(answerTo(QStringLiteral("Oi")),
              (QStringList{QStringLiteral("file %1|/data/cardapio.pdf|123||-").arg(ana),
                           plain(QStringLiteral("Escolha:\n\n1 - Produtos\n2 - Atendente"))}));
    // The engine stamps each call with the virtual clock. The gap between the file and the text is
    // exactly the flow's fixed delay.
    EXPECT_EQ(engine.moments.last() - engine.moments.first(),
              ConversationFlow::fileThenButtonsMsec);
    // "2" is read against the root menu sent after the file, so it answers Atendente.
    EXPECT_EQ(answerTo(QStringLiteral("2")), QStringList{plain(QStringLiteral("Já chamamos"))});
}

} // namespace
} // namespace tulipax::testing
