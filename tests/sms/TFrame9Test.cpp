/*
 * Exercises TFrame9 through its buttons, key events and scripted dialogs, with the campaign's
 * pauses on the platform's virtual clock and a modem stub that records each call. The checks match
 * the SMS page tests: counter, accents, tags, campaign order and pauses, failures, refusals and
 * limpar. Here the list is read within the import button's click. Helpers therefore don't wait for
 * a background task, and the failure box carries no reason line. The stub captures the visible
 * progress text at each call through a callback into the fixture.
 */
#include "app/FrameSMS.h"
#include "app/UserActionGuard.h"
#include "sms/SmsSender.h"
#include "support/WorkbookCells.h"

#include "platform/testing/TestPlatform.h"

#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using Kind = ScriptedDialogs::Kind;

// A modem that answers at once and remembers what it was given, when, and what the page's
// progress line read at that moment.
class RecordingSender final : public SmsSender {
public:
    // One modem call, with the progress text as shown while the call was made.
    struct Call {
        QString numero;
        QString mensagem;
        qint64 at{};
        QString progress;
    };

    RecordingSender(const Clock& clock, std::function<QString()> progress)
        : m_clock{clock}
        , m_progress{std::move(progress)} {}

    // Runs inside the campaign's call, so m_progress reads the page's progress line for this very
    // row.
    void EnviarSMS(const QString& numero, const QString& mensagem, QObject*, Done done) override {
        calls.append({numero, mensagem, m_clock.monotonicMsecs(), m_progress()});
        // Numbers listed in failing get a failure outcome, the rest succeed.
        done(failing.contains(numero)
                 ? ModemOutcome::failure(QStringLiteral("O modem recusou o comando AT+CMGS."))
                 : ModemOutcome::success());
    }

    QList<Call> calls;
    QStringList failing;

private:
    const Clock& m_clock;
    std::function<QString()> m_progress;
};

class TFrame9Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Joins the visible status labels with a space; empty when all are hidden.
    QString progress() const {
        QStringList parts;
        for (QLabel* label : page.statusLabels())
            if (!label->isHidden())
                parts << label->text();
        return parts.join(u' ');
    }

    // Imports a list whose first row is the header.
    void importList(const QList<QStringList>& rows) {
        const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
        tulipax::testing::writeRows(path, rows, {QStringLiteral("Lista"), {}, true});
        platform.dialogs.answerNextFileName(path);
        // No wait follows: the tests check the grid and dialogs right after this click, so the
        // list must be read within it.
        page.importarLista()->click();
    }
    void importThreeRows() {
        // The second number has spaces around it and is expected to be sent trimmed; "Ana " goes
        // into the message as "Ana".
        importList({{"Telefone", "Nome"},
                    {"5511988887777", "Ana "},
                    {" 5521977776666 ", "Bruno"},
                    {"5531966665555", ""}});
    }
    void addTag(const QString& name) {
        page.Edit1()->setText(name);
        page.adicionarTag()->click();
    }
    // Key by key, as typed; accented letters arrive as the text of their key events.
    void type(const QString& text) {
        // Key_unknown with the character as event text makes the memo treat it as typed input.
        for (QChar c : text) {
            QKeyEvent press{QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString{c}};
            QKeyEvent release{QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString{c}};
            QApplication::sendEvent(page.Memo1(), &press);
            QApplication::sendEvent(page.Memo1(), &release);
        }
    }
    // Runs the campaign to its end in virtual time.
    void send() {
        page.enviar()->click();
        // Fails the test if the page is still sending when advanceUntil gives up.
        ASSERT_TRUE(platform.clock.advanceUntil([this] { return !page.sending(); }, 3600000, 1000));
    }
    QString numberCell(int row, int column) const {
        // A cell with no item reads as empty.
        const QTableWidgetItem* item = page.StringGrid1()->item(row, column);
        return item ? item->text() : QString{};
    }

    QTemporaryDir dir;
    TestPlatform platform;
    UserActionGuard guard{platform.dialogs};
    // The lambda captures this and reads page, declared after it; it is only called during a
    // campaign, when page exists.
    RecordingSender sender{platform.clock, [this] { return progress(); }};
    TFrame9 page{sender, platform.services(), guard.runner()};
};

