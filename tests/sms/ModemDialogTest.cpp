/*
 * Tests the modem activation dialog against a fake modem and a test platform whose dialogs record
 * every message shown and whose clock is virtual. The fixture gives the dialog port candidates
 * that include a duplicate and a path that does not exist. It routes user actions through a guard
 * and spies on the activated signal, whose count tells success from failure.
 */
#include "sms/widgets/ModemDialog.h"
#include "sim/modem/FakeModem.h"
#include "widgets/UserActionGuard.h"

#include "platform/testing/TestPlatform.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

using Kind = ScriptedDialogs::Kind;

class ModemDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fake.slavePath().isEmpty()) << fake.errorString().toStdString();
        form.setActionRunner(guard.runner());
        form.setPortCandidates(
            {fake.slavePath(), QStringLiteral("/dev/tulipax-no-such-port"), fake.slavePath()});
    }

    QStringList listedPorts() const {
        QStringList ports;
        for (int i = 0; i < form.portBox()->count(); ++i)
            ports << form.portBox()->itemText(i);
        return ports;
    }

    // Declared first because the guard and the dialog are built from its dialogs and its clock.
    TestPlatform platform;
    sim::FakeModem fake;
    UserActionGuard guard{platform.dialogs};
    ModemDialog form{platform.clock, platform.dialogs};
    QSignalSpy activated{&form, &ModemDialog::activated};
};

TEST_F(ModemDialogTest, ActivatesThePortFoundAndClosesItself) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ativando Modem"));
    form.show();
    form.hide();
    form.show();
    // Even after the dialog is shown twice, and with a duplicate and a missing candidate, the one
    // openable port is listed once.
    EXPECT_EQ(listedPorts(), QStringList{fake.slavePath()}) << "each port is listed once";

    form.ativar()->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return activated.count() == 1; }, 5000));
    EXPECT_EQ(platform.dialogs.texts(Kind::Information),
              QStringList{QStringLiteral("Modem ativo com sucesso")});
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.modem().Ativo());
    EXPECT_EQ(form.modem().Porta(), fake.slavePath());
    EXPECT_EQ(form.modem().Baud(), 115200);

    // The active port cannot be opened by the search any more, and stays listed.
    form.show();
    EXPECT_EQ(listedPorts(), QStringList{fake.slavePath()});
}

TEST_F(ModemDialogTest, AModemThatDoesNotAnswerIsReportedThroughTheWindowBoundary) {
    fake.setSilent(true);
    form.show();
    form.ativar()->click();
    // The button stays disabled while an activation runs. Advancing the virtual clock by 10000 ms
    // fires the driver's time-out on AT, which the dialog wraps in its own error text and shows
    // through the scripted dialogs.
    EXPECT_FALSE(form.ativar()->isEnabled()) << "one activation at a time";
    platform.clock.advance(10000);
    const QStringList errors = platform.dialogs.texts(Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Não foi possível ativar o modem.")));
    EXPECT_TRUE(
        errors[0].contains(QStringLiteral("O modem não respondeu ao comando AT em 10 segundos.")));
    EXPECT_EQ(activated.count(), 0);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ativar()->isEnabled());
    EXPECT_FALSE(form.modem().Ativo());
}

} // namespace
} // namespace tulipax
