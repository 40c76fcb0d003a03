#include "ComposerFixture.h"

#include "campaigns/widgets/CampaignNoticeWindow.h"

#include <QRadioButton>

namespace tulipax::testing {
namespace {

class CampaignStateTest : public ComposerFixture {
protected:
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
        platform.dialogs.clear();
        buttons().typeButton(c.type)->click();
        buttons().rotulo()->setText(QString::fromUtf8(c.rotulo));
        buttons().link()->setText(QString::fromUtf8(c.link));
        buttons().preview()->setChecked(c.preview);
        contacts->enviar()->click();
        EXPECT_EQ(shown(c.kind), QStringList{QString::fromUtf8(c.refusal)}) << c.refusal;
    }
    EXPECT_TRUE(starter.calls.isEmpty());

    buttons().rotulo()->setText(QStringLiteral("Comprar"));
    buttons().link()->setText(QStringLiteral("http://loja.test"));
    contacts->enviar()->click();
    groups->enviar()->click();
    EXPECT_EQ(starter.calls, (QStringList{"contatos", "grupos"}));
    EXPECT_EQ(starter.started, static_cast<CampaignTab*>(groups.get()));
}

TEST_F(CampaignStateTest, AStartThatFailsInTheDatabaseEndsAtTheActionBoundary) {
    starter.failStart = true;
    contacts->enviar()->click();
    EXPECT_EQ(failures, QStringList{"iniciar o envio: banco bloqueado"});
    EXPECT_TRUE(contacts->enviar()->isEnabled());
}

// The worker shows its first row only after reading and merging the whole list: a second
// click meanwhile would start a second worker on the same list.
TEST_F(CampaignStateTest, AStartedCampaignCannotBeStartedAgainBeforeItsFirstRow) {
    contacts->enviar()->click();
    contacts->enviar()->click();
    EXPECT_EQ(starter.calls, QStringList{"contatos"});

    // A start the worker refused gives the button back.
    contacts->campaignEnded(CampaignEnd::Refused);
    EXPECT_TRUE(contacts->enviar()->isEnabled());
}

TEST_F(CampaignStateTest, PararStopsOnlyARunningCampaignAndOnlyWhenConfirmed) {
    contacts->parar()->setEnabled(true);
    contacts->parar()->click();
    EXPECT_EQ(shown(Kind::Error),
              QStringList{"Seu sistema não está processando envios no momento"});
    EXPECT_TRUE(shown(Kind::Confirm).isEmpty());

    run(*contacts);
    platform.dialogs.answerNextConfirm(false);
    contacts->parar()->click();
    EXPECT_TRUE(starter.calls.isEmpty());
    EXPECT_TRUE(contacts->parar()->isEnabled());

    platform.dialogs.answerNextConfirm(true);
    contacts->parar()->click();
    EXPECT_EQ(starter.calls, QStringList{"parar"});
    EXPECT_FALSE(contacts->parar()->isEnabled());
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
    session = {true, true};

    const CampaignInput input = contacts->campaignInput();
    ASSERT_EQ(input.grid.size(), 3);
    EXPECT_EQ(input.grid[1].mid(0, 2), (QStringList{"5511987654321", "Ana"}));
    EXPECT_EQ(input.grid[2].size(), 12);
    EXPECT_EQ(input.message, "Olá #nome#");
    ASSERT_EQ(input.tags.size(), 1);
    EXPECT_EQ(input.extraFiles, QStringList{home.filePath(QStringLiteral("x.pdf"))});
    EXPECT_FALSE(input.sendAttachment);
    EXPECT_EQ(input.buttons.type, ButtonType::Url);
    EXPECT_EQ(input.buttons.rotulo, "Ver");
    EXPECT_TRUE(input.iPhone);
    EXPECT_TRUE(input.offline);

    const CampaignInput group = groups->campaignInput();
    EXPECT_EQ(group.tags.size(), 1);
    EXPECT_TRUE(group.extraFiles.isEmpty());
    EXPECT_EQ(group.buttons.type, ButtonType::SemBotao);
}

TEST_F(CampaignStateTest, RunningShowsProgressStatusAndWorkingColumns) {
    contacts->prefixo55()->click();
    run(*contacts);
    contacts->writeWorkingColumns(1, QStringLiteral("Olá Ana"), {QStringLiteral("Ana")});
    contacts->setStatus(1, 2, QStringLiteral("Enviado"));

    RecipientGrid& grid = *contacts->grid();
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

TEST_F(CampaignStateTest, CompletionAndAbortBothEmptyTheTabButOnlyAnAbortResetsTheTools) {
    struct Case {
        CampaignEnd end;
        bool toolsEnabled;
    };
    for (const Case& c : {Case{CampaignEnd::Completed, true}, Case{CampaignEnd::Stopped, false},
                          Case{CampaignEnd::Aborted, false}}) {
        const int end = static_cast<int>(c.end);
        import(*contacts, {{"Telefone"}, { "5511987654321" }});
        contacts->memo()->setPlainText(QStringLiteral("Olá"));
        addTag(QStringLiteral("#nome#"));
        platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("x.pdf")));
        contacts->attachment()->chooseFile();
        contacts->attachment()->inserir()->click();
        platform.dialogs.answerNextFileName(home.filePath(QStringLiteral("y.pdf")));
        contacts->attachment()->chooseFile();
        buttons().typeButton(ButtonType::Url)->click();
        buttons().rotulo()->setText(QStringLiteral("Ver"));
        buttons().link()->setText(QStringLiteral("http://loja.test"));
        buttons().preview()->setChecked(true);
        run(*contacts);

        contacts->campaignEnded(c.end);
        EXPECT_EQ(contacts->grid()->rowCount(), 1) << end;
        EXPECT_TRUE(contacts->grid()->text(0, 0).isEmpty()) << end;
        EXPECT_TRUE(contacts->memo()->toPlainText().isEmpty()) << end;
        EXPECT_TRUE(contacts->memo()->isEnabled()) << end;
        EXPECT_TRUE(contacts->tags().isEmpty()) << end;
        EXPECT_TRUE(contacts->attachment()->extraFiles().isEmpty()) << end;
        EXPECT_FALSE(contacts->attachment()->sendBox()->isChecked()) << end;
        EXPECT_TRUE(contacts->attachment()->fileNameField()->isHidden()) << end;
        EXPECT_TRUE(contacts->progress()->isHidden()) << end;
        EXPECT_EQ(contacts->enviar()->text(), "Enviar") << end;
        EXPECT_TRUE(contacts->enviar()->isEnabled()) << end;
        EXPECT_FALSE(contacts->parar()->isEnabled()) << end;
        EXPECT_EQ(contacts->validarNumeros()->isEnabled(), c.toolsEnabled) << end;
        EXPECT_EQ(buttons().settings().type == ButtonType::Url, c.toolsEnabled) << end;
        EXPECT_EQ(buttons().rotulo()->text().isEmpty(), !c.toolsEnabled) << end;
        EXPECT_EQ(buttons().preview()->isChecked(), c.toolsEnabled) << end;
        EXPECT_EQ(buttons().rotulo()->isHidden(), !c.toolsEnabled) << end;
    }
}

