/*
 * Tests the GSM modem driver against a fake modem on a pseudo-terminal, and tests the serial port
 * search. The fixture points the driver at the fake's slave path. Activation and sending each take
 * a completion callback and a context object, and the helpers run the event loop until that
 * callback fires. Command time-outs run on a virtual clock, so the time-out tests advance it by
 * hand. The fake records the commands it received and the messages it sent, which tells the tests
 * what reached the modem.
 */
#include "sms/GsmModem.h"
#include "sim/modem/FakeModem.h"
#include "sms/SerialPortSearch.h"

#include "platform/testing/VirtualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace tulipax {
namespace {

using sim::FakeModem;
using sim::SentSms;

// The driver on the pseudo-terminal of a fake modem. Replies are real I/O (a few
// milliseconds); command time-outs run on the virtual clock and so only fire when a test
// advances it.
class GsmModemTest : public ::testing::Test {
protected:
    // An empty slave path means the fake could not set up its pseudo-terminal; the fatal assertion
    // here keeps the test body from running without a port.
    void SetUp() override {
        ASSERT_FALSE(fake.slavePath().isEmpty()) << fake.errorString().toStdString();
        modem.setPorta(fake.slavePath());
    }

    // Starts an operation and waits for its outcome.
    template <typename Start> ModemOutcome outcomeOf(Start start) {
        std::optional<ModemOutcome> outcome;
        start([&outcome](const ModemOutcome& o) { outcome = o; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000))
            << "the modem never answered";
        return outcome.value_or(ModemOutcome::failure(QStringLiteral("<none>")));
    }
    ModemOutcome ativar() {
        return outcomeOf([this](SmsSender::Done done) { modem.Ativar(&context, done); });
    }
    ModemOutcome enviar(const QString& numero, const QString& texto) {
        return outcomeOf(
            [&](SmsSender::Done done) { modem.EnviarSMS(numero, texto, &context, done); });
    }

