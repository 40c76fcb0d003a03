/*
 * Tests the add-button and remove-buttons dialogs against an installed database whose reply and
 * button tables are emptied first. Each test builds a dialog from the fixture's store, scripted
 * dialogs and recording runner, and calls load. It then drives the combo boxes and the label edit
 * and clicks the action button. Finally it checks the Rotulo column of tab_auxbotoes and the
 * information texts the dialogs showed.
 */
#include "EditorFixture.h"

#include "chatbot/editor/ButtonDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// Refusal expected once the chosen identifier already has three buttons; the rejected button is
// not written.
const QString kFour = QStringLiteral("Você só pode inserir até 3 botões por Menu. Remova algum dos "
                                     "botões antes de inserir um novo.");

class ButtonDialogsTest : public EditorFixture {
protected:
    // The installed database comes with reserved entries and their buttons, so both tables are
    // emptied to let load see only what each test adds.
    void SetUp() override {
        EditorFixture::SetUp();
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_auxbotoes"));
    }
    // Each call makes a fresh recording runner, but all of them append to the same failures list.
    ButtonDialog::Services services() { return {*store, platform.dialogs, runner()}; }
    // Selects the identifier and types the label, then presses the action button.
    void add(TAddBotoes& dialog, const QString& vinculo, const QString& label) {
        dialog.vinculo()->setCurrentText(vinculo);
        // findText gives -1 when no item matches, so an empty identifier leaves nothing chosen;
        // that is how the missing-choice refusal is reached.
        dialog.vinculo()->setCurrentIndex(dialog.vinculo()->findText(vinculo));
        dialog.rotulo()->setText(label);
        dialog.actionButton()->click();
    }
};

// With no entries, load returns false for both dialogs, and each shows the same notice once, hence
// two copies.
TEST_F(ButtonDialogsTest, BothDialogsCloseAtOnceWithoutEntries) {
    TAddBotoes add{services()};
    RemoveButtonsDialog remove{services()};
    EXPECT_FALSE(add.load());
    EXPECT_FALSE(remove.load());
    EXPECT_EQ(shown(), QStringList(2, QStringLiteral("Você não tem cadastrado mensagens no seu "
                                                     "Chatbot. Cadastre primeiro as mensagens")));
}

// Duplicates are listed again, not merged, and neither the identifier combo nor the id combo
// starts with a selection.
TEST_F(ButtonDialogsTest, ListsEveryIdentifierInTableOrderWithNothingChosen) {
    for (const char* id : {"MENU", "SAIR", "MENU", "VENDAS"})
        addEntry(QString::fromUtf8(id), QStringLiteral("texto"));
    TAddBotoes dialog{services()};
    ASSERT_TRUE(dialog.load());
    QStringList listed;
    for (int index = 0; index < dialog.vinculo()->count(); ++index)
        listed.append(dialog.vinculo()->itemText(index));
    EXPECT_EQ(listed, (QStringList{"MENU", "SAIR", "MENU", "VENDAS"}));
    EXPECT_EQ(dialog.vinculo()->currentIndex(), -1);
    EXPECT_EQ(dialog.idBotao()->currentIndex(), -1);
}

// With no id chosen, the first button's id is only the trimmed prefix: " MENU" gives " ME",
// trimmed to "ME". Each accepted insert moves the id combo on by one, so the next ones get id1ME
// and id2ME. The fourth insert is refused.
TEST_F(ButtonDialogsTest, IdsAdvanceAndAFourthButtonIsRefused) {
    addEntry(QStringLiteral(" MENU"), QStringLiteral("texto"));
    TAddBotoes dialog{services()};
    ASSERT_TRUE(dialog.load());
    for (const char* label : {"Vendas", "Plano \"A\"", "C:\\pasta", "Quarto"})
        add(dialog, QStringLiteral(" MENU"), QString::fromUtf8(label));
    // The id is the chosen id and the identifier's first three characters, trimmed; the
    // quote and the backslash are escaped so the page reads the label back as typed.
    EXPECT_EQ(rotulos(), (QStringList{R"({id: "ME", text:  "Vendas"})",
                                      R"({id: "id1ME", text:  "Plano \"A\""})",
                                      R"({id: "id2ME", text:  "C:\\pasta"})"}));
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("Seu botão foi inserido corretamente."),
                           QStringLiteral("Seu botão foi inserido corretamente."),
                           QStringLiteral("Seu botão foi inserido corretamente."), kFour}));
    // The refused insert keeps the typed label, and the id combo stays at id3, where the third
    // success left it.
    EXPECT_EQ(dialog.rotulo()->text(), QStringLiteral("Quarto"));
    EXPECT_EQ(dialog.idBotao()->currentText(), QStringLiteral("id3"));
}

