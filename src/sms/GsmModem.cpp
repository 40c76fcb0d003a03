/*
 * Drives one serial modem through AT commands. Each operation is a queue of steps, and a step is
 * written only once the reply the previous step expects has arrived. Bytes from the port pass
 * through AtReplyReader into handle, which advances, fails or ignores according to the current
 * step's Expect. Every end of an operation after it starts goes through finish, which stops the
 * time-out and clears m_operation before calling back. finish also closes the port when an
 * activation fails.
 */
#include "sms/GsmModem.h"

#include "platform/Clock.h"
#include "sms/SmsText.h"

#include <algorithm>

namespace tulipax {
namespace {

constexpr char kCtrlZ = '\x1A';
constexpr char kEscape = '\x1B';

} // namespace

// The timer is single-shot and restarted by writeStep for every step, so each command gets the
// full time-out.
GsmModem::GsmModem(Clock& clock, QObject* parent)
    : QObject{parent}
    , m_timeout{clock.createTimer(this)} {
    m_timeout->setSingleShot(true);
    connect(m_timeout, &Timer::timeout, this, &GsmModem::timedOut);
    connect(&m_port, &QSerialPort::readyRead, this, &GsmModem::readReplies);
    connect(&m_port, &QSerialPort::errorOccurred, this, &GsmModem::portFailed);
}

// An operation abandoned here never has its callback called; it is only logged.
GsmModem::~GsmModem() {
    if (m_operation)
        qWarning("Modem: a operação em andamento na porta %s foi abandonada ao fechar",
                 qUtf8Printable(m_porta));
}

QString GsmModem::activationRefusal() const {
    // The campaign hold is checked first, so when both apply its message is the one shown.
    if (m_heldForCampaign)
        return QStringLiteral("Uma campanha de SMS está em andamento neste modem. Espere o fim "
                              "do envio para ativar o modem de novo.");
    if (busy())
        return QStringLiteral("O modem ainda está ocupado com o comando anterior.");
    return {};
}

void GsmModem::Ativar(QObject* context, Done done) {
    if (const QString refused = activationRefusal(); !refused.isEmpty()) {
        qWarning("Modem: ativação recusada: %s", qUtf8Printable(refused));
        report(context, done, ModemOutcome::failure(refused));
        return;
    }
    // Cleared before reopening, so a failed open or preparation leaves the modem inactive.
    m_ativo = false;
    if (const QString error = openPort(); !error.isEmpty()) {
        qWarning("Modem: %s", qUtf8Printable(error));
        report(context, done, ModemOutcome::failure(error));
        return;
    }
    // activation=true makes stepDone set m_ativo on success and makes finish close the port on
    // failure.
    Operation operation{{}, context, std::move(done), true};
    for (const char* command : {"AT", "ATE0", "AT+CMGF=1"})
        operation.steps.push_back(
            {QByteArray{command} + '\r', Expect::Final, QString::fromLatin1(command)});
    start(std::move(operation));
}

QString GsmModem::openPort() {
    if (m_port.isOpen())
        m_port.close();
    if (m_porta.trimmed().isEmpty())
        return QStringLiteral("Escolha a porta em que o modem está ligado.");
    m_port.setPortName(m_porta);
    m_port.setBaudRate(m_baud);
    if (!m_port.open(QIODevice::ReadWrite))
        return QStringLiteral("Não foi possível abrir a porta %1: %2.")
            .arg(m_porta, m_port.errorString());
    // Dropping buffered bytes and the reader's tail keeps leftovers of an earlier session from
    // being taken as replies to these commands.
    m_port.clear();
    m_reader.reset();
    return {};
}

void GsmModem::EnviarSMS(const QString& numero, const QString& mensagem, QObject* context,
                         Done done) {
    if (const QString refused = refusal(numero, mensagem); !refused.isEmpty()) {
        qWarning("Modem: envio para %s recusado: %s", qUtf8Printable(numero),
                 qUtf8Printable(refused));
        report(context, done, ModemOutcome::failure(refused));
        return;
    }
    const QString command = QStringLiteral("AT+CMGS");
    // Two steps: the command line waits for the text prompt, then the text ended by Ctrl-Z waits
    // for the final result; both are named "AT+CMGS" in messages.
    Operation operation{{}, context, std::move(done), false};
    operation.steps.push_back({"AT+CMGS=\"" + numero.toLatin1() + "\"\r", Expect::Prompt, command});
    operation.steps.push_back({mensagem.toLatin1() + kCtrlZ, Expect::Final, command});
    start(std::move(operation));
}

// Checks run in this order, so a busy modem is reported before inactivity, length or characters.
// Length counts QString units: 160 passes, 161 is refused.
QString GsmModem::refusal(const QString& numero, const QString& mensagem) const {
    if (busy())
        return QStringLiteral("O modem ainda está enviando a mensagem anterior.");
    if (!m_ativo)
        return QStringLiteral("O modem não está ativo. Ative o modem antes de enviar.");
    if (mensagem.size() > kMaxMessageLength)
        return QStringLiteral("A mensagem tem %1 caracteres e uma mensagem SMS tem no máximo %2.")
            .arg(mensagem.size())
            .arg(kMaxMessageLength);
    // Anything but digits could end the command line the number travels in.
    if (const QString refused = SmsText::numberRefusal(numero); !refused.isEmpty())
        return refused;
    // Outside the modem's alphabet a character would turn into "?" without a word; Ctrl-Z
    // would end the message early and Esc would cancel it.
    if (const QStringList uncarried = SmsText::uncarriedCharacters(mensagem); !uncarried.isEmpty())
        return QStringLiteral("A mensagem tem caracteres que o modem não envia: %1.")
            .arg(uncarried.join(u' '));
    return {};
}

void GsmModem::Desativar() {
    // The pending callback is reported before the port is closed and m_ativo cleared.
    if (m_operation)
        finish(ModemOutcome::failure(QStringLiteral("O modem foi desativado.")));
    m_port.close();
    m_ativo = false;
}

// The operation must have at least one step, since writeStep reads steps.front() unchecked.
void GsmModem::start(Operation operation) {
    m_operation = std::move(operation);
    writeStep();
}

void GsmModem::writeStep() {
    const Step& step = m_operation->steps.front();
    // A short or failed write ends the operation at once; the time-out starts only after a full
    // write.
    if (m_port.write(step.bytes) != step.bytes.size()) {
        finish(ModemOutcome::failure(
            QStringLiteral("Não foi possível escrever o comando %1 na porta %2: %3.")
                .arg(step.command, m_porta, m_port.errorString())));
        return;
    }
    m_timeout->start(kCommandTimeoutMsecs);
}

void GsmModem::readReplies() {
    // The reader keeps partial lines, so one readyRead may yield several replies or none.
    for (const AtReply& reply : m_reader.feed(m_port.readAll()))
        handle(reply);
}

void GsmModem::handle(const AtReply& reply) {
    // With no operation, replies are dropped; only non-Line ones are logged, as echoes and
    // unsolicited reports are ordinary.
    if (!m_operation) {
        if (reply.kind != AtReply::Kind::Line)
            qWarning("Modem: resposta fora de hora ignorada: %s", qUtf8Printable(reply.text));
        return;
    }
    const Step& step = m_operation->steps.front();
    switch (reply.kind) {
    // Echo and "+CMGS: 12" style lines neither advance nor end a step.
    case AtReply::Kind::Line:
        return;
    case AtReply::Kind::Error:
        finish(ModemOutcome::failure(
            QStringLiteral("O modem recusou o comando %1: %2.").arg(step.command, reply.text)));
        return;
    case AtReply::Kind::Prompt:
        // A prompt while a final result is expected is ignored and the step keeps waiting.
        if (step.expect == Expect::Prompt)
            stepDone();
        return;
    case AtReply::Kind::Ok:
        // OK while the prompt is expected means the modem ended the command without asking for
        // text, which fails the send.
        if (step.expect == Expect::Final)
            stepDone();
        else
            finish(ModemOutcome::failure(
                QStringLiteral("O modem respondeu OK ao comando %1 sem pedir o texto da mensagem.")
                    .arg(step.command)));
        return;
    }
}

void GsmModem::stepDone() {
    // Stops this step's timer; writeStep restarts it for the next step.
    m_timeout->stop();
    m_operation->steps.pop_front();
    if (!m_operation->steps.empty()) {
        writeStep();
        return;
    }
    // Only an activation whose three steps all succeeded marks the modem active.
    if (m_operation->activation)
        m_ativo = true;
    finish(ModemOutcome::success());
}

void GsmModem::timedOut() {
    // A time-out arriving after finish finds no operation and does nothing.
    if (!m_operation)
        return;
    const Step& step = m_operation->steps.front();
    // Leaves the modem's text entry, so the next command is not taken as message text.
    if (step.expect == Expect::Prompt)
        m_port.write(QByteArray{1, kEscape});
    // Reported in whole seconds: 10000 ms gives 10.
    finish(
        ModemOutcome::failure(QStringLiteral("O modem não respondeu ao comando %1 em %2 segundos.")
                                  .arg(step.command)
                                  .arg(kCommandTimeoutMsecs / 1000)));
}

void GsmModem::portFailed(QSerialPort::SerialPortError error) {
    // Open failures are reported by Ativar itself.
    static constexpr QSerialPort::SerialPortError kReportedByOpen[] = {
        QSerialPort::NoError, QSerialPort::DeviceNotFoundError, QSerialPort::PermissionError,
        QSerialPort::OpenError};
    if (std::find(std::begin(kReportedByOpen), std::end(kReportedByOpen), error) !=
        std::end(kReportedByOpen))
        return;
    const QString reason =
        QStringLiteral("A porta %1 do modem falhou: %2.").arg(m_porta, m_port.errorString());
    qWarning("Modem: %s", qUtf8Printable(reason));
    // Any other error is only logged, and a running operation still ends by its reply or its
    // time-out.
    if (error != QSerialPort::ResourceError)
        return;
    // The device is gone (unplugged): nothing more can be sent through it.
    if (m_operation)
        finish(ModemOutcome::failure(reason));
    m_port.close();
    m_ativo = false;
}

void GsmModem::finish(const ModemOutcome& outcome) {
    m_timeout->stop();
    // The operation is moved out and m_operation reset before the callback, so a callback that
    // starts the next send finds the modem not busy.
    Operation operation = std::move(*m_operation);
    m_operation.reset();
    if (!outcome.ok()) {
        qWarning("Modem: %s", qUtf8Printable(outcome.error));
        // A failed activation closes the port, so a half-prepared modem is not left open.
        if (operation.activation)
            m_port.close();
    }
    report(operation.context, operation.done, outcome);
}

// If the context object was destroyed, the QPointer is null and done is skipped. Refusals call
// this directly, so their callback runs before Ativar or EnviarSMS returns.
void GsmModem::report(QPointer<QObject> context, const Done& done, const ModemOutcome& outcome) {
    if (context && done)
        done(outcome);
}

} // namespace tulipax
