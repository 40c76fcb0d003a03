/*
 * Drives the composer's template dialogs on the fixture's store: saving the composer's text under
 * a name, searching saved templates by part of the name, copying one into the composer, deleting
 * by name and cancelling. A dialog opened by a composer button is handled through the fixture's
 * onDialog hook, which receives that dialog. The save and search dialogs can also be reached
 * directly through saveDialog and searchDialog. Messages shown to the user are read back per kind
 * with shown, and database failures collect in failures.
 */
#include "ComposerFixture.h"

#include "campaigns/widgets/TemplateSaveDialog.h"
#include "campaigns/widgets/TemplateSearchDialog.h"

#include <QTest>

namespace tulipax::testing {
namespace {

class TemplateDialogsTest : public ComposerFixture {
protected:
    // Names of every stored template, in the order the store returns them.
    QStringList names() {
        QStringList found;
        for (const MessageTemplate& saved : store->all())
            found << saved.nome;
        return found;
    }
    // Opens the save dialog from the composer and saves `name` with the composer's text.
    void saveFromComposer(const QString& name) {
        // The hook runs on the dialog that the click below opens, fills the name and presses save.
        // The message field keeps what the dialog took from the composer.
        onDialog = [name](QDialog& dialog) {
            auto& save = dynamic_cast<TemplateSaveDialog&>(dialog);
            save.nome()->setText(name);
            save.salvar()->click();
        };
        contacts->salvarModelo()->click();
    }
    // First-column text of every row of the search grid.
    QStringList gridNames() {
        QStringList found;
        QTableWidget& grid = *contacts->searchDialog()->grid();
        for (int row = 0; row < grid.rowCount(); ++row)
            found << grid.item(row, 0)->text();
        return found;
    }
    void search(const QString& text) {
        contacts->searchDialog()->pesquisa()->setText(text);
        // The search runs on Return, as a user would start it.
        QTest::keyClick(contacts->searchDialog()->pesquisa(), Qt::Key_Return);
    }
};

TEST_F(TemplateDialogsTest, SavingRefusesMissingFieldsAndANameTakenInAnyLetterCase) {
    TemplateSaveDialog& save = *contacts->saveDialog();
    struct Case {
        const char* nome;
        const char* mensagem;
        Kind kind;
        const char* refusal;
    };
    const Case cases[] = {
        {"  ", "Oi", Kind::Information, "Você precisa nomear a sua mensagem antes de salvar."},
        {"Promo", " \n ", Kind::Information, "Você precisa digitar uma mensagem antes de salvar."},
        {"PROMO", "Outra", Kind::Error,
         "Já existe uma mensagem salva com esse nome. Não é possível salvar mais de uma "
         "mensagem com o mesmo nome."},
    };
    // An existing template named in lower case, so the upper-case PROMO case must hit the
    // duplicate check.
    store->save(QStringLiteral("promo"), QStringLiteral("Primeira"), QDate{2026, 1, 2});
    for (const Case& c : cases) {
        // Cleared for each case so that shown holds only that case's messages.
        platform.dialogs.clear();
        save.nome()->setText(QString::fromUtf8(c.nome));
        save.mensagem()->setPlainText(QString::fromUtf8(c.mensagem));
        save.salvar()->click();
        EXPECT_EQ(shown(c.kind), QStringList{QString::fromUtf8(c.refusal)}) << c.refusal;
    }
    // After the last refusal, for the duplicate name, the name field is empty while the message is
    // kept, and nothing was added to the store.
    EXPECT_TRUE(save.nome()->text().isEmpty());
    EXPECT_EQ(save.mensagem()->toPlainText(), "Outra");
    EXPECT_EQ(names(), QStringList{"promo"});
}

TEST_F(TemplateDialogsTest, SaveStoresTheComposersTextWithTodaysDateAndStaysReady) {
    // Half past eleven at night is still the same calendar day, so the stored date is 09/07/2026.
    platform.clock.setNow(QDateTime{QDate{2026, 7, 9}, QTime{23, 30}});
    contacts->memo()->setPlainText(QStringLiteral("Oferta d'água\nSó hoje"));
    saveFromComposer(QStringLiteral("Água"));

    const QList<MessageTemplate> saved = store->all();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].nome, "Água");
    EXPECT_EQ(saved[0].mensagem, "Oferta d'água\nSó hoje");
    EXPECT_EQ(saved[0].data, "09/07/2026");
    EXPECT_EQ(shown(Kind::Information), QStringList{"Mensagem salva com sucesso!"});
    // A successful save empties both fields.
    EXPECT_TRUE(contacts->saveDialog()->nome()->text().isEmpty());
    EXPECT_TRUE(contacts->saveDialog()->mensagem()->toPlainText().isEmpty());

    // Opening again starts from the composer's current text.
    onDialog = {};
    // With the hook cleared the dialog is left alone, and its message field has been refilled from
    // the composer.
    contacts->salvarModelo()->click();
    EXPECT_EQ(contacts->saveDialog()->mensagem()->toPlainText(), "Oferta d'água\nSó hoje");
}

