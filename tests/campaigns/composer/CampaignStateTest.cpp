/*
 * Drives the contacts and groups composer tabs through ComposerFixture to check a campaign's
 * lifecycle from the tab's side. Covers Enviar's refusals and failed or repeated starts, and
 * Parar's confirmation. Also covers the CampaignInput snapshot, progress and status display, what
 * each way of ending keeps, and long lists handed over in parts. The fixture's starter records
 * each start and stop by name, platform.dialogs records and answers dialogs, and the two tabs
 * share one tag list. The last test checks the non-modal notice window through its CampaignNotice
 * interface.
 */
#include "ComposerFixture.h"

#include "campaigns/widgets/CampaignNoticeWindow.h"
#include "spreadsheet/SpreadsheetGrid.h"

#include <QRadioButton>

namespace tulipax::testing {
namespace {

class CampaignStateTest : public ComposerFixture {
protected:
    // Leaves a header and two rows (Ana, Bia), so an untouched contacts grid has 3 rows, which
    // several tests check.
    void SetUp() override {
        ComposerFixture::SetUp();
        import(*contacts, {{"Telefone", "Nome"},
                           {"5511987654321", "Ana"},
                           { "5521987654321",
                             "Bia" }});
        contacts->memo()->setPlainText(QStringLiteral("Olá #nome#"));
    }
    ButtonSettingsPanel& buttons() { return *contacts->buttonSettingsPanel(); }
    // The worker's first steps: the tab is running from here on.
    void run(ComposerTab& tab) {
        tab.campaignStarted(2);
        tab.showProgress(1, 2);
    }
};

TEST_F(CampaignStateTest, EnviarRefusesAButtonWithoutLabelAndAPreviewWithoutLink) {
    struct Case {
        ButtonType type;
        const char* rotulo;
        bool preview;
        const char* link;
        Kind kind;
        const char* refusal;
    };
    // A label of spaces counts as empty. A missing label is an Error, while a preview with a blank
    // link is only Information.
    const Case cases[] = {
        {ButtonType::Url, "  ", false, "http://loja.test", Kind::Error,
         "É necessário digitar um rótulo quando você seleciona para enviar um botão."},
        {ButtonType::Ligacao, "", false, "5511987654321", Kind::Error,
         "É necessário digitar um rótulo quando você seleciona para enviar um botão."},
        {ButtonType::SemBotao, "", true, " ", Kind::Information,
         "Você não pode enviar uma miniatura sem um link. Insira um link ou desmarque a opção "
         "de enviar Preview"},
    };
    for (const Case& c : cases) {
        // Clearing first leaves only this click's dialog to compare.
        platform.dialogs.clear();
        buttons().typeButton(c.type)->click();
        buttons().rotulo()->setText(QString::fromUtf8(c.rotulo));
        buttons().link()->setText(QString::fromUtf8(c.link));
        buttons().preview()->setChecked(c.preview);
        contacts->enviar()->click();
        EXPECT_EQ(shown(c.kind), QStringList{QString::fromUtf8(c.refusal)}) << c.refusal;
    }
    EXPECT_TRUE(starter.calls.isEmpty());

    // The last case left the preview ticked, so both the label and the link must be fixed before
    // either tab will start.
    buttons().rotulo()->setText(QStringLiteral("Comprar"));
    buttons().link()->setText(QStringLiteral("http://loja.test"));
    contacts->enviar()->click();
    groups->enviar()->click();
    EXPECT_EQ(starter.calls, (QStringList{"contatos", "grupos"}));
    // The starter keeps the tab started last, here the groups tab.
    EXPECT_EQ(starter.started, static_cast<CampaignTab*>(groups.get()));
}

TEST_F(CampaignStateTest, AStartThatFailsInTheDatabaseEndsAtTheActionBoundary) {
    // The failed start is reported once as an action failure, and Enviar becomes usable again.
    starter.failStart = true;
    contacts->enviar()->click();
    EXPECT_EQ(failures, QStringList{"iniciar o envio: banco bloqueado"});
    EXPECT_TRUE(contacts->enviar()->isEnabled());
}

// The worker shows its first row only after reading and merging the whole list: a second
// click meanwhile would start a second worker on the same list.
TEST_F(CampaignStateTest, AStartedCampaignCannotBeStartedAgainBeforeItsFirstRow) {
    contacts->enviar()->click();
    // The second click comes before the first row is shown and must not reach the starter.
    contacts->enviar()->click();
    EXPECT_EQ(starter.calls, QStringList{"contatos"});

    // A start the worker refused gives the button back.
    contacts->campaignEnded(CampaignEnd::Refused);
    EXPECT_TRUE(contacts->enviar()->isEnabled());
}

TEST_F(CampaignStateTest, PararStopsOnlyARunningCampaignAndOnlyWhenConfirmed) {
    // Parar is enabled by hand so that the click reaches the "not processing" check.
    contacts->parar()->setEnabled(true);
    contacts->parar()->click();
    EXPECT_EQ(shown(Kind::Error),
              QStringList{"Seu sistema não está processando envios no momento"});
    EXPECT_TRUE(shown(Kind::Confirm).isEmpty());

    run(*contacts);
    // A refused confirmation changes nothing: there is no stop call and Parar stays enabled.
    platform.dialogs.answerNextConfirm(false);
    contacts->parar()->click();
    EXPECT_TRUE(starter.calls.isEmpty());
    EXPECT_TRUE(contacts->parar()->isEnabled());

    platform.dialogs.answerNextConfirm(true);
    contacts->parar()->click();
    EXPECT_EQ(starter.calls, QStringList{"parar"});
    EXPECT_FALSE(contacts->parar()->isEnabled());
    EXPECT_FALSE(contacts->progress()->isHidden()) << "the stop shows at once";
    EXPECT_EQ(contacts->progress()->text(), "Parando após o envio atual…");
    // Both confirmations were shown, the refused one and the accepted one.
    EXPECT_EQ(shown(Kind::Confirm), QStringList(2, "Tem certeza que deseja parar o envio?"));
    EXPECT_FALSE(contacts->pausar()->isEnabled());
}

TEST_F(CampaignStateTest, TheCampaignReadsTheTabAndTheSharedTagsOnceWhenItStarts) {
    addTag(QStringLiteral("#nome#"));
    platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("x.pdf")));
    QFile{home.filePath(QStringLiteral("x.pdf"))}.open(QIODevice::WriteOnly);
    contacts->attachment()->chooseFile();
    contacts->attachment()->inserir()->click();
    buttons().typeButton(ButtonType::Url)->click();
    buttons().rotulo()->setText(QStringLiteral("Ver"));
    buttons().link()->setText(QStringLiteral("http://loja.test"));
    // The session flags come through in the input as iPhone and offline, as checked below.
    session = {true, true};

