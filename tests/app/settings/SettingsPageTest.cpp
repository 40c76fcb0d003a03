/*
 * Tests durationMsecs and the settings page, driving the real page through AppFixture's window and
 * database. Most tests seed rows with sql() before openPage so that the page loads them. They then
 * change a control and check the effect the same way: rows read back with the helpers, the boxes
 * recorded by platform.dialogs, and processEnds. openPage clears the dialogs recorded while
 * opening, so each check sees only the boxes the page itself shows. Several tests rename a table
 * or add a trigger to make writes fail on purpose.
 */
#include "../AppFixture.h"

#include "app/DurationText.h"
#include "app/settings/SettingsPage.h"
#include "chatbot/widgets/ChatbotPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace tulipax::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// Reads "hh:mm:ss" only: surrounding spaces are ignored, hours may pass 23, and minutes and
// seconds must be below 60. For example, 01:02:03 gives (3600 + 120 + 3) × 1000 = 3723000, and
// 25:00:00 gives 90000000.
TEST(DurationMsecs, ReadsOnlyWholeTimes) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"00:10:00", 600000},       {"01:02:03", 3723000},      {"25:00:00", 90000000},
        {" 00:00:05 ", 5000},       {"00:60:00", std::nullopt}, {"00:00:60", std::nullopt},
        {"10:00", std::nullopt},    {"", std::nullopt},         {"ab:cd:ef", std::nullopt},
        {"  :  :  ", std::nullopt},
    };
    for (const auto& [text, msecs] : cases)
        EXPECT_EQ(durationMsecs(QString::fromLatin1(text)), msecs) << text;
}

class SettingsPageTest : public AppFixture {
protected:
    SettingsPage& page() { return *window->settingsPage(); }
    // Clears the dialogs recorded while opening, so tests count only boxes raised by the page.
    SettingsPage& openPage() {
        open();
        platform.dialogs.clear();
        click(QStringLiteral("Configurações"));
        EXPECT_EQ(window->currentPage(), window->settingsPage());
        return page();
    }
    // Reads the Ligado flag of one row of tab_habilitasaida.
    bool exitSwitch(int codigo) {
        return flag(
            QStringLiteral("select Ligado from tab_habilitasaida where Codigo = %1").arg(codigo));
    }
    bool chatbotOn() { return flag(QStringLiteral("select Ligado from tab_chatbotAtivo")); }
    // Gives the message when exactly one row matches; otherwise gives "<n rows>", so duplicates or
    // a missing row show in the failure text.
    QString reply(const char* id) {
        const ResultSet rows =
            db->select(QStringLiteral("select Mensagem from tab_chatbot where Identificacao = ") +
                       jetLiteral(QString::fromLatin1(id)));
        return rows.count() == 1 ? rows.text(0, QStringLiteral("Mensagem"))
                                 : QStringLiteral("<%1 rows>").arg(rows.count());
    }
    // A cell with no item reads as an empty string, which is what the entry row shows.
    QStringList column(QTableWidget* grid, int column) {
        QStringList values;
        for (int row = 0; row < grid->rowCount(); ++row)
            values << (grid->item(row, column) ? grid->item(row, column)->text() : QString{});
        return values;
    }
    QStringList rows(const QString& query, const char* field) {
        const ResultSet found = db->select(query);
        QStringList values;
        for (int row = 0; row < found.count(); ++row)
            values << found.text(row, QString::fromLatin1(field));
        return values;
    }
    // The current cell is set first so that the Delete key acts on that row.
    void pressDelete(QTableWidget* grid, int row) {
        grid->setCurrentCell(row, 0);
        QTest::keyClick(grid, Qt::Key_Delete);
    }
};

