/*
 * Drives SmsPage through its buttons, key events and scripted dialogs, with a virtual clock for
 * campaign pauses and a modem stub that records each call. At the moment of each call the stub
 * asks the fixture for the visible progress text and the grid's number column. This shows what the
 * page displayed just before handing a message to the modem. Lists are written as real workbook
 * files in a temporary folder and read by the page's background task. The helpers wait on that
 * task's ended signal.
 */
#include "sms/widgets/SmsPage.h"
#include "sms/SmsSender.h"
#include "spreadsheet/SpreadsheetImportTask.h"
#include "support/WorkbookCells.h"
#include "widgets/SpreadsheetImportProgress.h"
#include "widgets/UserActionGuard.h"

#include "platform/testing/TestPlatform.h"

#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using Kind = ScriptedDialogs::Kind;

// A modem that answers at once and remembers what it was given, when, what the page's
// progress line read at that moment, and whether a campaign held it.
class RecordingSender final : public SmsSender {
public:
    // One modem call, with a snapshot of the page taken while the call was being made.
    struct Call {
        QString numero;
        QString mensagem;
        qint64 at{};
        QString progress;
        bool held{};
        QStringList numbersShown;
    };

    RecordingSender(const Clock& clock, std::function<QString()> progress,
                    std::function<QStringList()> numbersShown)
        : m_clock{clock}
        , m_progress{std::move(progress)}
        , m_numbersShown{std::move(numbersShown)} {}

    // Runs inside the campaign's call, so progress and numbersShown read the page as it stood for
    // this row, before the outcome is reported.
    void EnviarSMS(const QString& numero, const QString& mensagem, QObject*, Done done) override {
        calls.append(
            {numero, mensagem, m_clock.monotonicMsecs(), m_progress(), held, m_numbersShown()});
        // Numbers listed in failing get a fixed reason. The error box test expects exactly this
        // text after "Motivo:".
        done(failing.contains(numero)
                 ? ModemOutcome::failure(QStringLiteral("O modem recusou o comando AT+CMGS."))
                 : ModemOutcome::success());
    }
    void holdForCampaign(bool hold) override { held = hold; }

    QList<Call> calls;
    QStringList failing;
    bool held{};

private:
    const Clock& m_clock;
    std::function<QString()> m_progress;
    std::function<QStringList()> m_numbersShown;
};

class SmsPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Joins the visible status labels with a space and yields an empty string when all are hidden.
    // Assertions therefore don't depend on how the progress text is split over labels.
    QString progress() const {
        QStringList parts;
        for (QLabel* label : page.statusLabels())
            if (!label->isHidden())
                parts << label->text();
        return parts.join(u' ');
    }

    // Imports a list whose first row is the header, and waits until it was read.
    void importList(const QList<QStringList>& rows) {
        // The same file name is used each time, so a later import overwrites the earlier file.
        const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
        tulipax::testing::writeRows(path, rows, {QStringLiteral("Lista"), {}, true});
        importFile(path);
    }
    void importFile(const QString& path) {
        // The spy is made before the click so that an ended signal raised during the click is not
        // missed.
        QSignalSpy ended{&page.listReader(), &SpreadsheetImportTask::ended};
        // The answer is queued before the click because the click opens the file dialog.
        platform.dialogs.answerNextFileName(path);
        page.importarLista()->click();
        // QSignalSpy::wait spins the event loop in real time, up to 10 s; the background read does
        // not run on the virtual clock.
        ASSERT_TRUE(ended.wait(10000)) << "the list was never read";
    }
    void importThreeRows() {
        // The second number has spaces around it and the sent number is expected trimmed. "Ana "
        // reaches the message as "Ana", and the empty name gives "Oi !".
        importList({{"Telefone", "Nome"},
                    {"5511988887777", "Ana "},
                    {" 5521977776666 ", "Bruno"},
                    {"5531966665555", ""}});
    }
    void addTag(const QString& name) {
        page.tagNameEdit()->setText(name);
        page.adicionarTag()->click();
    }
    // Key by key, as typed; accented letters arrive as the text of their key events.
    void type(const QString& text) {
        // Key_unknown with the character as event text makes the memo insert it as typed input.
        // The page's key handling and counter therefore run as they would for a user.
        for (QChar c : text) {
            QKeyEvent press{QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString{c}};
            QKeyEvent release{QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString{c}};
            QApplication::sendEvent(page.messageMemo(), &press);
            QApplication::sendEvent(page.messageMemo(), &release);
        }
    }
    // Runs the campaign to its end in virtual time.
    void send() {
        page.enviar()->click();
        // Fails the test if the page is still sending when advanceUntil gives up.
        ASSERT_TRUE(platform.clock.advanceUntil([this] { return !page.sending(); }, 3600000, 1000));
    }
    // Column 0 of every row as the grid shows it.
    QStringList numbersShown() const {
        QStringList shown;
        // Grid row 0 is the first data row. The header goes to the horizontal header, while
        // page.numbers() keeps it at row 0, so grid row r matches numbers() row r + 1.
        for (int row = 0; row < page.numberGrid()->rowCount(); ++row)
            shown << numberCell(row, 0);
        return shown;
    }
    QString numberCell(int row, int column) const {
        const QTableWidgetItem* item = page.numberGrid()->item(row, column);
        // A cell with no item reads as empty, the same as a blank cell.
        return item ? item->text() : QString{};
    }

    QTemporaryDir dir;
    TestPlatform platform;
    // Built on the scripted dialogs; the page receives its runner.
    UserActionGuard guard{platform.dialogs};
    // The lambdas capture this and read page, which is declared later. They are only called from
    // EnviarSMS during a campaign, when page exists.
    RecordingSender sender{platform.clock, [this] { return progress(); },
                           [this] { return numbersShown(); }};
    SmsPage page{sender, platform.services(), guard.runner()};
};