    const CampaignInput input = contacts->campaignInput();
    ASSERT_EQ(input.grid.size(), 3);
    EXPECT_EQ(input.grid[1].mid(0, 2), (QStringList{"5511987654321", "Ana"}));
    // Rows come widened to 12 columns.
    EXPECT_EQ(input.grid[2].size(), 12);
    EXPECT_EQ(input.message, "Olá #nome#");
    ASSERT_EQ(input.tags.size(), 1);
    // A file added with Inserir becomes an extra file and does not turn on sendAttachment.
    EXPECT_EQ(input.extraFiles, QStringList{home.filePath(QStringLiteral("x.pdf"))});
    EXPECT_FALSE(input.sendAttachment);
    EXPECT_EQ(input.buttons.type, ButtonType::Url);
    EXPECT_EQ(input.buttons.rotulo, "Ver");
    EXPECT_TRUE(input.iPhone);
    EXPECT_TRUE(input.offline);

    // The groups tab shares the tag list but has its own files and buttons.
    const CampaignInput group = groups->campaignInput();
    EXPECT_EQ(group.tags.size(), 1);
    EXPECT_TRUE(group.extraFiles.isEmpty());
    EXPECT_EQ(group.buttons.type, ButtonType::SemBotao);
}

TEST_F(CampaignStateTest, RunningShowsProgressStatusAndWorkingColumns) {
    // Prefixo55 stays usable while the campaign runs, as checked below.
    contacts->prefixo55()->click();
    run(*contacts);
    contacts->writeWorkingColumns(1, QStringLiteral("Olá Ana"), {QStringLiteral("Ana")});
    contacts->setStatus(1, 2, QStringLiteral("Enviado"));

    RecipientGrid& grid = *contacts->grid();
    // Setting a status also writes the "Status" header at the top of that column.
    EXPECT_EQ(grid.text(0, 2), "Status");
    EXPECT_EQ(grid.text(1, 2), "Enviado");
    EXPECT_EQ(grid.text(1, 7), "Olá Ana");
    EXPECT_EQ(grid.text(1, 8), "Ana");
    EXPECT_EQ(contacts->enviar()->text(), "Aguarde...");
    EXPECT_FALSE(contacts->enviar()->isEnabled());
    EXPECT_FALSE(contacts->memo()->isEnabled());
    EXPECT_TRUE(contacts->parar()->isEnabled());
    EXPECT_TRUE(contacts->prefixo55()->isEnabled());
    EXPECT_FALSE(contacts->progress()->isHidden());
    EXPECT_EQ(contacts->progress()->text(), "Enviando mensagem 1 de 2");

    // A status column beyond the grid's width grows the grid.
    contacts->setStatus(2, 14, QStringLiteral("Núm Inválido"));
    EXPECT_EQ(grid.text(2, 14), "Núm Inválido");
}

