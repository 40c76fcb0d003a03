/*
 * Tests the editor panel's three grids (entries, buttons, start words) and its add, edit, add-word
 * and reset buttons. SetUp empties the tables and seeds six entries, each with one button, plus a
 * second VENDAS button and the start word "oi". It then builds, reloads and shows the panel. Tests
 * edit cells, press keys or click buttons, and check that the store changed at once. Confirmations
 * are scripted through platform.dialogs, and write failures are collected by the recording runner.
 */
#include "EditorFixture.h"

#include "chatbot/editor/ButtonDialogs.h"
#include "chatbot/editor/ChatbotEditorPanel.h"
#include "chatbot/editor/EntryDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tulipax::testing {
namespace {

// The confirmation expected before the Delete key removes a row in any of the three grids.
const QString kDelete = QStringLiteral("Tem certeza que deseja deletar esse registro?");

// Reserved entries, each with a button, beside the user's own menu.
class ChatbotEditorPanelTest : public EditorFixture {
protected:
    // The panel is built only after seeding, and reload fills its grids from the store. This
    // leaves 6 entries, 7 buttons and 1 start word.
    void SetUp() override {
        EditorFixture::SetUp();
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_auxbotoes"));
        sql(QStringLiteral("delete from tab_chatbotmsg"));
        for (const char* id : {"0", "SAIR", "ÓTIMO", "FINALIZAAT", "VENDAS", "#SERVICO#"}) {
            addEntry(QString::fromUtf8(id), QStringLiteral("texto de ") + QString::fromUtf8(id));
            store->addButton(QString::fromUtf8(id),
                             QStringLiteral("botão de ") + QString::fromUtf8(id));
        }
        store->addButton(QStringLiteral("VENDAS"), QStringLiteral("segundo"));
        store->addStartWord(QStringLiteral("oi"));
        // The panel reads the database directly, while the test checks it through the fixture's
        // store over the same connection.
        panel =
            std::make_unique<ChatbotEditorPanel>(*db, platform.dialogs, platform.clock, runner());
        // show is needed for the later mouse clicks on cell rectangles, the focus changes and the
        // isVisible checks on open editors.
        panel->reload();
        panel->show();
    }
    // Reads one column top to bottom; every row must have an item in that column.
    QStringList gridColumn(QTableWidget* grid, int column) {
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values.append(grid->item(row, column)->text());
        return values;
    }
    // Row of an identifier in the entries grid's first column, or -1 when it is absent.
    int rowOf(const QString& id) {
        return static_cast<int>(gridColumn(panel->entriesGrid(), 0).indexOf(id));
    }
    // The Delete key acts on the row of the current cell, so that cell is set first.
    void pressDelete(QTableWidget* grid, int row) {
        grid->setCurrentCell(row, 0);
        QTest::keyClick(grid, Qt::Key_Delete);
    }