TEST_F(SmsPageTest, CounterFollowsTheMessageAndLineBreaksAreRefused) {
    page.show();
    type(QString(150, u'a'));
    // 150 typed characters against a counter that starts at 144 gives 144 - 150 = -6.
    EXPECT_EQ(page.counterLabel()->text(), QStringLiteral("Caracteres restantes -6"));
    QTest::keyClick(page.messageMemo(), Qt::Key_Return);
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              QStringList{QStringLiteral("Não é permitido quebra de linha em mensagens SMS")});
    // Return shows a Message box and inserts nothing, so the text is still the 150 letters.
    EXPECT_EQ(page.messageMemo()->toPlainText(), QString(150, u'a'));
}

TEST_F(SmsPageTest, AccentsAreRemovedWhenTheMessageLosesTheFocus) {
    type(QStringLiteral("Promoção até amanhã"));
    EXPECT_EQ(page.messageMemo()->toPlainText(), QStringLiteral("Promoção até amanhã"));
    QFocusEvent focusOut{QEvent::FocusOut, Qt::TabFocusReason};
    QApplication::sendEvent(page.messageMemo(), &focusOut);
    // Accents stay while typing and are replaced only when the memo loses focus.
    EXPECT_EQ(page.messageMemo()->toPlainText(), QStringLiteral("Promocao ate amanha"));
}

TEST_F(SmsPageTest, TagsAreAddedAsTypedAndTheCurrentOneIsRemoved) {
    page.adicionarTag()->click();
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Você deve inserir o nome da tag antes de inseri-lá")});
    // Names are stored exactly as typed, including " #cidade" with its leading space.
    for (const char* name : {"#nome", " #cidade", "#c", "#d", "#e", "#f"})
        addTag(QString::fromUtf8(name));
    EXPECT_EQ(page.tags(), (QStringList{"#nome", " #cidade", "#c", "#d", "#e", "#f"}));
    EXPECT_TRUE(page.tagNameEdit()->text().isEmpty());
    // A seventh tag is refused with a second Error box and the list stays at six.
    addTag(QStringLiteral("#g"));
    EXPECT_EQ(page.tags().size(), 6) << "a seventh tag would have no column of its own";
    EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 2);

    // Row 1 is current, so " #cidade" is the tag removed.
    page.tagGrid()->setCurrentCell(1, 0);
    page.removerTag()->click();
    EXPECT_EQ(page.tags(), (QStringList{"#nome", "#c", "#d", "#e", "#f"}));
}