// Rows seeded here must show when the page first opens: the refusal switch and its text, the
// replies, the do-not-send numbers, the button row, the phone kind, and the visible tabs.
TEST_F(SettingsPageTest, LoadsStoredSettingsOnItsFirstTab) {
    sql(QStringLiteral("update tab_habilitarecursos set habilita = true, mensagem = 'Não atendo "
                       "ligações' where recurso = 'RecusaLigacao'"));
    sql(QStringLiteral("delete from tab_chatbot where Identificacao in ('SAIR', 'FINALIZAAT')"));
    sql(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values ('SAIR', 'Até "
                       "logo')"));
    sql(QStringLiteral("delete from tab_numeronaoenvio"));
    sql(QStringLiteral("insert into tab_numeronaoenvio (Numero) values ('5511911110001@c.us')"));
    sql(QStringLiteral("insert into tab_numeronaoenvio (Numero) values ('5511911110002@c.us')"));
    sql(QStringLiteral("insert into tab_auxbotoes values ('FINALIZAAT', '{id: \"OkFIN\"}')"));
    sql(QStringLiteral("insert into tab_auxbotoes values ('0', '{id: \"menu\"}')"));
    sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'Telefone'"));
    sql(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values ('Telefone', "
                       "'Android')"));
    SettingsPage& settings = openPage();
    EXPECT_EQ(settings.currentTab(), 0);
    EXPECT_TRUE(settings.refusal(0).box->isChecked());
    EXPECT_EQ(settings.refusal(0).memo->toPlainText(), QStringLiteral("Não atendo ligações"));
    EXPECT_EQ(settings.exitReplyMemo()->toPlainText(), QStringLiteral("Até logo"));
    // The FINALIZAAT row was deleted above.
    EXPECT_EQ(settings.closingMemo()->toPlainText(), QString{}) << "a missing row reads empty";
    // The first row is where a new number is typed; the stored ones follow, newest first.
    EXPECT_EQ(column(settings.blockedGrid(), 1),
              (QStringList{
                  {}, QStringLiteral("5511911110002@c.us"), QStringLiteral("5511911110001@c.us")}));
    // Of the two seeded button rows, only FINALIZAAT shows; the '0' row does not.
    EXPECT_EQ(column(settings.buttonsGrid(), 1), QStringList{QStringLiteral("{id: \"OkFIN\"}")});
    EXPECT_EQ(settings.phoneKind()->currentText(), QStringLiteral("Android"));
    // Tabs that are present but hidden are left out of the list.
    const auto* tabs = settings.findChild<QTabWidget*>();
    QStringList visible;
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->isTabVisible(index))
            visible << tabs->tabText(index);
    EXPECT_EQ(visible,
              (QStringList{QStringLiteral("Lista de Saída"), QStringLiteral("Rejeitar ligação"),
                           QStringLiteral("Rejeitar áudio"), QStringLiteral("Chatbot"),
                           QStringLiteral("Aviso estabilidade")}));
}

// Ticking the button switch also ticks the list switch, sets both Codigo rows and switches the
// chatbot on; unticking the list switch undoes all of this.
TEST_F(SettingsPageTest, ExitListSwitchesFollowEachOtherAndTheChatbot) {
    sql(QStringLiteral("update tab_habilitasaida set Ligado = false"));
    sql(QStringLiteral("update tab_chatbotAtivo set Ligado = false"));
    SettingsPage& settings = openPage();
    EXPECT_FALSE(settings.exitListBox()->isChecked());
    EXPECT_FALSE(settings.exitReplyMemo()->isEnabled());

    settings.exitButtonBox()->setChecked(true);
    EXPECT_TRUE(settings.exitListBox()->isChecked());
    EXPECT_TRUE(exitSwitch(1));
    EXPECT_TRUE(exitSwitch(2));
    EXPECT_TRUE(settings.exitReplyMemo()->isEnabled());
    EXPECT_TRUE(window->chatbotPage()->chatbotSwitch()->isChecked());
    EXPECT_TRUE(chatbotOn());

    settings.exitListBox()->setChecked(false);
    EXPECT_FALSE(settings.exitButtonBox()->isChecked());
    EXPECT_FALSE(exitSwitch(1));
    EXPECT_FALSE(exitSwitch(2));
    // The additional memo is disabled together with the list.
    EXPECT_FALSE(settings.additionalMemo()->isEnabled());
    EXPECT_FALSE(window->chatbotPage()->chatbotSwitch()->isChecked());
    EXPECT_FALSE(chatbotOn());
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
}