    std::unique_ptr<ChatbotEditorPanel> panel;
};

// A new entry sending a file and asking for attendance is shown as checked boxes in columns 2 and
// 5, not as editable text. The Codigo column stays hidden, and the start-words grid shows the
// seeded word.
TEST_F(ChatbotEditorPanelTest, ShowsTheEntriesWithYesNoColumnsAsCheckBoxes) {
    store->addEntry({"ARQ", "catálogo", true, "/dados/c.pdf", true, false, "0"});
    panel->reload();
    QTableWidget* grid = panel->entriesGrid();
    QStringList titles;
    for (int column = 0; column < grid->columnCount(); ++column)
        titles.append(grid->horizontalHeaderItem(column)->text());
    EXPECT_EQ(titles,
              (QStringList{"Identificação", "Mensagem", "Envia Arquivo?", "Caminho do Arquivo",
                           "Codigo", "Solicita Atendimento", "AudioGravado", "TempoAudio"}));
    EXPECT_TRUE(grid->isColumnHidden(4));
    const int row = rowOf(QStringLiteral("ARQ"));
    EXPECT_EQ(grid->item(row, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->item(row, 5)->checkState(), Qt::Checked);
    EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(grid->item(row, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(gridColumn(panel->startWords(), 0), QStringList{QStringLiteral("oi")});
}

// A text edit, a Space on the file column and a check on the attendance column are each written as
// they happen. The store then finds VENDAS under its new text with both flags set, and renaming
// the start word is stored the same way.
TEST_F(ChatbotEditorPanelTest, EditsInPlaceAreWrittenAtOnce) {
    QTableWidget* grid = panel->entriesGrid();
    const int row = rowOf(QStringLiteral("VENDAS"));
    grid->item(row, 1)->setText(QStringLiteral("nova resposta"));
    grid->setCurrentCell(row, 2);
    QTest::keyClick(grid, Qt::Key_Space);
    grid->item(row, 5)->setCheckState(Qt::Checked);
    const std::optional<ReplyEntry> entry =
        store->findEntry(QStringLiteral("VENDAS"), QStringLiteral("nova resposta"));
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->EnviaArquivo);
    EXPECT_TRUE(entry->SolicitaAtendimento);
    panel->startWords()->item(0, 0)->setText(QStringLiteral("olá"));
    EXPECT_EQ(store->startWords().value(0).MsgsInicio, QStringLiteral("olá"));
    EXPECT_TRUE(failures.isEmpty());
}

// Before any click, the buttons grid lists all seven seeded buttons. Clicking the VENDAS cell
// narrows it to the two buttons of that entry.
TEST_F(ChatbotEditorPanelTest, AClickNarrowsTheButtonsToThatEntry) {
    EXPECT_EQ(panel->buttonsGrid()->rowCount(), 7);
    const int row = rowOf(QStringLiteral("VENDAS"));
    const QRect cell = panel->entriesGrid()->visualItemRect(panel->entriesGrid()->item(row, 0));
    QTest::mouseClick(panel->entriesGrid()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(gridColumn(panel->buttonsGrid(), 1), (QStringList{"botão de VENDAS", "segundo"}));
}

// The first pass answers No to all three confirmations and nothing changes. The second answers Yes
// and removes the VENDAS entry, its "segundo" button and the start word. "botão de VENDAS" stays,
// so deleting an entry does not delete its buttons. After each pass the grids match the store.
TEST_F(ChatbotEditorPanelTest, DeleteKeyAsksFirstInEveryGrid) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        for (int answers = 0; answers < 3; ++answers)
            platform.dialogs.answerNextConfirm(yes);
        pressDelete(panel->entriesGrid(), rowOf(QStringLiteral("VENDAS")));
        const int button = static_cast<int>(
            gridColumn(panel->buttonsGrid(), 1).indexOf(QStringLiteral("segundo")));
        pressDelete(panel->buttonsGrid(), button);
        pressDelete(panel->startWords(), 0);
        EXPECT_EQ(identifiers().contains(QStringLiteral("VENDAS")), !yes);
        EXPECT_EQ(rotulos().contains(QStringLiteral("segundo")), !yes);
        EXPECT_EQ(rotulos().contains(QStringLiteral("botão de VENDAS")), true);
        EXPECT_EQ(store->startWords().isEmpty(), yes);
        EXPECT_EQ(gridColumn(panel->entriesGrid(), 0), identifiers());
        EXPECT_EQ(gridColumn(panel->buttonsGrid(), 1), rotulos());
    }
    // Six confirmations in all, three per pass, and none beyond those scripted.
    EXPECT_EQ(shown(ScriptedDialogs::Kind::Confirm), QStringList(6, kDelete));
    EXPECT_EQ(platform.dialogs.unscriptedPrompts(), 0);
}

// "Adicionar palavra" opens an empty row for typing; only a word typed and kept there is
// stored, as a blank start word would answer the menu to every image and voice note.
TEST_F(ChatbotEditorPanelTest, ANewStartWordIsStoredOnlyWhenAWordIsKept) {
    // Each case types into the new row, leaves it by Enter, Escape or moving focus, and lists the
    // words expected stored afterwards.
    enum class Leave { Enter, Escape, FocusElsewhere };
    const struct {
        const char* name;
        const char* typed;
        Leave leave;
        QStringList stored;
    } cases[]{
        {"nothing typed, Esc", "", Leave::Escape, {"oi"}},
        {"nothing typed, focus elsewhere", "", Leave::FocusElsewhere, {"oi"}},
        {"blanks, Enter", "   ", Leave::Enter, {"oi"}},
        {"a word, Enter", "olá", Leave::Enter, {"oi", "olá"}},
        {"a word, Esc", "bom dia", Leave::Escape, {"oi"}},
        {"a word, focus elsewhere", "boa tarde", Leave::FocusElsewhere, {"oi", "boa tarde"}},
    };
    QTableWidget* grid = panel->startWords();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the single word "oi", both stored and shown.
        sql(QStringLiteral("delete from tab_chatbotmsg where MsgsInicio <> 'oi'"));
        panel->reload();
        // The click opens a row in the grid with a visible line editor; the last visible one found
        // among the viewport's children is taken.
        panel->adicionarPalavra()->click();
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid->viewport()->findChildren<QLineEdit*>())
            editor = open->isVisible() ? open : editor;
        ASSERT_NE(editor, nullptr);
        // The new row is shown but not yet stored.
        EXPECT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(store->startWords().size(), 1);
        editor->insert(QString::fromUtf8(c.typed));
        switch (c.leave) {
        case Leave::Enter:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case Leave::Escape:
            QTest::keyClick(editor, Qt::Key_Escape);
            break;
        // Moving focus to another widget ends the edit and keeps what was typed, unlike Escape,
        // which discards even a typed word.
        case Leave::FocusElsewhere:
            ASSERT_TRUE(editor->hasFocus());
            panel->entriesGrid()->setFocus();
            break;
        }
        // The view commits on Enter from its event queue.
        QCoreApplication::processEvents();
        QStringList words;
        for (const StartWord& word : store->startWords())
            words.append(word.MsgsInicio);
        EXPECT_EQ(words, c.stored);
        EXPECT_EQ(gridColumn(grid, 0), c.stored);
    }
    EXPECT_TRUE(failures.isEmpty());
}

