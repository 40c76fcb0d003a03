#include "app/AppFixture.h"
#include "app/FormAtivaSMS.h"
#include "app/FrameSMS.h"
#include "sim/modem/FakeModem.h"
#include "support/WorkbookCells.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace tulipax::testing {
namespace {

class MainWindowSmsTest : public AppFixture {};

// The page hands its messages to the modem the window's modem dialog activated.
TEST_F(MainWindowSmsTest, AnActivatedModemBringsUpTheSmsPageReadyForACampaign) {
    sim::FakeModem fake;
    ASSERT_FALSE(fake.slavePath().isEmpty()) << fake.errorString().toStdString();
    open(false);
    TFormAtivaSMS* modem = window->modemWindow();
    modem->setPortCandidates({fake.slavePath()});
    click(QStringLiteral("SMS"));
    click(QStringLiteral("Relatórios"));
    window->Frame91()->Label2()->setText(QStringLiteral("Caracteres restantes 3"));
    for (QLabel* status : window->Frame91()->statusLabels())
        status->setVisible(true);

    modem->ativar()->click();
    ASSERT_TRUE(QTest::qWaitFor([modem] { return !modem->isVisible(); }, 5000));
    EXPECT_TRUE(modem->modem().Ativo());
    EXPECT_EQ(window->currentPage(), window->Frame91());
    EXPECT_EQ(window->Frame91()->Label2()->text(), QStringLiteral("Caracteres restantes 144"));
    for (QLabel* status : window->Frame91()->statusLabels())
        EXPECT_TRUE(status->isHidden());
}

// End-to-end runs give the window a faster clock for the campaigns; the SMS page's pauses
// of up to 25 s are taken on it too, not on the window's own clock.
TEST_F(MainWindowSmsTest, TheCampaignClockPacesTheSmsPauses) {
    VirtualClock campaignClock;
    open(false);
    window->setCampaignClock(campaignClock);
    TFrame9* page = window->Frame91();
    const QString path = home.filePath(QStringLiteral("lista.xlsx"));
    writeRows(path,
              {{QStringLiteral("Telefone")},
               {QStringLiteral("5511988887777")},
               {QStringLiteral("5521977776666")}},
              {QStringLiteral("Lista")});
    platform.dialogs.answerNextFileName(path);
    page->importarLista()->click();
    page->Memo1()->setPlainText(QStringLiteral("Oi"));

    page->enviar()->click();
    platform.clock.advance(2 * 25000);
    EXPECT_TRUE(page->sending()) << "the pauses ran on the window's clock";
    EXPECT_TRUE(campaignClock.advanceUntil([page] { return !page->sending(); }, 2 * 25000, 100));
}

} // namespace
} // namespace tulipax::testing