// Codigo 1 alone being on is enough to tick the list switch and turn the chatbot on.
TEST_F(SettingsPageTest, OpeningWithTheExitListOnSwitchesTheChatbotOn) {
    sql(QStringLiteral("update tab_habilitasaida set Ligado = true where Codigo = 1"));
    sql(QStringLiteral("update tab_habilitasaida set Ligado = false where Codigo = 2"));
    SettingsPage& settings = openPage();
    EXPECT_TRUE(settings.exitListBox()->isChecked());
    EXPECT_TRUE(settings.exitReplyMemo()->isEnabled());
    EXPECT_TRUE(window->chatbotPage()->chatbotSwitch()->isChecked());
    EXPECT_TRUE(chatbotOn());
}

// One box per save, summing up what it stored.
TEST_F(SettingsPageTest, RepliesAreInsertedOnceThenChanged) {
    // With the rows deleted, the first save has to insert and the second has to update.
    sql(QStringLiteral("delete from tab_chatbot where Identificacao in ('SAIR', 'IDENTIFICAMSG', "
                       "'INATIVACHATBOT', 'INATIVACHATBOTAT', 'FINALIZAAT')"));
    SettingsPage& settings = openPage();
    struct Case {
        QPushButton* save;
        QList<std::pair<const char*, QPlainTextEdit*>> memos;
        QStringList inserted, changed;
    };
    // In the chatbot case the two inactivity memos share one summary line, so three memos give two
    // lines.
    const Case cases[] = {
        {settings.saveExitRepliesButton(),
         {{"SAIR", settings.exitReplyMemo()}, {"IDENTIFICAMSG", settings.additionalMemo()}},
         {QStringLiteral("Mensagem de retorno inserida com sucesso!\n"
                         "Mensagem adicional inserida com sucesso!")},
         {QStringLiteral("Mensagem de retorno alterada com sucesso!\n"
                         "Mensagem adicional alterada com sucesso!")}},
        {settings.saveChatbotRepliesButton(),
         {{"INATIVACHATBOT", settings.inactivityMemo()},
          {"INATIVACHATBOTAT", settings.pendingInactivityMemo()},
          {"FINALIZAAT", settings.closingMemo()}},
         {QStringLiteral("Mensagem de inatividade do Chatbot inserida com sucesso!\n"
                         "Mensagem de fechamento de atendimento inserida com sucesso!")},
         {QStringLiteral("Mensagem de inatividade do Chatbot alterada com sucesso!\n"
                         "Mensagem de fechamento de atendimento alterada com sucesso!")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memos.front().first);
        for (const auto& [id, memo] : c.memos)
            memo->setPlainText(QStringLiteral("primeira '%1'").arg(QLatin1String(id)));
        platform.dialogs.clear();
        c.save->click();
        EXPECT_EQ(platform.dialogs.texts(Kind::Information), c.inserted);
        for (const auto& [id, memo] : c.memos) {
            memo->setPlainText(QStringLiteral("segunda\n'%1'").arg(QLatin1String(id)));
        }
        platform.dialogs.clear();
        c.save->click();
        EXPECT_EQ(platform.dialogs.texts(Kind::Information), c.changed);
        for (const auto& [id, memo] : c.memos) {
            // After both saves, each row holds the second text exactly, quote and newline
            // included.
            EXPECT_EQ(reply(id), QStringLiteral("segunda\n'%1'").arg(QLatin1String(id)));
        }
    }
    // The inserted SAIR row gets false flags and an empty file path.
    const ResultSet added = db->select(QStringLiteral(
        "select * from tab_chatbot where Identificacao = 'SAIR' and EnviaArquivo = false and "
        "SolicitaAtendimento = false and CaminhoArquivo = ''"));
    EXPECT_EQ(added.count(), 1);
    // Saving an emptied memo stores empty text and does not delete the row.
    settings.exitReplyMemo()->clear();
    settings.saveExitRepliesButton()->click();
    EXPECT_EQ(db->select(QStringLiteral("select * from tab_chatbot where Identificacao = 'SAIR' "
                                        "and Mensagem = ''"))
                  .count(),
              1)
        << "an emptied memo is stored as empty text";
}

// A save that fails part way says which texts it kept, never that nothing was changed.
TEST_F(SettingsPageTest, ASaveThatFailsPartWaySaysWhatItKept) {
    // The page is opened first, so it loads the row that is then deleted and the trigger added
    // below.
    SettingsPage& settings = openPage();
    sql(QStringLiteral("delete from tab_chatbot where Identificacao = 'IDENTIFICAMSG'"));
    // The additional message can be read but no longer added.
    sql(QStringLiteral("create trigger recusa before insert on tab_chatbot when "
                       "new.Identificacao = 'IDENTIFICAMSG' begin select raise(abort, "
                       "'gravação recusada'); end"));
    settings.exitReplyMemo()->setPlainText(QStringLiteral("Até logo"));
    settings.saveExitRepliesButton()->click();
    // SAIR is saved before the additional message fails.
    EXPECT_EQ(reply("SAIR"), QStringLiteral("Até logo"));
    EXPECT_TRUE(platform.dialogs.texts(Kind::Information).isEmpty());
    const QStringList errors = platform.dialogs.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível gravar as mensagens.")));
    // The kept texts follow the first line after a blank line.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("\n\nMensagem de retorno ")))
        << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains(QStringLiteral("Nenhuma alteração foi feita")));

    // Failing on the first text, nothing was changed, and the box says so.
    platform.dialogs.clear();
    sql(QStringLiteral("drop trigger recusa"));
    // The trigger now refuses every update, so the first text fails and nothing is kept.
    sql(QStringLiteral("create trigger recusa before update on tab_chatbot begin select "
                       "raise(abort, 'gravação recusada'); end"));
    settings.saveExitRepliesButton()->click();
    ASSERT_EQ(platform.dialogs.texts(Kind::Error).size(), 1);
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error)[0].contains(
        QStringLiteral("Nenhuma alteração foi feita")));
}