TEST_F(TFrame9Test, CounterFollowsTheMessageAndLineBreaksAreRefused) {
    page.show();
    type(QString(150, u'a'));
    // 150 characters against 144 gives -6.
    EXPECT_EQ(page.Label2()->text(), QStringLiteral("Caracteres restantes -6"));
    QTest::keyClick(page.Memo1(), Qt::Key_Return);
    EXPECT_EQ(platform.dialogs.texts(Kind::Message),
              QStringList{QStringLiteral("Não é permitido quebra de linha em mensagens SMS")});
    // Return is refused with a Message box and the text is unchanged.
    EXPECT_EQ(page.Memo1()->toPlainText(), QString(150, u'a'));
}

TEST_F(TFrame9Test, AccentsAreRemovedWhenTheMessageLosesTheFocus) {
    type(QStringLiteral("Promoção até amanhã"));
    EXPECT_EQ(page.Memo1()->toPlainText(), QStringLiteral("Promoção até amanhã"));
    QFocusEvent focusOut{QEvent::FocusOut, Qt::TabFocusReason};
    QApplication::sendEvent(page.Memo1(), &focusOut);
    // Accents are replaced only on focus out, not while typing.
    EXPECT_EQ(page.Memo1()->toPlainText(), QStringLiteral("Promocao ate amanha"));
}

TEST_F(TFrame9Test, TagsAreAddedAsTypedAndTheCurrentOneIsRemoved) {
    page.adicionarTag()->click();
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Você deve inserir o nome da tag antes de inseri-lá")});
    for (const char* name : {"#nome", " #cidade", "#c", "#d", "#e", "#f"})
        addTag(QString::fromUtf8(name));
    EXPECT_EQ(page.tags(), (QStringList{"#nome", " #cidade", "#c", "#d", "#e", "#f"}));
    EXPECT_TRUE(page.Edit1()->text().isEmpty());
    // The seventh tag is refused and adds a second Error box to the one for the empty name.
    addTag(QStringLiteral("#g"));
    EXPECT_EQ(page.tags().size(), 6) << "a seventh tag would have no column of its own";
    EXPECT_EQ(platform.dialogs.texts(Kind::Error).size(), 2);

    // Row 1 is current, so " #cidade" is removed.
    page.tagGrid()->setCurrentCell(1, 0);
    page.removerTag()->click();
    EXPECT_EQ(page.tags(), (QStringList{"#nome", "#c", "#d", "#e", "#f"}));
}

TEST_F(TFrame9Test, CampaignSendsEveryDataRowAfterItsPauseAndNeverTheHeader) {
    importThreeRows();
    ASSERT_EQ(page.StringGrid1()->rowCount(), 3);
    EXPECT_EQ(page.StringGrid1()->horizontalHeaderItem(0)->text(), QStringLiteral("Telefone"));
    addTag(QStringLiteral("#nome"));
    type(QStringLiteral("Oi #nome!"));
    page.enviar()->click();
    EXPECT_TRUE(page.sending());
    // While sending, all controls that could change the list, tags or message are disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             page.enviar(), page.importarLista(), page.limpar(), page.adicionarTag(),
             page.removerTag(), page.Memo1(), page.Edit1()})
        EXPECT_FALSE(control->isEnabled()) << control->metaObject()->className();
    ASSERT_TRUE(platform.clock.advanceUntil([this] { return !page.sending(); }, 3600000, 1000));

    ASSERT_EQ(sender.calls.size(), 3);
    const QString expected[][2] = {
        {"5511988887777", "Oi Ana!"}, {"5521977776666", "Oi Bruno!"}, {"5531966665555", "Oi !"}};
    qint64 before = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sender.calls[i].numero, expected[i][0]) << i;
        EXPECT_EQ(sender.calls[i].mensagem, expected[i][1]) << i;
        EXPECT_EQ(sender.calls[i].progress, QStringLiteral("Enviando %1 de 3").arg(i + 1));
        // Each gap from the previous call, or from 0 for the first, is under 25000 ms of virtual
        // time.
        EXPECT_LT(sender.calls[i].at - before, 25000) << "pause before message " << i + 1;
        before = sender.calls[i].at;
    }
    EXPECT_GT(sender.calls[2].at, 0) << "the pauses run on the clock";
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{QStringLiteral("Mensagens enviadas com sucesso!")});
    EXPECT_TRUE(platform.dialogs.texts(Kind::Error).isEmpty());
    EXPECT_TRUE(platform.dialogs.texts(Kind::Warning).isEmpty());

    // Back to idle: the current tag goes, the message and the data rows are emptied.
    EXPECT_TRUE(page.enviar()->isEnabled());
    EXPECT_TRUE(page.Memo1()->toPlainText().isEmpty());
    EXPECT_TRUE(page.tags().isEmpty());
    EXPECT_EQ(progress(), QString{});
    EXPECT_EQ(page.StringGrid1()->rowCount(), 3);
    EXPECT_EQ(numberCell(0, 0), QString{});
    // The data rows are emptied but numbers() still holds the header in row 0; grid row 0 is the
    // first data row.
    EXPECT_EQ(page.numbers().cell(0, 0), QStringLiteral("Telefone"));
}