TEST_F(SmsPageTest, CampaignSendsEveryDataRowAfterItsPauseAndNeverTheHeader) {
    importThreeRows();
    ASSERT_EQ(page.numberGrid()->rowCount(), 3);
    EXPECT_EQ(page.numberGrid()->horizontalHeaderItem(0)->text(), QStringLiteral("Telefone"));
    addTag(QStringLiteral("#nome"));
    type(QStringLiteral("Oi #nome!"));
    page.enviar()->click();
    EXPECT_TRUE(page.sending());
    // While sending, every control that could change the list, the tags or the message is
    // disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             page.enviar(), page.importarLista(), page.limpar(), page.adicionarTag(),
             page.removerTag(), page.messageMemo(), page.tagNameEdit()})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    ASSERT_TRUE(platform.clock.advanceUntil([this] { return !page.sending(); }, 3600000, 1000));

    ASSERT_EQ(sender.calls.size(), 3);
    const QString expected[][2] = {
        {"5511988887777", "Oi Ana!"}, {"5521977776666", "Oi Bruno!"}, {"5531966665555", "Oi !"}};
    qint64 before = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sender.calls[i].numero, expected[i][0]) << i;
        EXPECT_EQ(sender.calls[i].mensagem, expected[i][1]) << i;
        // The progress line already reads "Enviando n de 3" when message n reaches the modem.
        EXPECT_EQ(sender.calls[i].progress, QStringLiteral("Enviando %1 de 3").arg(i + 1));
        // Each gap from the previous call, or from 0 for the first, must be under 25000 ms of
        // virtual time.
        EXPECT_LT(sender.calls[i].at - before, 25000) << "pause before message " << i + 1;
        EXPECT_TRUE(sender.calls[i].held) << "the campaign holds the modem";
        before = sender.calls[i].at;
    }
    EXPECT_GT(sender.calls[2].at, 0) << "the pauses run on the clock";
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{QStringLiteral("Mensagens enviadas com sucesso!")});
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
    EXPECT_TRUE(platform.dialogs.texts(Kind::Warning).isEmpty());
    EXPECT_FALSE(sender.held);

    // Back to idle: the current tag goes, the message and the data rows are emptied.
    EXPECT_TRUE(page.enviar()->isEnabled());
    EXPECT_TRUE(page.messageMemo()->toPlainText().isEmpty());
    EXPECT_TRUE(page.tags().isEmpty());
    EXPECT_EQ(progress(), QString{});
    EXPECT_EQ(page.numberGrid()->rowCount(), 3);
    // The data rows' numbers are emptied after the campaign while the header stays in numbers()
    // row 0.
    EXPECT_EQ(numberCell(0, 0), QString{});
    EXPECT_EQ(page.numbers().cell(0, 0), QStringLiteral("Telefone"));
}

TEST_F(SmsPageTest, AFailedRowIsReportedAndTheOthersAreStillSent) {
    importThreeRows();
    sender.failing << QStringLiteral("5521977776666");
    type(QStringLiteral("Oi"));
    send();
    EXPECT_EQ(sender.calls.size(), 3);
    // The box says why, in the modem's words.
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Ao enviar a mensagem de SMS número 2 foi detectado um "
                                         "erro e a mensagem não será enviada. Continue\n\n"
                                         "Motivo: O modem recusou o comando AT+CMGS.")});
    // Not all were sent, so the end does not say so.
    EXPECT_TRUE(platform.dialogs.texts(Kind::Information).isEmpty());
    // Sent 2, failed 1, skipped 0; with a failure the ending is a Warning, not Information.
    EXPECT_EQ(platform.dialogs.texts(Kind::Warning),
              QStringList{QStringLiteral("Envio concluído: 2 de 3 mensagens enviadas. As "
                                         "mensagens com erro não foram enviadas.")});
}

TEST_F(SmsPageTest, NothingIsSentOrChangedWithoutAMessageOrANumber) {
    type(QStringLiteral("Oi"));
    page.enviar()->click();
    importThreeRows();
    page.limpar()->click();
    type(QStringLiteral("Oi"));
    page.enviar()->click();
    // The first click had no list; the second came after limpar emptied the data rows. Each showed
    // one Information box and nothing was sent.
    EXPECT_EQ(platform.dialogs.texts(Kind::Information).size(), 2)
        << "no list, then a list emptied: no numbers to send to";
    EXPECT_TRUE(sender.calls.isEmpty());

    importThreeRows();
    addTag(QStringLiteral("#nome"));
    // A message of spaces only counts as empty.
    page.messageMemo()->setPlainText(QStringLiteral("   "));
    const SpreadsheetGrid before = page.numbers();
    page.enviar()->click();
    // Only one Error box exists here, so the earlier empty-list clicks showed none.
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Digite a mensagem")});
    EXPECT_TRUE(sender.calls.isEmpty());
    EXPECT_FALSE(page.sending());
    EXPECT_TRUE(page.enviar()->isEnabled());
    // The refusal happens before anything is composed: the grid, the current tag and the progress
    // line are untouched, unlike after a campaign or limpar.
    EXPECT_EQ(page.numbers(), before);
    EXPECT_EQ(page.tags(), QStringList{QStringLiteral("#nome")});
    EXPECT_EQ(progress(), QString{});
}