// Each refusal switch writes Habilita at once, and a message of only whitespace is refused without
// touching the stored one.
TEST_F(SettingsPageTest, RefusalsWriteTheirSwitchAndRefuseABlankMessage) {
    const std::pair<int, const char*> cases[] = {{0, "RecusaLigacao"}, {1, "RecusaAudio"}};
    SettingsPage& settings = openPage();
    for (const auto& [index, recurso] : cases) {
        SCOPED_TRACE(recurso);
        const QString row =
            QStringLiteral("select * from tab_habilitarecursos where recurso = '%1'")
                .arg(QLatin1String(recurso));
        const SettingsPage::Refusal& refusal = settings.refusal(index);
        // Inverting the switch makes a change happen whatever the stored state was.
        refusal.box->setChecked(!refusal.box->isChecked());
        EXPECT_EQ(db->select(row).flag(0, QStringLiteral("Habilita")), refusal.box->isChecked());
        const QString before = db->select(row).text(0, QStringLiteral("mensagem"));
        platform.dialogs.clear();
        refusal.memo->setPlainText(QStringLiteral("  \n\t"));
        refusal.save->click();
        EXPECT_EQ(platform.dialogs.texts(Kind::Error),
                  QStringList{QStringLiteral("O campo da mensagem não pode estar vazio")});
        EXPECT_EQ(db->select(row).text(0, QStringLiteral("mensagem")), before);
        refusal.memo->setPlainText(QStringLiteral("Não recebemos isso"));
        refusal.save->click();
        EXPECT_EQ(db->select(row).text(0, QStringLiteral("mensagem")),
                  QStringLiteral("Não recebemos isso"));
        EXPECT_EQ(platform.dialogs.texts(Kind::Information),
                  QStringList{QStringLiteral("Sua mensagem foi alterada com sucesso")});
    }
}

// The switch writes ChatbotTempo as "1" or "0" and updates the header's bot mode label.
TEST_F(SettingsPageTest, TimedChatbotBoxWritesTheModeAndTheHeader) {
    SettingsPage& settings = openPage();
    settings.timedChatbotBox()->setChecked(true);
    EXPECT_EQ(config(QStringLiteral("ChatbotTempo")), QStringLiteral("1"));
    EXPECT_EQ(window->header()->botModeLabel()->text(), QStringLiteral("BOT temporizador"));
    settings.timedChatbotBox()->setChecked(false);
    EXPECT_EQ(config(QStringLiteral("ChatbotTempo")), QStringLiteral("0"));
    EXPECT_EQ(window->header()->botModeLabel()->text(), QStringLiteral("BOT padrão"));
}