// Answering No leaves all six entries. Answering Yes deletes "0" and VENDAS and keeps the four
// reserved identifiers in table order. Only their buttons remain in the buttons grid.
TEST_F(ChatbotEditorPanelTest, ResetKeepsOnlyTheReservedEntriesAndTheirButtons) {
    const QStringList reserved{"SAIR", "ÓTIMO", "FINALIZAAT", "#SERVICO#"};
    platform.dialogs.answerNextConfirm(false);
    panel->resetar()->click();
    EXPECT_EQ(identifiers().size(), 6);
    platform.dialogs.answerNextConfirm(true);
    panel->resetar()->click();
    EXPECT_EQ(identifiers(), reserved);
    EXPECT_EQ(gridColumn(panel->entriesGrid(), 0), reserved);
    EXPECT_EQ(gridColumn(panel->buttonsGrid(), 0), reserved);
    EXPECT_EQ(shown(ScriptedDialogs::Kind::Confirm),
              QStringList(2, QStringLiteral("Atenção! Esta é uma ação irreversível. Tem certeza "
                                            "que deseja apagar todas as mensagens e botões do seu "
                                            "Chatbot? ")));
}

// The runner replaces how the panel shows a dialog. It fills whichever dialog type it receives and
// presses its action button, so each page button completes its dialog in one step.
TEST_F(ChatbotEditorPanelTest, DialogsOpenFromThePageAndTheGridsShowTheirWork) {
    panel->setDialogRunner([](QDialog& dialog) {
        if (auto* add = qobject_cast<AddEntryDialog*>(&dialog)) {
            add->identifierEdit()->setText(QStringLiteral("SUPORTE"));
            add->messageMemo()->setPlainText(QStringLiteral("Fale conosco"));
            add->actionButton()->click();
        } else if (auto* edit = qobject_cast<EditEntryDialog*>(&dialog)) {
            edit->messageMemo()->setPlainText(QStringLiteral("Falar com alguém"));
            edit->actionButton()->click();
        } else if (auto* buttons = qobject_cast<TAddBotoes*>(&dialog)) {
            buttons->vinculo()->setCurrentIndex(buttons->vinculo()->findText("SUPORTE"));
            buttons->rotulo()->setText(QStringLiteral("Humano"));
            buttons->actionButton()->click();
        }
    });
    panel->adicionar()->click();
    ASSERT_GE(rowOf(QStringLiteral("SUPORTE")), 0);
    // Editing acts on the entry in the current row, so SUPORTE is selected first.
    panel->entriesGrid()->setCurrentCell(rowOf(QStringLiteral("SUPORTE")), 0);
    panel->editar()->click();
    EXPECT_EQ(panel->entriesGrid()->item(rowOf(QStringLiteral("SUPORTE")), 1)->text(),
              QStringLiteral("Falar com alguém"));
    panel->adicionarBotao()->click();
    EXPECT_TRUE(gridColumn(panel->buttonsGrid(), 1).contains(QStringLiteral("Humano")));
    // No id was chosen in the button dialog, so the stored id is only the first three characters
    // of SUPORTE.
    EXPECT_TRUE(rotulos().contains(QStringLiteral(R"({id: "SUP", text:  "Humano"})")));
    EXPECT_TRUE(failures.isEmpty());
}

