/*
 * Tests the contacts campaign tab, and the group tab where both share a feature. Each test scripts
 * its dialog answers first, then clicks widgets and checks the grid, the widget states and the
 * texts the scripted dialogs recorded. Covered: importing workbooks, the number cleaning tools,
 * ninth-digit validation, message formatting, the placeholder, the tag list, the attachment panel
 * and the button settings. Imports use the fixture's helpers, which wait for the background reader
 * to finish.
 */
#include "ComposerFixture.h"
#include "widgets/SpreadsheetImportProgress.h"

#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace tulipax::testing {
namespace {

using ContactsCampaignTabTest = ComposerFixture;

// Expected captions of the cleaning buttons, in the same order as `cleaningEnabled`.
const QStringList kCleaning = {QStringLiteral("55"), QStringLiteral("\" \""),
                               QStringLiteral("Validar números")};

// Reads the enabled state in the order: 55 prefix, digits only, validate numbers.
QList<bool> cleaningEnabled(const ContactsCampaignTab& tab) {
    return {tab.prefixo55()->isEnabled(), tab.apenasDigitos()->isEnabled(),
            tab.validarNumeros()->isEnabled()};
}

TEST_F(ContactsCampaignTabTest, ImportTakesTheSheetsRowsAndTenMoreColumnsAndEnablesTheTools) {
    // The cleaning tools stay disabled until a list has been imported.
    EXPECT_EQ(cleaningEnabled(*contacts), (QList<bool>{false, false, false}));
    import(*contacts, {{"Telefone"}, {"5511987654321"}, {"5521987654321"}, { "5531987654321" }});

    // Four rows are the title row plus three recipients; 11 columns are the one sheet column plus
    // ten more.
    EXPECT_EQ(contacts->grid()->rowCount(), 4);
    EXPECT_EQ(contacts->grid()->columnCount(), 11);
    EXPECT_EQ(contacts->grid()->text(0, 0), "Telefone");
    EXPECT_EQ(numbers(*contacts), (QStringList{"5511987654321", "5521987654321", "5531987654321"}));
    EXPECT_EQ(cleaningEnabled(*contacts), (QList<bool>{true, true, true}));
    EXPECT_EQ(contacts->prefixo55()->text(), kCleaning[0]);
    EXPECT_EQ(contacts->apenasDigitos()->text(), kCleaning[1]);
}

// Both tabs offer every workbook kind the import reads, and show whole numbers in columns
// the user can widen.
TEST_F(ContactsCampaignTabTest, ImportOffersEveryWorkbookKindAndShowsWholeNumbers) {
    for (ComposerTab* tab :
         {static_cast<ComposerTab*>(contacts.get()), static_cast<ComposerTab*>(groups.get())}) {
        // Clearing first means `shown()` holds only this tab's file dialog.
        platform.dialogs.clear();
        import(*tab, {{"Telefone", "Nome"}, { "5511987654321", "Ana" }});
        ASSERT_EQ(platform.dialogs.shown().size(), 1);
        const QString filter = platform.dialogs.shown()[0].filter;
        for (const char* kind : {"*.xlsx", "*.xlsm", "*.ods", "*.xls"})
            EXPECT_TRUE(filter.contains(QLatin1String(kind))) << kind;

        RecipientGrid& grid = *tab->grid();
        const QHeaderView& header = *grid.horizontalHeader();
        EXPECT_FALSE(header.isHidden());
        EXPECT_EQ(header.sectionResizeMode(0), QHeaderView::Interactive);
        // With two sheet columns plus ten, index 11 is the last column and is lettered L.
        EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "A");
        EXPECT_EQ(grid.horizontalHeaderItem(11)->text(), "L");
        // The column must be wider than a whole 13-digit number, so the number is not cut off.
        EXPECT_GT(grid.columnWidth(0),
                  grid.fontMetrics().horizontalAdvance(QStringLiteral("5511987654321")));
        // Because the header mode is Interactive, a manual resize takes effect.
        grid.horizontalHeader()->resizeSection(1, 260);
        EXPECT_EQ(grid.columnWidth(1), 260);
    }
}