TEST_F(CampaignStateTest, AGroupCampaignEndEmptiesTheSharedTagsButNotTheContactsTab) {
    addTag(QStringLiteral("#nome#"));
    buttons().typeButton(ButtonType::Url)->click();
    buttons().rotulo()->setText(QStringLiteral("Ver"));
    import(*groups, {{"Grupo"}, { "ABCDEF123" }});
    run(*groups);
    groups->campaignEnded(CampaignEnd::Stopped);

    EXPECT_TRUE(contacts->tags().isEmpty());
    EXPECT_FALSE(contacts->validarNumeros()->isEnabled());
    EXPECT_EQ(groups->grid()->rowCount(), 1);
    EXPECT_EQ(contacts->grid()->rowCount(), 3);
    EXPECT_EQ(contacts->memo()->toPlainText(), "Olá #nome#");
    EXPECT_EQ(buttons().rotulo()->text(), "Ver");
}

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
    CampaignNotice& seen = notice;
    seen.showNotice(QStringLiteral("Não foi possível enviar a mensagem  3. Motivo: Lista Banido"));
    EXPECT_TRUE(notice.isVisible());
    EXPECT_FALSE(notice.isModal());
    EXPECT_EQ(notice.windowTitle(), "Atenção!");
    EXPECT_EQ(notice.textLabel()->text(),
              "Não foi possível enviar a mensagem  3. Motivo: Lista Banido");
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