TEST_F(SmsPageTest, AnUnreadableListIsReportedAndTheGridKeepsItsRows) {
    importThreeRows();
    const SpreadsheetGrid before = page.numbers();
    const QString broken = dir.filePath(QStringLiteral("quebrada.xlsx"));
    QFile file{broken};
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("isto não é uma planilha");
    file.close();
    // The import still ends, so importFile returns normally; the failure shows only as the Error
    // box.
    importFile(broken);
    const QStringList errors = platform.dialogs.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível importar a lista")));
    EXPECT_EQ(page.numbers(), before);
}

TEST_F(SmsPageTest, LimparEmptiesTheMessageTheCurrentTagAndTheDataRows) {
    importThreeRows();
    addTag(QStringLiteral("#nome"));
    addTag(QStringLiteral("#cidade"));
    type(QStringLiteral("Oi"));
    page.limpar()->click();
    EXPECT_TRUE(page.messageMemo()->toPlainText().isEmpty());
    // With the message emptied the counter returns to 144.
    EXPECT_EQ(page.counterLabel()->text(), QStringLiteral("Caracteres restantes 144"));
    // #cidade, the tag added last, was current and is removed, leaving #nome.
    EXPECT_EQ(page.tags(), QStringList{QStringLiteral("#nome")});
    EXPECT_EQ(page.numberGrid()->rowCount(), 3);
    // Row count is kept and only the data cells are emptied.
    EXPECT_EQ(numberCell(1, 0), QString{});
}

// The menu shows the page again at any moment of a campaign: its progress and counter stay
// as they are; once idle, showing it hides the progress and the counter follows the message.
TEST_F(SmsPageTest, ShowingThePageNeverResetsARunningCampaign) {
    importThreeRows();
    type(QStringLiteral("Oi"));
    page.enviar()->click();
    QStringList seen;
    // Reopens the page every 500 ms of virtual time. The progress must never be empty and the
    // counter must stay at 144 - 2 = 142 for "Oi".
    while (page.sending()) {
        page.showAsOpened();
        ASSERT_FALSE(progress().isEmpty()) << "at " << platform.clock.monotonicMsecs() << " ms";
        EXPECT_EQ(page.counterLabel()->text(), QStringLiteral("Caracteres restantes 142"));
        // Records each distinct progress text once, in order, so repeated reopenings of the same
        // row count once.
        if (seen.isEmpty() || seen.last() != progress())
            seen << progress();
        platform.clock.advance(500);
    }
    EXPECT_EQ(seen, (QStringList{"Enviando 1 de 3", "Enviando 2 de 3", "Enviando 3 de 3"}));
    EXPECT_EQ(sender.calls.size(), 3);

    // The memo was emptied when the campaign ended, so it now holds "Ola": 144 - 3 = 141.
    type(QStringLiteral("Ola"));
    // Forces a status label visible to show that reopening the page while idle hides it again.
    page.statusLabels()[0]->show();
    page.showAsOpened();
    EXPECT_EQ(progress(), QString{});
    EXPECT_EQ(page.counterLabel()->text(), QStringLiteral("Caracteres restantes 141"));
}

// Rows without a number are passed over with their status and counted at the end; the
// others are sent as before.
TEST_F(SmsPageTest, RowsWithoutANumberAreSkippedAndCounted) {
    // "" and "  " both count as no number; the spaces-only cell is trimmed to nothing.
    importList({{"Telefone", "Nome"},
                {"", "Ana"},
                {"5521977776666", "Bruno"},
                {"  ", "Carla"},
                {"5531966665555", "Davi"}});
    type(QStringLiteral("Oi"));
    send();
    ASSERT_EQ(sender.calls.size(), 2);
    EXPECT_EQ(sender.calls[0].numero, QStringLiteral("5521977776666"));
    // At the first send row 3 has not yet been reached, so it still shows "  ". Rows are marked
    // "Sem número" only as the campaign arrives at them.
    EXPECT_EQ(sender.calls[0].numbersShown,
              (QStringList{"Sem número", "5521977776666", "  ", "5531966665555"}));
    EXPECT_EQ(sender.calls[1].numero, QStringLiteral("5531966665555"));
    EXPECT_EQ(sender.calls[1].numbersShown,
              (QStringList{"Sem número", "5521977776666", "Sem número", "5531966665555"}));
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty()) << "no box for a row to skip";
    // 2 sent plus 2 skipped gives "2 de 4", with the plural skipped clause.
    EXPECT_EQ(platform.dialogs.texts(Kind::Warning),
              QStringList{QStringLiteral("Envio concluído: 2 de 4 mensagens enviadas. 2 linhas "
                                         "sem número foram puladas.")});
}

