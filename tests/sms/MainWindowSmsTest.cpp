#include "app/AppFixture.h"
#include "sim/modem/FakeModem.h"
#include "sms/widgets/ModemDialog.h"
#include "sms/widgets/SmsPage.h"
#include "spreadsheet/SpreadsheetImportTask.h"
#include "support/WorkbookCells.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tulipax::testing {
namespace {

class MainWindowSmsTest : public AppFixture {
protected:
    // Imports a list of numbers (the header first) into the SMS page and waits until read.
    void importNumbers(const QStringList& numbers) {
        const QString path = home.filePath(QStringLiteral("lista.xlsx"));
        QList<QStringList> rows{{QStringLiteral("Telefone")}};
        for (const QString& numero : numbers)
            rows.append({numero});
        writeRows(path, rows, {QStringLiteral("Lista")});
        SmsPage* page = window->smsPage();
        QSignalSpy ended{&page->listReader(), &SpreadsheetImportTask::ended};
        platform.dialogs.answerNextFileName(path);
        page->importarLista()->click();
        ASSERT_TRUE(ended.wait(10000)) << "the list was never read";
    }
    // Advances the window's clock until `done`; a command out to the fake modem is answered
    // first (real I/O, on the event loop), so that it never times out in virtual time.
    bool runUntil(const GsmModem& modem, const std::function<bool()>& done, qint64 limitMsec) {
        for (qint64 elapsed = 0; elapsed <= limitMsec; elapsed += 100) {
            if (!QTest::qWaitFor([&modem] { return !modem.busy(); }, 5000))
                return false;
            if (done())
                return true;
            platform.clock.advance(100);
        }
        return false;
    }
    QString progress() const {
        QStringList parts;
        for (QLabel* label : window->smsPage()->statusLabels())
            if (!label->isHidden())
                parts << label->text();
        return parts.join(u' ');
    }
};

// The page hands its messages to the modem the window's modem dialog activated.
TEST_F(MainWindowSmsTest, AnActivatedModemBringsUpTheSmsPageReadyForACampaign) {
    sim::FakeModem fake;
    ASSERT_FALSE(fake.slavePath().isEmpty()) << fake.errorString().toStdString();
    open(false);
    ModemDialog* modem = window->modemDialog();
    modem->setPortCandidates({fake.slavePath()});
    click(QStringLiteral("SMS"));
    click(QStringLiteral("Relatórios"));
    window->smsPage()->counterLabel()->setText(QStringLiteral("Caracteres restantes 3"));
    for (QLabel* status : window->smsPage()->statusLabels())
        status->setVisible(true);

    modem->ativar()->click();
    ASSERT_TRUE(QTest::qWaitFor([modem] { return !modem->isVisible(); }, 5000));
    EXPECT_TRUE(modem->modem().Ativo());
    EXPECT_EQ(window->currentPage(), window->smsPage());
    EXPECT_EQ(window->smsPage()->counterLabel()->text(),
              QStringLiteral("Caracteres restantes 144"));
    for (QLabel* status : window->smsPage()->statusLabels())
        EXPECT_TRUE(status->isHidden());
}

// End-to-end runs give the window a faster clock for the campaigns; the SMS page's pauses
// of up to 25 s are taken on it too, not on the window's own clock.
TEST_F(MainWindowSmsTest, TheCampaignClockPacesTheSmsPauses) {
    VirtualClock campaignClock;
    open(false);
    window->setCampaignClock(campaignClock);
    SmsPage* page = window->smsPage();
    importNumbers({QStringLiteral("5511988887777"), QStringLiteral("5521977776666")});
    page->messageMemo()->setPlainText(QStringLiteral("Oi"));

    page->enviar()->click();
    platform.clock.advance(2 * 25000);
    EXPECT_TRUE(page->sending()) << "the pauses ran on the window's clock";
    EXPECT_TRUE(campaignClock.advanceUntil([page] { return !page->sending(); }, 2 * 25000, 100));
}

// While a campaign runs, the menu brings the page back without touching its progress, and
// "Ativar" in the modem window is refused: reopening the port would fail the next row.
TEST_F(MainWindowSmsTest, NavigationAndActivationLeaveARunningCampaignAlone) {
    sim::FakeModem fake;
    ASSERT_FALSE(fake.slavePath().isEmpty()) << fake.errorString().toStdString();
    open(false);
    ModemDialog* modem = window->modemDialog();
    SmsPage* page = window->smsPage();
    modem->setPortCandidates({fake.slavePath()});
    click(QStringLiteral("SMS"));
    modem->ativar()->click();
    ASSERT_TRUE(QTest::qWaitFor([modem] { return !modem->isVisible(); }, 5000));
    importNumbers({QStringLiteral("5511988887777"), QStringLiteral("5521977776666"),
                   QStringLiteral("5531966665555")});
    page->messageMemo()->setPlainText(QStringLiteral("Oi"));
    page->enviar()->click();
    const qsizetype commandsBefore = fake.commands().size();

    // At each moment: in the first pause, after the first message, in the last pause.
    for (const int sentBefore : {0, 1, 2}) {
        ASSERT_TRUE(runUntil(
            modem->modem(), [&] { return fake.sent().size() >= sentBefore; }, 60000));
        ASSERT_TRUE(page->sending()) << sentBefore;
        const QString before = progress();
        click(QStringLiteral("Relatórios"));
        click(QStringLiteral("SMS"));
        EXPECT_EQ(window->currentPage(), page);
        EXPECT_EQ(progress(), before) << sentBefore;
        EXPECT_EQ(page->counterLabel()->text(), QStringLiteral("Caracteres restantes 142"));
        ASSERT_TRUE(modem->isVisible());
        modem->ativar()->click();
        EXPECT_TRUE(modem->modem().Ativo());
        modem->hide();
    }
    const QStringList refusals = platform.dialogs.texts(ScriptedDialogs::Kind::Error);
    ASSERT_EQ(refusals.size(), 3);
    for (const QString& refusal : refusals)
        EXPECT_TRUE(refusal.contains(QStringLiteral("Uma campanha de SMS está em andamento")))
            << refusal.toStdString();

    ASSERT_TRUE(runUntil(
        modem->modem(), [page] { return !page->sending(); }, 120000));
    EXPECT_EQ(fake.sent().size(), 3);
    EXPECT_FALSE(fake.commands().mid(commandsBefore).contains(QStringLiteral("AT")))
        << "the port was never prepared again";
    EXPECT_EQ(platform.dialogs.texts(ScriptedDialogs::Kind::Information).last(),
              QStringLiteral("Mensagens enviadas com sucesso!"));
}

} // namespace
} // namespace tulipax::testing