// Older data files lack the row: the first read adds it with interactive buttons, and the
// choice is written at once, read back by the next page load.
TEST_F(SettingsPageTest, MenuStyleIsAddedAsInteractiveAndWrittenWhenChosen) {
    sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = 'Botoes'"));
    SettingsPage& settings = openPage();
    // The first read added the missing row with the value Interativos.
    EXPECT_EQ(config(QStringLiteral("Botoes")), QStringLiteral("Interativos"));
    QComboBox* style = settings.menuStyleBox();
    EXPECT_EQ(style->currentText(), QStringLiteral("Interativos"));
    // Only one row exists, so reading the setting again would not add another.
    EXPECT_EQ(rows(QStringLiteral("select Config from tab_configsGeral where TipoConfig = "
                                  "'Botoes'"),
                   "Config")
                  .size(),
              1);

    style->setCurrentIndex(style->findText(QStringLiteral("Texto numerado")));
    EXPECT_EQ(config(QStringLiteral("Botoes")), QStringLiteral("Texto numerado"));
    // Index 0 is Interativos; clicking the page again reloads it, which shows the choice was
    // written at once.
    style->setCurrentIndex(0);
    click(QStringLiteral("Configurações"));
    EXPECT_EQ(style->currentText(), QStringLiteral("Interativos"));
    sql(QStringLiteral("update tab_configsGeral set Config = 'Texto numerado' where TipoConfig = "
                       "'Botoes'"));
    click(QStringLiteral("Configurações"));
    EXPECT_EQ(style->currentText(), QStringLiteral("Texto numerado"));

    // A write that fails leaves the stored choice on screen.
    sql(QStringLiteral("alter table tab_configsGeral rename to escondida"));
    style->setCurrentIndex(0);
    EXPECT_EQ(style->currentText(), QStringLiteral("Texto numerado"));
    EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 1);
}

const QString kRestartQuestion = QStringLiteral(
    "Atenção! Essa é uma configuração que necessita reiniciar o sistema. Deseja continuar?");