// What the modem would turn into "?" is named under the message, and "Enviar" refuses it
// until it is gone; accents are no such thing, they go when the box is left or sent.
TEST_F(SmsPageTest, CharactersTheModemCannotCarryAreNamedAndRefused) {
    importThreeRows();
    const QLabel* line = page.uncarriedLine();
    // Accents are not named; only the curly quotes and the emoji are, since removing accents
    // leaves no such character.
    const QString notice = QStringLiteral("O SMS não envia estes caracteres: “ ” 😀. Remova-os ou "
                                          "troque-os antes de enviar.");
    page.messageMemo()->setPlainText(QStringLiteral("Promoção “boa” 😀"));
    EXPECT_FALSE(line->isHidden());
    EXPECT_EQ(line->text(), notice);
    // Enviar repeats the notice as an Error box and no campaign starts.
    page.enviar()->click();
    EXPECT_EQ(platform.dialogs.texts(Kind::Error), QStringList{notice});
    EXPECT_FALSE(page.sending());
    EXPECT_TRUE(sender.calls.isEmpty());

    // Straight quotes and ":)" are carried, so the notice line hides again.
    page.messageMemo()->setPlainText(QStringLiteral("Promoção \"boa\" :)"));
    EXPECT_TRUE(line->isHidden());
    send();
    ASSERT_EQ(sender.calls.size(), 3);
    // The accents are stripped on sending even though the memo never lost focus.
    EXPECT_EQ(sender.calls[0].mensagem, QStringLiteral("Promocao \"boa\" :)"));
}

// The list is read off the window's thread: while it is, its line shows with "Cancelar" and
// the grid, which it will replace, can be neither sent nor emptied.
TEST_F(SmsPageTest, AListIsReadInTheBackgroundAndFillsTheGridWhenDone) {
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    tulipax::testing::writeRows(path, {{"Telefone"}, {"5511988887777"}}, {QStringLiteral("Lista")});
    QSignalSpy ended{&page.listReader(), &SpreadsheetImportTask::ended};
    QSignalSpy progressed{&page.listReader(), &SpreadsheetImportTask::progressed};
    platform.dialogs.answerNextFileName(path);
    page.importarLista()->click();
    // Right after the click the read has started but not finished. The progress line names the
    // file and the buttons that would touch the grid are disabled.
    EXPECT_TRUE(page.importing());
    EXPECT_FALSE(page.importProgress()->isHidden());
    EXPECT_EQ(page.importProgress()->text()->text(),
              QStringLiteral("Lendo a planilha lista.xlsx…"));
    for (QPushButton* button : {page.importarLista(), page.enviar(), page.limpar()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    EXPECT_EQ(page.numberGrid()->rowCount(), 0) << "the grid waits for the whole file";

    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(page.importing());
    EXPECT_TRUE(page.importProgress()->isHidden());
    ASSERT_FALSE(progressed.isEmpty());
    // The last progress emission carries 100 as its first argument, and the bar shows the same.
    EXPECT_EQ(progressed.last().at(0).toInt(), 100);
    EXPECT_EQ(page.importProgress()->bar()->value(), 100);
    for (QPushButton* button : {page.importarLista(), page.enviar(), page.limpar()})
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    EXPECT_EQ(page.numbers().cell(1, 0), QStringLiteral("5511988887777"));
    // The number sits in numbers() row 1 and grid row 0 because the first row is the header.
    EXPECT_EQ(numberCell(0, 0), QStringLiteral("5511988887777"));
}

TEST_F(SmsPageTest, ACancelledReadingLeavesTheGridAsItWas) {
    importThreeRows();
    const SpreadsheetGrid before = page.numbers();
    const QString other = dir.filePath(QStringLiteral("outra.xlsx"));
    tulipax::testing::writeRows(other, {{"Telefone"}, {"5599900000000"}}, {QStringLiteral("L")});
    QSignalSpy ended{&page.listReader(), &SpreadsheetImportTask::ended};
    QSignalSpy cancelled{&page.listReader(), &SpreadsheetImportTask::cancelled};
    platform.dialogs.answerNextFileName(other);
    page.importarLista()->click();
    // Cancelled straight after the click, before the event loop has run.
    page.importProgress()->cancelar()->click();
    // A cancelled read still emits ended, besides cancelled once.
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_EQ(page.numbers(), before);
    EXPECT_EQ(numberCell(0, 0), QStringLiteral("5511988887777"));
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty()) << "a cancel is no error";
    EXPECT_TRUE(page.importarLista()->isEnabled());
}

} // namespace
} // namespace tulipax