TEST_F(ContactsCampaignTabTest, AGroupImportAlsoEnablesTheNumberTools) {
    import(*groups, {{"Grupo", "Nome"}, { "ABCDEF123", "Clientes" }});
    EXPECT_EQ(groups->grid()->rowCount(), 2);
    // Two sheet columns plus ten give 12 columns, as on the contacts tab.
    EXPECT_EQ(groups->grid()->columnCount(), 12);
    // An import on the group tab enables the tools on the contacts tab, while the contacts grid
    // keeps only its title row.
    EXPECT_EQ(cleaningEnabled(*contacts), (QList<bool>{true, true, true}));
    EXPECT_EQ(contacts->grid()->rowCount(), 1);
}

TEST_F(ContactsCampaignTabTest, ACancelledOrFailedImportKeepsTheGrid) {
    import(*contacts, {{"Telefone"}, { "5511987654321" }});
    // No file name is scripted, so the dialog behaves as if cancelled and no error is shown.
    contacts->importar()->click(); // cancelled: no file scripted
    EXPECT_TRUE(shown(Kind::Error).isEmpty());

    QFile broken{home.filePath(QStringLiteral("quebrada.xlsx"))};
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // These bytes are not a workbook, so the reading fails.
    broken.write("isto não é uma planilha");
    broken.close();
    platform.dialogs.answerNextFileName(broken.fileName());
    clickImport(*contacts);

    ASSERT_EQ(shown(Kind::Error).size(), 1);
    EXPECT_TRUE(shown(Kind::Error)[0].startsWith(ComposerTab::kImportFailure));
    // The message starts with the fixed failure text and carries further detail after it.
    EXPECT_GT(shown(Kind::Error)[0].size(), ComposerTab::kImportFailure.size());
    // The grid still holds the list from the earlier successful import.
    EXPECT_EQ(numbers(*contacts), QStringList{"5511987654321"});
}

// The list is read off the window's thread: meanwhile neither another import nor a start can
// touch the grid, the line offers "Cancelar", and a cancelled reading keeps the grid as it was.
TEST_F(ContactsCampaignTabTest, AListIsReadWhileTheWindowGoesOn) {
    import(*contacts, {{"Telefone"}, { "5511987654321" }});
    // 20000 rows keep the reader busy long enough for the checks below. Each number is 55119
    // followed by the row index padded to 8 digits, so row 7 gives 5511900000007.
    QList<QStringList> rows{{"Telefone"}};
    for (int row = 0; row < 20000; ++row)
        rows.append({QStringLiteral("55119%1").arg(row, 8, 10, QLatin1Char('0'))});
    const QString big = workbook(rows);
    // The first pass cancels the reading and the second lets it finish.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        QSignalSpy ended{&contacts->listReader(), &SpreadsheetImportTask::ended};
        platform.dialogs.answerNextFileName(big);
        contacts->importar()->click();
        bool cancelled = false;
        // If the reading has already ended, the checks on the busy state are skipped for this
        // pass.
        if (contacts->listReader().running()) {
            EXPECT_FALSE(contacts->importar()->isEnabled());
            EXPECT_FALSE(contacts->enviar()->isEnabled());
            if (cancel) {
                contacts->importProgress()->cancelar()->click();
                cancelled = true;
            }
            ASSERT_TRUE(ended.wait(30000));
        }
        EXPECT_TRUE(contacts->importar()->isEnabled());
        EXPECT_TRUE(contacts->enviar()->isEnabled());
        // A cancelled reading leaves the previous one-recipient list in place.
        if (cancelled) {
            EXPECT_EQ(numbers(*contacts), QStringList{"5511987654321"});
        }
    }
    // The uncancelled pass loaded all 20000 rows plus the title row.
    EXPECT_EQ(contacts->grid()->rowCount(), 20001);
    EXPECT_TRUE(shown(Kind::Error).isEmpty());
}