// The restart question is asked every time; Tempo changes only for a whole time that is confirmed,
// and only then does the process end with code 0 and one information box.
TEST_F(SettingsPageTest, InactivityTimeIsSavedOnlyWhenConfirmedAndWhole) {
    struct Case {
        const char* typed;
        bool yes;
        const char* stored; // Tempo afterwards
        bool ends;
    };
    const Case cases[] = {
        {"00:10:00", true, "600000", true},
        {"00:20:00", false, "3723000", false},
        {"00:61:00", true, "3723000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Every case starts from 3723000, so an unchanged value shows that nothing was saved.
        sql(QStringLiteral("update tab_configsGeral set Config = '3723000' where TipoConfig = "
                           "'Tempo'"));
        SettingsPage& settings = openPage();
        // Cleared after opening, so only this click's ends are counted.
        processEnds.clear();
        settings.inactivityTimeEdit()->setText(QString::fromLatin1(c.typed));
        platform.dialogs.answerNextConfirm(c.yes);
        settings.updateTimeButton()->click();
        EXPECT_EQ(platform.dialogs.texts(Kind::Confirm), QStringList{kRestartQuestion});
        EXPECT_EQ(config(QStringLiteral("Tempo")), QString::fromLatin1(c.stored));
        EXPECT_EQ(processEnds, c.ends ? QList<int>{0} : QList<int>{});
        EXPECT_EQ(platform.dialogs.texts(Kind::Information).size(), c.ends ? 1 : 0);
    }
}

TEST_F(SettingsPageTest, StabilityNoticeIsSavedThenTheProgramEnds) {
    SettingsPage& settings = openPage();
    // Empty controls are stored as empty texts; the columns refuse null.
    settings.noticeTextMemo()->clear();
    settings.noticeNumberEdit()->clear();
    platform.dialogs.answerNextConfirm(true);
    settings.saveNoticeButton()->click();
    // One row with an empty Mensagem shows that the empty controls were stored as empty text and
    // not as null.
    EXPECT_EQ(
        db->select(QStringLiteral("select * from tab_envioestavel where Mensagem = ''")).count(),
        1);
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
    // Cleared so only the second save's ends and boxes are checked.
    processEnds.clear();
    platform.dialogs.clear();
    settings.noticeIntervalEdit()->setText(QStringLiteral("01:02:03"));
    settings.noticeTextMemo()->setPlainText(QStringLiteral("Ainda aqui"));
    settings.noticeNumberEdit()->setText(QStringLiteral(" 5511955554444 "));
    settings.noticeActiveBox()->setChecked(true);
    platform.dialogs.answerNextConfirm(true);
    settings.saveNoticeButton()->click();
    const ResultSet row = db->select(QStringLiteral("select * from tab_envioestavel"));
    // "01:02:03" is stored as 3723000 ms.
    EXPECT_EQ(row.integer(0, QStringLiteral("TempoEnvio")), 3723000);
    // The spaces around the typed number are dropped.
    EXPECT_EQ(row.text(0, QStringLiteral("NumEnvia")), QStringLiteral("5511955554444"));
    EXPECT_EQ(row.text(0, QStringLiteral("Mensagem")), QStringLiteral("Ainda aqui"));
    EXPECT_TRUE(row.flag(0, QStringLiteral("Ativo")));
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{QStringLiteral(
                  "Seu temporizador foi alterado. Vamos fechar o sistema para validar a "
                  "configuração. Reabra novamente após o sistema fechar automaticamente.")});
    EXPECT_EQ(processEnds, QList<int>{0});
}

// The notice needs a number to go to: "Ativo?" without one is refused, on the click and on
// saving, and nothing is stored as active.
TEST_F(SettingsPageTest, TheStabilityNoticeIsOnlySwitchedOnWithANumber) {
    SettingsPage& settings = openPage();
    const QString refusal = QStringLiteral(
        "Informe o número para receber aviso antes de ativar o aviso de estabilidade.");
    settings.noticeNumberEdit()->setText(QStringLiteral("   "));
    // A number of only spaces counts as none: the click is undone and an Information box explains
    // why.
    settings.noticeActiveBox()->click();
    EXPECT_FALSE(settings.noticeActiveBox()->isChecked());
    EXPECT_EQ(platform.dialogs.texts(Kind::Information), QStringList{refusal});

    // Ticked with a number, then the number cleared before saving.
    platform.dialogs.clear();
    settings.noticeNumberEdit()->setText(QStringLiteral("5511955554444"));
    settings.noticeActiveBox()->click();
    EXPECT_TRUE(settings.noticeActiveBox()->isChecked());
    settings.noticeNumberEdit()->clear();
    settings.saveNoticeButton()->click();
    EXPECT_FALSE(settings.noticeActiveBox()->isChecked());
    // texts() with no kind shows that the refusal is the only box of any kind.
    EXPECT_EQ(platform.dialogs.texts(), QStringList{refusal});
    EXPECT_FALSE(db->select(QStringLiteral("select * from tab_envioestavel"))
                     .flag(0, QStringLiteral("Ativo")));
    // A refused save does not end the program.
    EXPECT_TRUE(processEnds.isEmpty());
}