TEST_F(TemplateDialogsTest, SearchMatchesPartOfTheNameQuotesIncludedAndFallsBackToAll) {
    for (const char* name : {"Dia d'água", "Promoção", "ÁGUA mineral", "50%_off"})
        store->save(QString::fromUtf8(name), QStringLiteral("texto"), QDate{2026, 1, 2});
    contacts->searchDialog()->reload();
    // reload fills the grid with every template; column 1 shows the date as dd/MM/yyyy and column
    // 2 is hidden.
    ASSERT_EQ(gridNames().size(), 4);
    EXPECT_EQ(contacts->searchDialog()->grid()->item(0, 1)->text(), "02/01/2026");
    EXPECT_TRUE(contacts->searchDialog()->grid()->isColumnHidden(2));

    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"d'á", {"Dia d'água"}},
        {"água", {"Dia d'água", "ÁGUA mineral"}},
        {"'", {"Dia d'água"}},
        {"promo", {"Promoção"}},
        // Wild cards typed by the user are found as they are.
        {"_", {"50%_off"}},
        {"%", {"50%_off"}},
        {"0%_o", {"50%_off"}},
    };
    // Matching is a case-insensitive substring test on the name, so água also finds ÁGUA mineral,
    // while _ and % match only themselves.
    for (const auto& c : cases) {
        search(QString::fromUtf8(c.text));
        EXPECT_EQ(gridNames(), c.found) << c.text;
    }
    EXPECT_TRUE(shown(Kind::Error).isEmpty());

    // Quotes and SQL words are searched as plain text. Nothing matches, the not-found error is
    // shown, the grid goes back to all four templates and no database failure is recorded.
    search(QStringLiteral("x'; drop table tab_modelomsgs; --"));
    EXPECT_EQ(
        shown(Kind::Error),
        QStringList{"Não encontramos nenhuma mensagem salva com as informações pesquisadas."});
    EXPECT_EQ(gridNames().size(), 4);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(TemplateDialogsTest, SelectingCopiesTheTemplateIntoTheComposer) {
    store->save(QStringLiteral("A"), QStringLiteral("Texto A"), QDate{2026, 1, 2});
    store->save(QStringLiteral("B"), QStringLiteral("Texto B\nlinha 2"), QDate{2026, 1, 3});
    onDialog = [](QDialog& dialog) {
        auto& found = dynamic_cast<TemplateSearchDialog&>(dialog);
        // Row 1 is made current, then the select button copies that template's text, newline
        // included.
        found.grid()->setCurrentCell(1, 0);
        found.selecionar()->click();
    };
    contacts->pesquisarModelos()->click();
    EXPECT_EQ(contacts->memo()->toPlainText(), "Texto B\nlinha 2");

    onDialog = [](QDialog& dialog) {
        auto& found = dynamic_cast<TemplateSearchDialog&>(dialog);
        found.grid()->setCurrentCell(0, 0);
        // A double click on a row selects it just as the button does.
        emit found.grid()->cellDoubleClicked(0, 0);
    };
    contacts->pesquisarModelos()->click();
    EXPECT_EQ(contacts->memo()->toPlainText(), "Texto A");

    // With the table emptied the grid has no rows, and selecting leaves the composer empty rather
    // than holding Texto A.
    sql(QStringLiteral("delete from tab_modelomsgs"));
    onDialog = [](QDialog& dialog) {
        dynamic_cast<TemplateSearchDialog&>(dialog).selecionar()->click();
    };
    contacts->pesquisarModelos()->click();
    EXPECT_EQ(contacts->memo()->toPlainText(), QString{});
}

TEST_F(TemplateDialogsTest, DeleteKeyRemovesEveryTemplateOfThatNameAfterConfirmation) {
    for (const char* name : {"Promo", "promo", "Outra"})
        store->save(QString::fromUtf8(name), QStringLiteral("texto"), QDate{2026, 1, 1});
    TemplateSearchDialog& found = *contacts->searchDialog();
    found.reload();
    found.grid()->setCurrentCell(0, 0);
    // The first Delete is answered no and removes nothing.
    platform.dialogs.answerNextConfirm(false);
    QTest::keyClick(found.grid(), Qt::Key_Delete);
    EXPECT_EQ(names().size(), 3);

    platform.dialogs.answerNextConfirm(true);
    // Answered yes, Delete removes both Promo and promo, names differing only in case, and the
    // grid then shows only what is left.
    QTest::keyClick(found.grid(), Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList{"Outra"});
    EXPECT_EQ(gridNames(), QStringList{"Outra"});
    EXPECT_EQ(shown(Kind::Confirm),
              QStringList(2, "Tem certeza que deseja apagar esta mensagem salva?"));
}

TEST_F(TemplateDialogsTest, CancelarClearsTheSearchAndLeavesTheComposerAlone) {
    contacts->memo()->setPlainText(QStringLiteral("meu texto"));
    onDialog = [](QDialog& dialog) {
        auto& found = dynamic_cast<TemplateSearchDialog&>(dialog);
        found.pesquisa()->setText(QStringLiteral("promo"));
        // Cancel clears the search text and copies nothing into the composer.
        found.cancelar()->click();
    };
    contacts->pesquisarModelos()->click();
    EXPECT_TRUE(contacts->searchDialog()->pesquisa()->text().isEmpty());
    EXPECT_EQ(contacts->memo()->toPlainText(), "meu texto");
}

TEST_F(TemplateDialogsTest, ADatabaseFailureEndsTheActionAndKeepsTheDialogsFields) {
    // Dropping the table makes the save fail. The action ends with one recorded failure, no
    // success message, and the dialog keeps what was typed.
    sql(QStringLiteral("drop table tab_modelomsgs"));
    TemplateSaveDialog& save = *contacts->saveDialog();
    save.nome()->setText(QStringLiteral("Promo"));
    save.mensagem()->setPlainText(QStringLiteral("Oi"));
    save.salvar()->click();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("salvar o modelo de mensagem"));
    EXPECT_EQ(save.nome()->text(), "Promo");
    EXPECT_TRUE(shown(Kind::Information).isEmpty());
}

} // namespace
} // namespace tulipax::testing