TEST_F(ContactsCampaignTabTest, CleaningToolsRewriteOnlyTheRecipientsAndSwitchThemselvesOff) {
    import(*contacts, {{"+55 Telefone"}, {"(11) 98765-4321"}, { "11 8765 4321" }});
    contacts->apenasDigitos()->click();
    // Digits only strips every other character, so "(11) 98765-4321" becomes "11987654321".
    EXPECT_EQ(numbers(*contacts), (QStringList{"11987654321", "1187654321"}));
    contacts->prefixo55()->click();
    EXPECT_EQ(numbers(*contacts), (QStringList{"5511987654321", "551187654321"}));
    // The title row is left untouched by both tools.
    EXPECT_EQ(contacts->grid()->text(0, 0), "+55 Telefone");
    // Each tool disables itself once used; validation stays available.
    EXPECT_EQ(cleaningEnabled(*contacts), (QList<bool>{false, false, true}));
}

TEST_F(ContactsCampaignTabTest, ValidationAsksThenAppliesTheNinthDigitRuleToEveryRow) {
    import(*contacts, {{"Telefone"}, {"551187654321"}, {"5531987654321"}, {"553187654321"}, {
                           "5511987654321"
                       }});
    // A declined confirmation changes nothing and leaves the button enabled.
    platform.dialogs.answerNextConfirm(false);
    contacts->validarNumeros()->click();
    EXPECT_TRUE(contacts->validarNumeros()->isEnabled());
    EXPECT_EQ(numbers(*contacts).first(), "551187654321");

    platform.dialogs.answerNextConfirm(true);
    contacts->validarNumeros()->click();
    // Ninth-digit rule, traced: 551187654321 (area 11, eight digits) gains a 9; 5531987654321
    // (area 31) loses its 9; 553187654321 and 5511987654321 are already correct.
    EXPECT_EQ(numbers(*contacts),
              (QStringList{"5511987654321", "553187654321", "553187654321", "5511987654321"}));
    EXPECT_FALSE(contacts->validarNumeros()->isEnabled());
    EXPECT_EQ(shown(Kind::Information), QStringList{"Números alterados."});
    EXPECT_TRUE(shown(Kind::Confirm)[0].startsWith("ATENÇÃO! A validação de números"));
}

TEST_F(ContactsCampaignTabTest, ValidationStopsAtANumberWithoutAnAreaCode) {
    import(*contacts, {{"Telefone"}, {"551187654321"}, {"55AB87654321"}, { "551187654322" }});
    platform.dialogs.answerNextConfirm(true);
    contacts->validarNumeros()->click();

    // Validation halts at the non-digit area code: the first row was already fixed, and the rows
    // from the bad one on are left as they were.
    EXPECT_EQ(numbers(*contacts), (QStringList{"5511987654321", "55AB87654321", "551187654322"}));
    ASSERT_EQ(shown(Kind::Error).size(), 1);
    EXPECT_TRUE(shown(Kind::Error)[0].contains("55AB87654321"));
    EXPECT_TRUE(shown(Kind::Information).isEmpty());
}

// Selects the first occurrence of `text`; the format buttons are expected to wrap every
// occurrence, not just this one.
void select(QPlainTextEdit& memo, const QString& text) {
    memo.setTextCursor(memo.document()->find(text));
}