// The typed label is escaped inside a literal with id set to the label plus "FIN" and text set to
// the label, stored under FINALIZAAT; deleting it asks first.
TEST_F(SettingsPageTest, ClosingButtonsStoreALiteralThePageReadsBack) {
    sql(QStringLiteral("delete from tab_auxbotoes"));
    sql(QStringLiteral("insert into tab_auxbotoes values ('0', 'outro')"));
    SettingsPage& settings = openPage();
    settings.buttonLabel()->setText(QStringLiteral("Plano \"A\" \\ B"));
    settings.insertButton()->click();
    const QString stored =
        QStringLiteral(R"({id: "Plano \"A\" \\ BFIN", text:  "Plano \"A\" \\ B"})");
    EXPECT_EQ(rows(QStringLiteral("select Rotulo from tab_auxbotoes where IdentificaBotao = "
                                  "'FINALIZAAT'"),
                   "Rotulo"),
              QStringList{stored});
    // The '0' row stays hidden in the grid.
    EXPECT_EQ(column(settings.buttonsGrid(), 1), QStringList{stored});
    EXPECT_TRUE(settings.buttonLabel()->text().isEmpty());

    const QString deleteQuestion = QStringLiteral("Tem certeza que deseja deletar esse registro?");
    platform.dialogs.clear();
    platform.dialogs.answerNextConfirm(false);
    pressDelete(settings.buttonsGrid(), 0);
    EXPECT_EQ(platform.dialogs.texts(Kind::Confirm), QStringList{deleteQuestion});
    // A declined delete keeps the row.
    EXPECT_EQ(settings.buttonsGrid()->rowCount(), 1);
    platform.dialogs.answerNextConfirm(true);
    pressDelete(settings.buttonsGrid(), 0);
    EXPECT_EQ(settings.buttonsGrid()->rowCount(), 0);
    // Only the FINALIZAAT row was deleted; the '0' row remains.
    EXPECT_EQ(rows(QStringLiteral("select Rotulo from tab_auxbotoes"), "Rotulo"),
              QStringList{QStringLiteral("outro")});
}

TEST_F(SettingsPageTest, DoNotSendGridAddsAndDeletesTypedNumbers) {
    sql(QStringLiteral("delete from tab_numeronaoenvio"));
    sql(QStringLiteral("insert into tab_numeronaoenvio (Numero) values ('5511911110001@c.us')"));
    SettingsPage& settings = openPage();
    QTableWidget* grid = settings.blockedGrid();
    // Typing into the entry row adds the number with its spaces trimmed.
    grid->item(0, 1)->setText(QStringLiteral(" 5511922220002@c.us "));
    // Lets the edit's handling run before the table is read.
    QCoreApplication::processEvents();
    const QString numbers = QStringLiteral("select Numero from tab_numeronaoenvio order by Codigo");
    EXPECT_EQ(rows(numbers, "Numero"), (QStringList{QStringLiteral("5511911110001@c.us"),
                                                    QStringLiteral("5511922220002@c.us")}));
    // The grid reloads with the entry row first and the newest number after it.
    EXPECT_EQ(column(grid, 1),
              (QStringList{
                  {}, QStringLiteral("5511922220002@c.us"), QStringLiteral("5511911110001@c.us")}));

    platform.dialogs.clear();
    pressDelete(grid, 0);
    // Delete on the entry row asks nothing, because that row holds no stored number.
    EXPECT_TRUE(platform.dialogs.shown().isEmpty()) << "the entry row holds nothing to delete";
    platform.dialogs.answerNextConfirm(false);
    pressDelete(grid, 1);
    EXPECT_EQ(rows(numbers, "Numero").size(), 2);
    platform.dialogs.answerNextConfirm(true);
    // Row 1 is the newest number; deleting it leaves the entry row and one stored number.
    pressDelete(grid, 1);
    EXPECT_EQ(rows(numbers, "Numero"), QStringList{QStringLiteral("5511911110001@c.us")});
    EXPECT_EQ(grid->rowCount(), 2);
}

// A failed switch write reverts the box and shows one error, and a switch stored in another table
// still writes.
TEST_F(SettingsPageTest, AFailedSwitchGoesBackAndTheRestOfThePageWorks) {
    SettingsPage& settings = openPage();
    sql(QStringLiteral("alter table tab_habilitarecursos rename to escondida"));
    const bool before = settings.refusal(1).box->isChecked();
    settings.refusal(1).box->setChecked(!before);
    EXPECT_EQ(settings.refusal(1).box->isChecked(), before);
    EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 1);
    settings.timedChatbotBox()->setChecked(true);
    EXPECT_EQ(config(QStringLiteral("ChatbotTempo")), QStringLiteral("1"));
}

} // namespace
} // namespace tulipax::testing
