#include "app/AppFixture.h"
#include "app/FormAtivaSMS.h"
#include "app/FrameSMS.h"
#include "sim/modem/FakeModem.h"

#include <QLabel>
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

} // namespace
} // namespace tulipax::testing