TEST_F(TFrame9Test, AFailedRowIsReportedAndTheOthersAreStillSent) {
    importThreeRows();
    sender.failing << QStringLiteral("5521977776666");
    type(QStringLiteral("Oi"));
    send();
    EXPECT_EQ(sender.calls.size(), 3);
    // The box ends at "Continue" with no modem reason attached.
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Ao enviar a mensagem de SMS número 2 foi detectado um "
                                         "erro e a mensagem não será enviada. Continue")});
    // Not all were sent, so the end does not say so.
    EXPECT_TRUE(platform.dialogs.texts(Kind::Information).isEmpty());
    // 2 of 3 were sent, so the ending is a Warning rather than Information.
    EXPECT_EQ(platform.dialogs.texts(Kind::Warning),
              QStringList{QStringLiteral("Envio concluído: 2 de 3 mensagens enviadas. As "
                                         "mensagens com erro não foram enviadas.")});
}

TEST_F(TFrame9Test, NothingIsSentOrChangedWithoutAMessageOrANumber) {
    type(QStringLiteral("Oi"));
    page.enviar()->click();
    importThreeRows();
    page.limpar()->click();
    type(QStringLiteral("Oi"));
    page.enviar()->click();
    // One Information box for clicking with no list and one after limpar emptied the data rows.
    EXPECT_EQ(platform.dialogs.texts(Kind::Information).size(), 2)
        << "no list, then a list emptied: no numbers to send to";
    EXPECT_TRUE(sender.calls.isEmpty());

    importThreeRows();
    addTag(QStringLiteral("#nome"));
    // Spaces only count as no message.
    page.Memo1()->setPlainText(QStringLiteral("   "));
    const SpreadsheetGrid before = page.numbers();
    page.enviar()->click();
    EXPECT_EQ(platform.dialogs.texts(Kind::Error),
              QStringList{QStringLiteral("Digite a mensagem")});
    EXPECT_TRUE(sender.calls.isEmpty());
    EXPECT_FALSE(page.sending());
    EXPECT_TRUE(page.enviar()->isEnabled());
    // The refusal comes before composing: grid, current tag and progress are untouched.
    EXPECT_EQ(page.numbers(), before);
    EXPECT_EQ(page.tags(), QStringList{QStringLiteral("#nome")});
    EXPECT_EQ(progress(), QString{});
}

TEST_F(TFrame9Test, AnUnreadableListIsReportedAndTheGridKeepsItsRows) {
    importThreeRows();
    const SpreadsheetGrid before = page.numbers();
    const QString broken = dir.filePath(QStringLiteral("quebrada.xlsx"));
    QFile file{broken};
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("isto não é uma planilha");
    file.close();
    platform.dialogs.answerNextFileName(broken);
    page.importarLista()->click();
    // Read straight after the click, since the import finishes within it.
    const QStringList errors = platform.dialogs.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível importar a lista")));
    EXPECT_EQ(page.numbers(), before);
}

TEST_F(TFrame9Test, LimparEmptiesTheMessageTheCurrentTagAndTheDataRows) {
    importThreeRows();
    addTag(QStringLiteral("#nome"));
    addTag(QStringLiteral("#cidade"));
    type(QStringLiteral("Oi"));
    page.limpar()->click();
    EXPECT_TRUE(page.Memo1()->toPlainText().isEmpty());
    // Emptying the message resets the counter to 144.
    EXPECT_EQ(page.Label2()->text(), QStringLiteral("Caracteres restantes 144"));
    // #cidade, added last and current, is removed; #nome stays.
    EXPECT_EQ(page.tags(), QStringList{QStringLiteral("#nome")});
    EXPECT_EQ(page.StringGrid1()->rowCount(), 3);
    // Row count is kept while the data cells are emptied.
    EXPECT_EQ(numberCell(1, 0), QString{});
}

} // namespace
} // namespace tulipax