TEST_F(ContactsCampaignTabTest, FormattingWrapsEveryOccurrenceOfTheSelection) {
    struct Case {
        QPushButton* button;
        const char* selection;
        const char* expected;
    };
    // Bold wraps in *, italic in _, strikethrough in ~; an empty selection leaves the text
    // unchanged.
    const Case cases[] = {
        {contacts->negrito(), "promo", "Oi *promo*!\nA *promo* acaba hoje"},
        {contacts->italico(), "acaba", "Oi promo!\nA promo _acaba_ hoje"},
        {contacts->riscado(), "hoje", "Oi promo!\nA promo acaba ~hoje~"},
        {contacts->negrito(), "", "Oi promo!\nA promo acaba hoje"},
    };
    for (const Case& c : cases) {
        // The text is reset before each case, so the cases do not affect one another.
        contacts->memo()->setPlainText(QStringLiteral("Oi promo!\nA promo acaba hoje"));
        select(*contacts->memo(), QString::fromUtf8(c.selection));
        c.button->click();
        EXPECT_EQ(contacts->memo()->toPlainText(), QString::fromUtf8(c.expected)) << c.selection;
    }
    EXPECT_FALSE(contacts->emoji()->isEnabled());
}

TEST_F(ContactsCampaignTabTest, AClickClearsOnlyThePlaceholder) {
    for (ComposerTab* tab :
         {static_cast<ComposerTab*>(contacts.get()), static_cast<ComposerTab*>(groups.get())}) {
        EXPECT_TRUE(tab->memo()->toPlainText().startsWith(MessageMemo::kPlaceholderStart));
        QTest::mouseClick(tab->memo()->viewport(), Qt::LeftButton);
        EXPECT_EQ(tab->memo()->toPlainText(), QString{});
        tab->memo()->setPlainText(QStringLiteral("Promoção de hoje"));
        QTest::mouseClick(tab->memo()->viewport(), Qt::LeftButton);
        EXPECT_EQ(tab->memo()->toPlainText(), "Promoção de hoje");
    }
}

TEST_F(ContactsCampaignTabTest, TagsRefuseAnEmptyNameAndAnythingAfterAFileTag) {
    QTableWidget* grid = contacts->tagList()->grid();
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "TAG");
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Arquivo?");
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Posição");

    // A name of only spaces counts as empty.
    addTag(QStringLiteral("   "));
    EXPECT_EQ(shown(Kind::Error),
              QStringList{"Você deve inserir o nome da tag antes de inseri-lá"});
    addTag(QStringLiteral("#nome#"));
    contacts->tagList()->nameField()->setText(QStringLiteral("#foto#"));
    contacts->tagList()->tagArquivo()->setChecked(true);
    // Return in the name field adds the tag just as the button does, then clears the field and
    // unticks the file box.
    QTest::keyClick(contacts->tagList()->nameField(), Qt::Key_Return);
    EXPECT_TRUE(contacts->tagList()->nameField()->text().isEmpty());
    EXPECT_FALSE(contacts->tagList()->tagArquivo()->isChecked());
    // Once a file tag exists, both a plain tag and another file tag are refused, each with an
    // information message, which accounts for the two messages checked below.
    for (bool fileTag : {false, true}) {
        addTag(QStringLiteral("#cidade#"), fileTag);
        EXPECT_FALSE(contacts->tagList()->tagArquivo()->isChecked());
    }

    const QList<CampaignTag> tags = contacts->tags();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].tag, "#nome#");
    EXPECT_FALSE(tags[0].tipoarquivo);
    EXPECT_EQ(tags[1].tag, "#foto#");
    EXPECT_TRUE(tags[1].tipoarquivo);
    EXPECT_EQ(tags[1].posicao, 1);
    // The "Arquivo?" column shows Não for a plain tag and Sim for a file tag.
    EXPECT_EQ(grid->item(0, 1)->text(), "Não");
    EXPECT_EQ(grid->item(1, 1)->text(), "Sim");
    EXPECT_EQ(shown(Kind::Information),
              QStringList(2, "Você so pode inserir um campo de arquivo para envio personalizado"));

    // Removing acts on the selected row, so row 0 (#nome#) goes.
    grid->setCurrentCell(0, 0);
    contacts->tagList()->removerTag()->click();
    ASSERT_EQ(contacts->tags().size(), 1);
    EXPECT_EQ(contacts->tags()[0].tag, "#foto#");
}