// A completed campaign empties the tab; a stopped one (by "Parar" or by "No" to the error
// question) keeps its message, tags, files, buttons and list, so it can be resumed or
// corrected and started again.
TEST_F(CampaignStateTest, CompletionEmptiesTheTabWhileAStopKeepsItsWork) {
    for (const CampaignEnd end :
         {CampaignEnd::Completed, CampaignEnd::Stopped, CampaignEnd::Aborted}) {
        const int e = static_cast<int>(end);
        // Stopped and Aborted keep the tab's work; only Completed empties it.
        const bool kept = end != CampaignEnd::Completed;
        import(*contacts, {{"Telefone"}, { "5511987654321" }});
        contacts->memo()->setPlainText(QStringLiteral("Olá"));
        contacts->tagList()->clear();
        contacts->attachment()->clearExtraFiles();
        addTag(QStringLiteral("#nome#"));
        platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("x.pdf")));
        contacts->attachment()->chooseFile();
        contacts->attachment()->inserir()->click();
        buttons().typeButton(ButtonType::Url)->click();
        buttons().rotulo()->setText(QStringLiteral("Ver"));
        buttons().link()->setText(QStringLiteral("http://loja.test"));
        run(*contacts);
        contacts->setStatus(1, 2, QStringLiteral("Enviado"));

        contacts->campaignEnded(end);
        EXPECT_EQ(contacts->grid()->rowCount(), kept ? 2 : 1) << e;
        EXPECT_EQ(contacts->grid()->text(1, 2), kept ? "Enviado" : "") << e;
        EXPECT_EQ(contacts->memo()->toPlainText(), kept ? "Olá" : "") << e;
        EXPECT_EQ(contacts->tags().size(), kept ? 1 : 0) << e;
        EXPECT_EQ(contacts->attachment()->extraFiles().size(), kept ? 1 : 0) << e;
        // The buttons are kept whatever the ending.
        EXPECT_EQ(buttons().rotulo()->text(), "Ver") << e;
        EXPECT_TRUE(contacts->memo()->isEnabled()) << e;
        EXPECT_TRUE(contacts->progress()->isHidden()) << e;
        EXPECT_EQ(contacts->enviar()->text(), "Enviar") << e;
        EXPECT_TRUE(contacts->enviar()->isEnabled()) << e;
        EXPECT_FALSE(contacts->parar()->isEnabled()) << e;
        EXPECT_TRUE(contacts->validarNumeros()->isEnabled()) << e;
    }
}

// A list kept after a stop still shows the statuses of its run; a new start clears them, so
// its own status column is the same one.
TEST_F(CampaignStateTest, ANewStartAfterAStopClearsTheOldStatuses) {
    run(*contacts);
    contacts->setStatus(1, 2, QStringLiteral("Enviado"));
    contacts->campaignEnded(CampaignEnd::Stopped);
    contacts->enviar()->click();
    EXPECT_EQ(starter.calls, QStringList{"contatos"});
    // The old status column is cleared, header included, before the new run writes to it.
    EXPECT_TRUE(contacts->grid()->text(0, 2).isEmpty());
    EXPECT_TRUE(contacts->grid()->text(1, 2).isEmpty());
    EXPECT_EQ(contacts->campaignInput().grid[1].mid(0, 2), (QStringList{"5511987654321", "Ana"}));
}