// A press sends the label back, answered as the keyword engine would: by an entry in any
// case or by a start word as written. A link sends nothing back. Renaming an entry updates
// the marks, and a button is still deleted by what is stored.
TEST_F(ChatbotEditorPanelTest, TheButtonsShowTheirLabelsAndOnesThatLeadNowhereAreMarked) {
    // Each case pairs a stored Rotulo with the label the grid should show and whether a press is
    // answered. "Vendas" matches VENDAS in any case, "oi" matches the start word exactly, and "Oi"
    // and " vendas" match nothing. The link is not marked, and a plain Rotulo is shown as it is.
    // All buttons hang on entry "0".
    sql(QStringLiteral("delete from tab_auxbotoes"));
    const struct {
        QString rotulo;
        QString label;
        bool answered;
    } cases[] = {
        {QStringLiteral(R"({id: "id10", text:  "Vendas"})"), QStringLiteral("Vendas"), true},
        {QStringLiteral(R"({id: "id20", text:  "Suporte"})"), QStringLiteral("Suporte"), false},
        {QStringLiteral(R"({id: "id30", text:  "oi"})"), QStringLiteral("oi"), true},
        {QStringLiteral(R"({id: "id40", text:  "Oi"})"), QStringLiteral("Oi"), false},
        {QStringLiteral(R"({id: "id50", text:  " vendas"})"), QStringLiteral(" vendas"), false},
        {QStringLiteral(R"({url: "https://loja.example", text:  "Site"})"), QStringLiteral("Site"),
         true},
        {QStringLiteral("ótimo"), QStringLiteral("ótimo"), true},
    };
    for (const auto& c : cases)
        store->addButton(QStringLiteral("0"), c.rotulo);
    panel->reload();
    QTableWidget* grid = panel->buttonsGrid();
    // Rows appear in insertion order, so row n is case n.
    ASSERT_EQ(grid->rowCount(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Resposta"));
    // Collects the rows whose Resposta cell reads "sem resposta", and checks that exactly those
    // rows carry a tooltip on their label.
    const auto markedRows = [grid] {
        QList<int> marked;
        for (int row = 0; row < grid->rowCount(); ++row) {
            const bool mark = grid->item(row, 2)->text() == QStringLiteral("sem resposta");
            EXPECT_EQ(grid->item(row, 1)->toolTip().isEmpty(), !mark) << row;
            if (mark)
                marked << row;
        }
        return marked;
    };
    QList<int> expected;
    for (int row = 0; row < grid->rowCount(); ++row) {
        SCOPED_TRACE(cases[row].rotulo.toStdString());
        EXPECT_EQ(grid->item(row, 1)->text(), cases[row].label);
        if (!cases[row].answered)
            expected << row;
    }
    EXPECT_EQ(markedRows(), expected);
    EXPECT_EQ(grid->item(1, 1)->toolTip(),
              QStringLiteral("Nenhuma resposta cadastrada para este botão"));

    // Renaming SAIR to SUPORTE gives the "Suporte" button of row 1 an answer, so only rows 3 and 4
    // stay marked.
    panel->entriesGrid()
        ->item(rowOf(QStringLiteral("SAIR")), 0)
        ->setText(QStringLiteral("SUPORTE"));
    EXPECT_EQ(markedRows(), (QList<int>{3, 4}));

    platform.dialogs.answerNextConfirm(true);
    // Deleting row 3 removes the stored Rotulo of that case, the raw text, not just the label
    // shown.
    pressDelete(grid, 3);
    EXPECT_FALSE(rotulos().contains(cases[3].rotulo));
    EXPECT_EQ(rotulos().size(), static_cast<int>(std::size(cases)) - 1);
    EXPECT_TRUE(failures.isEmpty());
}

// The trigger aborts every update of tab_chatbot, so the cell edit fails. The runner records one
// failure, and the cell goes back to the stored text.
TEST_F(ChatbotEditorPanelTest, AFailedWriteIsReportedAndTheGridShowsWhatIsStored) {
    sql(QStringLiteral("create trigger refuse before update on tab_chatbot begin select "
                       "raise(abort, 'bloqueado'); end"));
    const int row = rowOf(QStringLiteral("VENDAS"));
    panel->entriesGrid()->item(row, 1)->setText(QStringLiteral("perdido"));
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(panel->entriesGrid()->item(row, 1)->text(), QStringLiteral("texto de VENDAS"));
}

} // namespace
} // namespace tulipax::testing