    // Members are built in declaration order: the clock must exist before the driver that takes
    // it, and the context, the receiver passed to each operation, is destroyed first.
    FakeModem fake;
    VirtualClock clock;
    GsmModem modem{clock};
    QObject context;
};

TEST_F(GsmModemTest, ActivatesInTextModeAndSendsAMessage) {
    EXPECT_EQ(modem.Baud(), 115200);
    EXPECT_FALSE(modem.Ativo());
    ASSERT_TRUE(ativar().ok());
    EXPECT_TRUE(modem.Ativo());
    // Activation writes exactly these three commands, in this order, before reporting success.
    EXPECT_EQ(fake.commands(), (QStringList{"AT", "ATE0", "AT+CMGF=1"}));

    const ModemOutcome sent = enviar(QStringLiteral("5511988887777"), QStringLiteral("Ola Ana"));
    EXPECT_TRUE(sent.ok()) << sent.error.toStdString();
    EXPECT_EQ(fake.sent(), (QList<SentSms>{{"5511988887777", "Ola Ana"}}));
    EXPECT_EQ(fake.commands().last(), QStringLiteral("AT+CMGS=\"5511988887777\""));
}

TEST_F(GsmModemTest, ARefusedCommandLeavesTheModemInactive) {
    // The fake answers ERROR to this one command; the driver's error text names both the command
    // and the reply.
    fake.refuseCommand(QStringLiteral("AT+CMGF=1"));
    const ModemOutcome outcome = ativar();
    EXPECT_EQ(outcome.error, QStringLiteral("O modem recusou o comando AT+CMGF=1: ERROR."));
    EXPECT_FALSE(modem.Ativo());
}

TEST_F(GsmModemTest, APortThatDoesNotOpenIsReportedAtOnce) {
    modem.setPorta(QStringLiteral("/dev/tulipax-no-such-port"));
    const ModemOutcome outcome = ativar();
    // Only the prefix naming the path is fixed; the rest of the message is not checked.
    EXPECT_TRUE(outcome.error.startsWith(
        QStringLiteral("Não foi possível abrir a porta /dev/tulipax-no-such-port")))
        << outcome.error.toStdString();
    EXPECT_FALSE(modem.Ativo());
}

// Each failure reaches the caller as text naming what went wrong; the refusals never
// reach the modem.
TEST_F(GsmModemTest, SendFailuresAreReportedAndRefusalsNeverReachTheModem) {
    ASSERT_TRUE(ativar().ok());
    // Sends to this number get +CMS ERROR: 500, the reply quoted in the first case.
    fake.failSendsTo(QStringLiteral("5511900000000"), 500);
    struct Case {
        const char* name;
        QString numero;
        QString texto;
        QString error;
        bool reachesModem;
    };
    // Only the network refusal reaches the modem; every other case is rejected before a command is
    // written. The last case shows how unsendable characters are listed, each once and in order of
    // first appearance, so "Oi 😀 ação 😀" yields "😀 ç ã".
    const Case cases[] = {
        {"network refuses", "5511900000000", "Oi",
         "O modem recusou o comando AT+CMGS: +CMS ERROR: 500.", true},
        {"161 characters", "5511988887777", QString(161, u'x'),
         "A mensagem tem 161 caracteres e uma mensagem SMS tem no máximo 160.", false},
        {"empty number", "", "Oi", "O número de destino está vazio.", false},
        {"quote in the number", "55119\"\r\nATD123", "Oi",
         "O número \"55119\"\r\nATD123\" não é válido: um número de SMS tem só algarismos, com "
         "um \"+\" no início se for preciso.",
         false},
        {"formatted number", "(11) 98888-7777", "Oi",
         "O número \"(11) 98888-7777\" não é válido: um número de SMS tem só algarismos, com um "
         "\"+\" no início se for preciso.",
         false},
        {"plus alone", "+", "Oi",
         "O número \"+\" não é válido: um número de SMS tem só algarismos, com um \"+\" no início "
         "se for preciso.",
         false},
        {"plus inside", "5511+988887777", "Oi",
         "O número \"5511+988887777\" não é válido: um número de SMS tem só algarismos, com um "
         "\"+\" no início se for preciso.",
         false},
        {"Ctrl-Z in the text", "5511988887777",
         "Oi\x1A"
         "AT",
         "A mensagem tem caracteres que o modem não envia: U+001A.", false},
        {"emoji and an accent", "5511988887777", QStringLiteral("Oi 😀 ação 😀"),
         QStringLiteral("A mensagem tem caracteres que o modem não envia: 😀 ç ã."), false},
    };
    for (const Case& c : cases) {
        // Counting commands before and after a send tells whether it wrote anything to the port.
        const qsizetype commandsBefore = fake.commands().size();
        EXPECT_EQ(enviar(c.numero, c.texto).error, c.error) << c.name;
        EXPECT_EQ(fake.commands().size() > commandsBefore, c.reachesModem) << c.name;
    }
    EXPECT_TRUE(fake.sent().isEmpty());
    // A failed send leaves the modem able to send the next one; a leading "+" is a number.
    EXPECT_TRUE(enviar(QStringLiteral("+5511988887777"), QString(160, u'y')).ok());
    EXPECT_EQ(fake.sent(), (QList<SentSms>{{"+5511988887777", QString(160, u'y')}}));
}

// Reopening the port between two rows of a campaign would fail the next one: the modem
// stays as it is until the campaign lets it go.
TEST_F(GsmModemTest, ACampaignHoldsTheModemAgainstAnotherActivation) {
    ASSERT_TRUE(ativar().ok());
    const qsizetype commandsBefore = fake.commands().size();
    // While the modem is held, activation is refused before the port is touched, the modem stays
    // active and sends still go through.
    modem.holdForCampaign(true);
    EXPECT_EQ(ativar().error, modem.activationRefusal());
    EXPECT_TRUE(modem.activationRefusal().startsWith(
        QStringLiteral("Uma campanha de SMS está em andamento neste modem.")));
    EXPECT_TRUE(modem.Ativo());
    EXPECT_EQ(fake.commands().size(), commandsBefore) << "nothing reached the modem";
    EXPECT_TRUE(enviar(QStringLiteral("5511988887777"), QStringLiteral("Oi")).ok());

    modem.holdForCampaign(false);
    EXPECT_TRUE(modem.activationRefusal().isEmpty());
    EXPECT_TRUE(ativar().ok());
}

TEST_F(GsmModemTest, SendingBeforeActivationIsRefused) {
    EXPECT_EQ(enviar(QStringLiteral("5511988887777"), QStringLiteral("Oi")).error,
              QStringLiteral("O modem não está ativo. Ative o modem antes de enviar."));
}

TEST_F(GsmModemTest, ASilentModemTimesOutAfterTenSecondsOfVirtualTime) {
    fake.setSilent(true);
    std::optional<ModemOutcome> outcome;
    modem.Ativar(&context, [&outcome](const ModemOutcome& o) { outcome = o; });
    // The command time-out is 10000 ms of virtual time: at 9999 nothing has fired, and one more
    // millisecond delivers the failure naming AT, the first activation command.
    clock.advance(9999);
    EXPECT_FALSE(outcome.has_value());
    clock.advance(1);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->error,
              QStringLiteral("O modem não respondeu ao comando AT em 10 segundos."));
    EXPECT_FALSE(modem.Ativo());
}