class AttachmentTest : public ComposerFixture {
protected:
    // A 20×10 picture, with a 2:1 ratio, written into the data root.
    QString picture() {
        QImage image{20, 10, QImage::Format_RGB32};
        image.fill(Qt::red);
        const QString path = home.filePath(QStringLiteral("foto.png"));
        image.save(path);
        return path;
    }
    // A .pdf file whose bytes are not an image.
    QString document() {
        const QString path = home.filePath(QStringLiteral("tabela.pdf"));
        QFile file{path};
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 não é uma imagem");
        return path;
    }
    // A double click on the picture box opens the file dialog; an empty path answers it as
    // cancelled.
    void choose(AttachmentPanel& panel, const QString& path) {
        platform.dialogs.answerNextFileName(path);
        QTest::mouseDClick(panel.pictureBox(), Qt::LeftButton);
    }
};

TEST_F(AttachmentTest, APictureShowsInTheBoxAndAnyOtherFileByItsName) {
    for (ComposerTab* tab :
         {static_cast<ComposerTab*>(contacts.get()), static_cast<ComposerTab*>(groups.get())}) {
        AttachmentPanel& panel = *tab->attachment();
        // A non-image file is still attached and ticked, shown by its path in the name field, with
        // one information message per tab.
        choose(panel, document());
        EXPECT_TRUE(panel.sendBox()->isChecked());
        EXPECT_FALSE(panel.fileNameField()->isHidden());
        EXPECT_EQ(panel.fileNameField()->text(), document());

        choose(panel, picture());
        EXPECT_TRUE(panel.sendBox()->isChecked());
        EXPECT_TRUE(panel.fileNameField()->isHidden());
        EXPECT_EQ(panel.attachmentPath(), picture());
        // The 20×10 picture is scaled to 150×75, keeping its 2:1 ratio.
        EXPECT_EQ(panel.pictureBox()->pixmap().size(), QSize(150, 75));

        choose(panel, {}); // cancelled: the picture stays attached
        EXPECT_EQ(panel.attachmentPath(), picture());
    }
    EXPECT_EQ(shown(Kind::Information),
              QStringList(2, "Você selecionou um arquivo que não é uma imagem. Mesmo assim, "
                             "podemos envia-lo"));
}

TEST_F(AttachmentTest, TickingWithoutAFileIsRefusedAndLeavesTheBoxUnticked) {
    // Ticking with nothing attached is refused, and the box is unticked again.
    contacts->attachment()->sendBox()->click();
    EXPECT_FALSE(contacts->attachment()->sendBox()->isChecked());
    EXPECT_EQ(shown(Kind::Information), QStringList{"Você precisa selecionar uma foto ou arquivo"});
}