// Index 8 is id9, the last id; after the insert the id stays there instead of advancing. The
// identifier is cleared, and so is the label. The prefix of "MENU" is "MEN".
TEST_F(ButtonDialogsTest, TheIdStopsAtId9AndTheChoicesAreCleared) {
    addEntry(QStringLiteral("MENU"), QStringLiteral("texto"));
    TAddBotoes dialog{services()};
    ASSERT_TRUE(dialog.load());
    dialog.idBotao()->setCurrentIndex(8);
    add(dialog, QStringLiteral("MENU"), QStringLiteral("Nove"));
    EXPECT_EQ(rotulos(), QStringList{R"({id: "id9MEN", text:  "Nove"})"});
    EXPECT_EQ(dialog.idBotao()->currentText(), QStringLiteral("id9"));
    EXPECT_EQ(dialog.vinculo()->currentIndex(), -1);
    EXPECT_TRUE(dialog.rotulo()->text().isEmpty());
}

// A missing identifier is refused before the label is looked at, and a label of only blanks counts
// as missing. Neither refusal advances the id combo.
TEST_F(ButtonDialogsTest, RefusesMissingChoiceOrLabel) {
    addEntry(QStringLiteral("MENU"), QStringLiteral("texto"));
    TAddBotoes dialog{services()};
    ASSERT_TRUE(dialog.load());
    add(dialog, QString{}, QStringLiteral("Vendas"));
    add(dialog, QStringLiteral("MENU"), QStringLiteral("   "));
    EXPECT_TRUE(rotulos().isEmpty());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Escolha uma opção de vínculo de botão."),
                                    QStringLiteral("Digite um rótulo para seu botão.")}));
    EXPECT_EQ(dialog.idBotao()->currentIndex(), -1);
}

// The first click has nothing chosen and only warns. Index 0 is MENU in table order, and removing
// it deletes all three of its buttons while leaving the VENDAS one.
TEST_F(ButtonDialogsTest, RemovesEveryButtonOfTheChosenEntryOnly) {
    addEntry(QStringLiteral("MENU"), QStringLiteral("texto"));
    addEntry(QStringLiteral("VENDAS"), QStringLiteral("texto"));
    for (const char* id : {"MENU", "MENU", "MENU", "VENDAS"})
        store->addButton(QString::fromUtf8(id), QStringLiteral("{id: \"x\", text:  \"y\"}"));
    RemoveButtonsDialog dialog{services()};
    ASSERT_TRUE(dialog.load());
    dialog.actionButton()->click();
    dialog.vinculo()->setCurrentIndex(0);
    dialog.actionButton()->click();
    EXPECT_EQ(column(QStringLiteral("select IdentificaBotao from tab_auxbotoes"),
                     QStringLiteral("IdentificaBotao")),
              QStringList{QStringLiteral("VENDAS")});
    EXPECT_EQ(shown(),
              (QStringList{QStringLiteral("Você precisa selecionar um vínculo para ser removido."),
                           QStringLiteral("Os botões foram removidos.")}));
    EXPECT_EQ(dialog.vinculo()->currentIndex(), -1);
}

// With the button table dropped, the insert fails inside the runner. The runner records exactly
// one failure, and no success or other information message is shown.
TEST_F(ButtonDialogsTest, ADatabaseFailureEndsTheActionWithoutAMessageOfItsOwn) {
    addEntry(QStringLiteral("MENU"), QStringLiteral("texto"));
    TAddBotoes dialog{services()};
    ASSERT_TRUE(dialog.load());
    sql(QStringLiteral("drop table tab_auxbotoes"));
    add(dialog, QStringLiteral("MENU"), QStringLiteral("Vendas"));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(shown().isEmpty());
}

} // namespace
} // namespace tulipax::testing
