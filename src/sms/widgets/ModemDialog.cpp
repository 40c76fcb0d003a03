#include "sms/widgets/ModemDialog.h"

#include "platform/Dialogs.h"
#include "sms/GsmModem.h"
#include "sms/SerialPortSearch.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tulipax {

ModemDialog::ModemDialog(Clock& clock, Dialogs& dialogs, QWidget* parent)
    : QWidget{parent, Qt::Dialog}
    , m_dialogs{dialogs}
    , m_modem{new GsmModem{clock, this}}
    , m_ports{new QComboBox{this}}
    , m_ativar{new QPushButton{QStringLiteral("Ativar"), this}}
    , m_status{new QLabel{QStringLiteral("Escolha a porta do modem e clique em Ativar."), this}} {
    setObjectName(QStringLiteral("modemDialog"));
    setWindowTitle(QStringLiteral("Ativando Modem"));
    m_ports->setObjectName(QStringLiteral("portBox"));
    // A port the search cannot open (in use, or named by a link) can still be typed.
    m_ports->setEditable(true);
    m_ports->setMinimumWidth(220);
    m_status->setWordWrap(true);
    auto* layout = new QVBoxLayout{this};
    auto* form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Porta do modem:"), m_ports);
    layout->addWidget(m_status);
    layout->addStretch(1);
    layout->addWidget(m_ativar, 0, Qt::AlignRight);
    connect(m_ativar, &QPushButton::clicked, this, &ModemDialog::ativarClicked);
    resize(400, 140);
}

ModemDialog::~ModemDialog() = default;

void ModemDialog::setActionRunner(ActionRunner run) {
    m_run = std::move(run);
}

void ModemDialog::setPortCandidates(QStringList candidates) {
    m_candidates = std::move(candidates);
}

void ModemDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    searchPorts();
}

// Every showing adds the ports found since, once each; the active port stays listed even
// though the search cannot open it while the modem holds it.
void ModemDialog::searchPorts() {
    QStringList found =
        AcharPortasSeriais(m_candidates.isEmpty() ? defaultSerialCandidates() : m_candidates);
    if (m_modem->Ativo())
        found.prepend(m_modem->Porta());
    for (const QString& port : found)
        if (m_ports->findText(port) < 0)
            m_ports->addItem(port);
    if (m_ports->count() == 0)
        m_status->setText(QStringLiteral(
            "Nenhuma porta serial foi encontrada. Ligue o modem ou digite o caminho da porta."));
}

// While a campaign holds the modem, reopening its port would fail the campaign's next row:
// the activation is refused and the modem stays as it is.
void ModemDialog::ativarClicked() {
    if (m_modem->busy())
        return;
    if (const QString refused = m_modem->activationRefusal(); !refused.isEmpty()) {
        showFailure(refused);
        return;
    }
    m_modem->setPorta(m_ports->currentText().trimmed());
    m_modem->setBaud(GsmModem::kBaud);
    m_ativar->setEnabled(false);
    m_status->setText(QStringLiteral("Ativando o modem na porta %1…").arg(m_modem->Porta()));
    m_modem->Ativar(this, [this](const ModemOutcome& outcome) { activationEnded(outcome); });
}

void ModemDialog::showFailure(const QString& reason) {
    const auto fail = [&reason] { throw ModemError{reason}; };
    if (m_run)
        m_run(QStringLiteral("ativar o modem"), fail);
    else
        m_dialogs.error(reason);
}

void ModemDialog::activationEnded(const ModemOutcome& outcome) {
    m_ativar->setEnabled(true);
    if (!outcome.ok()) {
        m_status->setText(QStringLiteral("O modem não foi ativado."));
        showFailure(outcome.error);
        return;
    }
    m_status->setText(QStringLiteral("Modem ativo na porta %1.").arg(m_modem->Porta()));
    m_dialogs.information(QStringLiteral("Modem ativo com sucesso"));
    emit activated();
    close();
}

} // namespace tulipax