TEST_F(AttachmentTest, InserirMovesTheAttachmentIntoTheListAndRemoverTakesItOut) {
    AttachmentPanel& panel = *contacts->attachment();
    panel.inserir()->click();
    EXPECT_EQ(shown(Kind::Error), QStringList{"Você precisa anexar o arquivo primeiro"});
    EXPECT_TRUE(panel.extraFiles().isEmpty());

    choose(panel, document());
    panel.inserir()->click();
    choose(panel, picture());
    panel.inserir()->click();
    // Files are listed in the order they were inserted; each insert empties the panel and unticks
    // it.
    EXPECT_EQ(panel.extraFiles(), (QStringList{document(), picture()}));
    EXPECT_FALSE(panel.sendBox()->isChecked());
    EXPECT_TRUE(panel.attachmentPath().isEmpty());
    EXPECT_TRUE(panel.fileNameField()->isHidden());
    // The contacts list marks each file with a check state, while the group list below shows the
    // text "True" instead.
    EXPECT_EQ(panel.extraFilesGrid()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(panel.extraFilesGrid()->horizontalHeaderItem(0)->text(), "Envia arquivo?");

    panel.extraFilesGrid()->setCurrentCell(0, 1);
    panel.remover()->click();
    EXPECT_EQ(panel.extraFiles(), QStringList{picture()});
    // The second click removes the remaining file; a third click on the empty list leaves it
    // empty.
    panel.remover()->click();
    panel.remover()->click();
    EXPECT_TRUE(panel.extraFiles().isEmpty());

    AttachmentPanel& group = *groups->attachment();
    choose(group, picture());
    group.inserir()->click();
    EXPECT_EQ(group.extraFilesGrid()->item(0, 0)->text(), "True");
    EXPECT_EQ(group.extraFilesGrid()->horizontalHeaderItem(1)->text(), "Caminho Arquivo");
    // The group panel keeps its own list, separate from the contacts panel's.
    EXPECT_TRUE(panel.extraFiles().isEmpty());
}

TEST_F(ContactsCampaignTabTest, EachButtonTypeSetsTheLabelLinkCaptionAndPreview) {
    struct Case {
        ButtonType type;
        bool labelShown;
        const char* linkCaption;
        bool previewEnabled;
        bool previewKept;
    };
    const Case cases[] = {
        {ButtonType::Url, true, "Link", true, true},
        {ButtonType::SemBotao, false, "Link", true, false},
        {ButtonType::Ligacao, true, "Número", false, false},
        {ButtonType::Resposta, true, "Link", true, false},
    };
    ButtonSettingsPanel& panel = *contacts->buttonSettingsPanel();
    // The default type is "no button", with the label hidden.
    EXPECT_TRUE(panel.typeButton(ButtonType::SemBotao)->isChecked());
    EXPECT_TRUE(panel.rotulo()->isHidden());
    for (const Case& c : cases) {
        // Preview is ticked before each click, so `previewKept` shows whether the chosen type
        // unticks it; the call type also disables preview and relabels the link field "Número".
        panel.preview()->setChecked(true);
        panel.typeButton(c.type)->click();
        const int type = static_cast<int>(c.type);
        EXPECT_EQ(!panel.rotulo()->isHidden(), c.labelShown) << type;
        EXPECT_EQ(!panel.rotuloCaption()->isHidden(), c.labelShown) << type;
        EXPECT_EQ(panel.linkCaption()->text(), QString::fromUtf8(c.linkCaption)) << type;
        EXPECT_FALSE(panel.link()->isHidden()) << type;
        EXPECT_EQ(panel.preview()->isEnabled(), c.previewEnabled) << type;
        EXPECT_EQ(panel.preview()->isChecked(), c.previewKept) << type;
        EXPECT_EQ(panel.settings().type, c.type);
    }
}

// Choosing the reply type asks a question: a decline shows only a reminder, and an acceptance
// emits `replyButtonRequested` once without another message.
TEST_F(ContactsCampaignTabTest, ChoosingResposta_AsksWhetherToCreateTheChatbotReplyNow) {
    QSignalSpy requested{contacts.get(), &ContactsCampaignTab::replyButtonRequested};
    ButtonSettingsPanel& panel = *contacts->buttonSettingsPanel();
    platform.dialogs.answerNextConfirm(false);
    panel.typeButton(ButtonType::Resposta)->click();
    EXPECT_EQ(requested.count(), 0);
    EXPECT_EQ(shown(Kind::Information),
              QStringList{"Lembre-se de fazer esse processo antes do envio. Caso não seja feito, "
                          "seus botões não terão respostas para o seu cliente"});

    platform.dialogs.answerNextConfirm(true);
    panel.typeButton(ButtonType::Resposta)->click();
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(shown(Kind::Information).size(), 1);
    EXPECT_TRUE(shown(Kind::Confirm)[0].startsWith("Além do chatbot ativo"));

    // Choosing the URL type asks nothing, so the confirmation count stays at two.
    panel.typeButton(ButtonType::Url)->click();
    EXPECT_EQ(shown(Kind::Confirm).size(), 2);
}

} // namespace
} // namespace tulipax::testing