TEST_F(GsmModemTest, AModemThatStopsAnsweringMidSendTimesOutAndCanSendAgain) {
    ASSERT_TRUE(ativar().ok());
    fake.setSilent(true);
    std::optional<ModemOutcome> outcome;
    modem.EnviarSMS(QStringLiteral("5511988887777"), QStringLiteral("Oi"), &context,
                    [&outcome](const ModemOutcome& o) { outcome = o; });
    // Four commands are the three from activation plus AT+CMGS, so the driver is waiting on the
    // silent modem and reports itself busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.commands().size() == 4; }, 5000));
    EXPECT_TRUE(modem.busy());
    clock.advance(10000);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->error,
              QStringLiteral("O modem não respondeu ao comando AT+CMGS em 10 segundos."));
    fake.setSilent(false);
    // After the time-out the driver is no longer busy, and a fresh send succeeds once the fake
    // answers again.
    EXPECT_TRUE(enviar(QStringLiteral("5511988887777"), QStringLiteral("De novo")).ok());
    EXPECT_EQ(fake.sent(), (QList<SentSms>{{"5511988887777", "De novo"}}));
}

TEST_F(GsmModemTest, OneOperationAtATime) {
    ASSERT_TRUE(ativar().ok());
    std::optional<ModemOutcome> first;
    modem.EnviarSMS(QStringLiteral("5511988887777"), QStringLiteral("Um"), &context,
                    [&first](const ModemOutcome& o) { first = o; });
    // A second send while the first is in flight fails at once with its own message, and the first
    // send still completes.
    EXPECT_EQ(enviar(QStringLiteral("5511988887777"), QStringLiteral("Dois")).error,
              QStringLiteral("O modem ainda está enviando a mensagem anterior."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.has_value(); }, 5000));
    EXPECT_TRUE(first->ok());
    EXPECT_EQ(fake.sent(), (QList<SentSms>{{"5511988887777", "Um"}}));
}

TEST_F(GsmModemTest, AnOutcomeIsNotDeliveredToAContextThatIsGone) {
    ASSERT_TRUE(ativar().ok());
    fake.setSilent(true);
    bool called = false;
    {
        QObject shortLived;
        // The context object is destroyed before the time-out; the callback does not run, and the
        // driver still clears its busy state.
        modem.EnviarSMS(QStringLiteral("5511988887777"), QStringLiteral("Oi"), &shortLived,
                        [&called](const ModemOutcome&) { called = true; });
    }
    clock.advance(10000);
    EXPECT_FALSE(called);
    EXPECT_FALSE(modem.busy());
}

TEST(SerialPortSearchTest, FindsEachPortThatOpensOnceWhateverItIsCalled) {
    FakeModem fake;
    ASSERT_FALSE(fake.slavePath().isEmpty());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("modem"));
    ASSERT_TRUE(QFile::link(fake.slavePath(), link));
    // Of these four candidates the missing path is dropped, and the symbolic link and the repeated
    // path lead to the same device, so only the slave path comes back.
    const QStringList found = AcharPortasSeriais(
        {QStringLiteral("/dev/tulipax-no-such-port"), fake.slavePath(), link, fake.slavePath()});
    EXPECT_EQ(found, QStringList{fake.slavePath()});
}

} // namespace
} // namespace tulipax