// A long list reaches the campaign in parts: the first rows with the rest of the campaign,
// the others as the worker asks. Whatever rewrites the list meanwhile, the campaign gets every
// row as it was when it began, once, in order.
TEST_F(CampaignStateTest, ALongListReachesTheCampaignAsItWasWhenItBegan) {
    // The list is long enough that campaignInput hands over only the first rows and counts the
    // rest in rowsToRead.
    constexpr int rows = 10000;
    SpreadsheetGrid sheet{rows + 1, 2};
    sheet.setCell(0, 0, QStringLiteral("Telefone"));
    for (int row = 1; row <= rows; ++row)
        sheet.setCell(row, 0, QString::number(11900000000LL + row));
    for (const bool rewritten : {false, true}) {
        contacts->grid()->load(sheet);
        CampaignInput input = contacts->campaignInput();
        ASSERT_GT(input.rowsToRead, 0) << "a list this long is handed over in parts";
        ASSERT_EQ(input.grid.size() + input.rowsToRead, rows + 1);
        // The rest is read in two calls around its midpoint, for example g + rowsToRead/2 when g
        // rows came first.
        const int half = static_cast<int>(input.grid.size()) + input.rowsToRead / 2;
        input.grid += contacts->gridRows(static_cast<int>(input.grid.size()),
                                         half - static_cast<int>(input.grid.size()));
        if (rewritten)
            contacts->prefixo55()->click();
        input.grid += contacts->gridRows(half, rows + 1 - half);
        ASSERT_EQ(input.grid.size(), rows + 1) << rewritten;
        for (int row = 1; row <= rows; ++row)
            ASSERT_EQ(input.grid[row].value(0), QString::number(11900000000LL + row))
                << "row " << row << (rewritten ? ", rewritten meanwhile" : "");
        // The grid itself does take the rewrite, which shows the campaign reads a snapshot.
        EXPECT_EQ(contacts->grid()->text(rows, 0).startsWith(QStringLiteral("55")), rewritten)
            << "the tools still work on the list itself";
    }
}

// Ending a group campaign clears the shared tags and empties the groups grid to its header. The
// contacts tab keeps its list, message and buttons.
TEST_F(CampaignStateTest, AGroupCampaignEndEmptiesTheSharedTagsButNotTheContactsTab) {
    addTag(QStringLiteral("#nome#"));
    buttons().typeButton(ButtonType::Url)->click();
    buttons().rotulo()->setText(QStringLiteral("Ver"));
    import(*groups, {{"Grupo"}, { "ABCDEF123" }});
    run(*groups);
    groups->campaignEnded(CampaignEnd::Completed);

    EXPECT_TRUE(contacts->tags().isEmpty());
    EXPECT_EQ(groups->grid()->rowCount(), 1);
    EXPECT_EQ(contacts->grid()->rowCount(), 3);
    EXPECT_EQ(contacts->memo()->toPlainText(), "Olá #nome#");
    EXPECT_EQ(buttons().rotulo()->text(), "Ver");
}

// A refused start leaves the list, message, tags and tools as they were.
TEST_F(CampaignStateTest, ARefusedCampaignChangesNothing) {
    addTag(QStringLiteral("#nome#"));
    contacts->campaignEnded(CampaignEnd::Refused);
    EXPECT_EQ(contacts->grid()->rowCount(), 3);
    EXPECT_EQ(contacts->memo()->toPlainText(), "Olá #nome#");
    EXPECT_EQ(contacts->tags().size(), 1);
    EXPECT_TRUE(contacts->validarNumeros()->isEnabled());
}

TEST(CampaignNoticeWindow, ShowsTheReasonOverTheAutoCloseLineUntilTheCampaignClosesIt) {
    CampaignNoticeWindow notice;
    // The calls go through the CampaignNotice interface, as the campaign would make them.
    CampaignNotice& seen = notice;
    seen.showNotice(QStringLiteral("Não foi possível enviar a mensagem  3. Motivo: Lista Banido"));
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(notice.isModal());
    EXPECT_EQ(notice.windowTitle(), "Atenção!");
    EXPECT_EQ(notice.textLabel()->text(),
              "Não foi possível enviar a mensagem  3. Motivo: Lista Banido");
    // The reason is in bold, and a separate label holds the auto-close line.
    EXPECT_TRUE(notice.textLabel()->styleSheet().contains("bold"));
    QStringList lines;
    for (const QLabel* label : notice.findChildren<QLabel*>())
        lines << label->text();
    EXPECT_TRUE(lines.contains("Esta mensagem fechará automaticamente e o processo continuará"));
    seen.closeNotice();
    EXPECT_FALSE(notice.isVisible());
}

} // namespace
} // namespace tulipax::testing
