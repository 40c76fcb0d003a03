#include "campaigns/widgets/ComposerTab.h"

#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/RecipientGrid.h"
#include "platform/Dialogs.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/SpreadsheetImporter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tulipax {

namespace {

constexpr int kMergedColumn = 7;
constexpr int kFirstTagValueColumn = 8;
const QString kEnviar = QStringLiteral("Enviar");

} // namespace

const QString ComposerTab::kImportFailure = QStringLiteral(
    "Houve uma falha na importação. Verifique se você tem o Microsoft Excel instalado e ativado "
    "em em PC. Se persistir, informe o erro ao Desenvolvedor: ");

ComposerTab::ComposerTab(ComposerServices services, const QString& title,
                         const QStringList& placeholder,
                         const AttachmentPanel::ListColumns& extraFileColumns, QWidget* parent)
    : QWidget{parent}
    , m_services{std::move(services)}
    , m_title{new QLabel{title, this}}
    , m_import{new QPushButton{QStringLiteral("Importar"), this}}
    , m_grid{new RecipientGrid{this}}
    , m_memo{new MessageMemo{placeholder, this}}
    , m_attachment{new AttachmentPanel{m_services.dialogs, extraFileColumns, this}} {
    m_title->setObjectName(QStringLiteral("composerTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    connect(m_import, &QPushButton::clicked, this, &ComposerTab::importWorkbook);
    connect(m_attachment, &AttachmentPanel::messageFocusRequested, m_memo,
            [this] { m_memo->setFocus(); });
}

QWidget* ComposerTab::buildActions() {
    auto* row = new QWidget{this};
    auto* layout = new QHBoxLayout{row};
    layout->setContentsMargins(0, 0, 0, 0);
    m_enviar = new QPushButton{kEnviar, row};
    m_parar = new QPushButton{QStringLiteral("Parar"), row};
    m_pausar = new QPushButton{QStringLiteral("Pausar"), row};
    m_parar->setEnabled(false);
    m_pausar->setEnabled(false);
    m_progress = new QLabel{QStringLiteral("Preparando mensagens para envio"), row};
    m_progress->hide();
    for (QPushButton* button : {m_enviar, m_parar, m_pausar}) {
        button->setMinimumWidth(110);
        layout->addWidget(button);
    }
    layout->addSpacing(12);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    connect(m_enviar, &QPushButton::clicked, this, &ComposerTab::startClicked);
    connect(m_parar, &QPushButton::clicked, this, &ComposerTab::stopClicked);
    return row;
}

void ComposerTab::importWorkbook() {
    const QString path = m_services.dialogs.openFileName(
        QStringLiteral("Importar"), QStringLiteral("Arquivos do Excel (*.xls *.xlsx)"));
    if (path.isEmpty())
        return;
    try {
        m_grid->load(SpreadsheetImporter{}.importFile(path));
    } catch (const SpreadsheetError& error) {
        qWarning("Importação da planilha falhou: %s", qUtf8Printable(error.message()));
        m_services.dialogs.error(kImportFailure + error.message());
        return;
    }
    setCleaningEnabled(true);
}

void ComposerTab::startClicked() {
    if (startRefused())
        return;
    m_services.run(QStringLiteral("iniciar o envio"), [this] { start(m_services.starter); });
}

void ComposerTab::stopClicked() {
    if (m_enviar->isEnabled()) {
        m_services.dialogs.error(
            QStringLiteral("Seu sistema não está processando envios no momento"));
        return;
    }
    if (!m_services.dialogs.confirm(QStringLiteral("Tem certeza que deseja parar o envio?")))
        return;
    m_services.run(QStringLiteral("parar o envio"), [this] {
        m_services.starter.stopCampaigns();
        m_parar->setEnabled(false);
    });
}

CampaignInput ComposerTab::campaignInput() const {
    const SessionState session = m_services.session ? m_services.session() : SessionState{};
    return {m_grid->rows(),
            m_memo->toPlainText(),
            tags(),
            m_attachment->sendAttachment(),
            m_attachment->attachmentPath(),
            m_attachment->extraFiles(),
            buttonSettings(),
            session.iPhone,
            session.offline};
}

void ComposerTab::campaignStarted(int statusColumn) {
    m_parar->setEnabled(true);
    setCleaningEnabled(true);
    m_grid->setText(0, statusColumn, QStringLiteral("Status"));
}

void ComposerTab::writeWorkingColumns(int row, const QString& merged,
                                      const QStringList& tagValues) {
    m_grid->setText(row, kMergedColumn, merged);
    for (int index = 0; index < tagValues.size(); ++index)
        m_grid->setText(row, kFirstTagValueColumn + index, tagValues[index]);
}

void ComposerTab::showProgress(int row, int total) {
    m_enviar->setText(QStringLiteral("Aguarde..."));
    m_enviar->setEnabled(false);
    m_memo->setEnabled(false);
    m_progress->setText(QStringLiteral("Enviando mensagem %1 de %2").arg(row).arg(total));
    m_progress->show();
}

void ComposerTab::setStatus(int row, int statusColumn, const QString& status) {
    m_grid->setText(row, statusColumn, status);
}

// Both resets bring the tab back to idle with an empty list; an abort also switches the
// number tools off and, on the contacts tab, the button options.
void ComposerTab::campaignEnded(CampaignEnd end) {
    if (end == CampaignEnd::Refused)
        return;
    clearTags();
    m_attachment->clearExtraFiles();
    m_memo->clear();
    m_attachment->reset();
    m_progress->hide();
    m_enviar->setText(kEnviar);
    m_enviar->setEnabled(true);
    m_memo->setEnabled(true);
    m_grid->clearToOneRow();
    m_parar->setEnabled(false);
    if (end == CampaignEnd::Completed)
        return;
    setCleaningEnabled(false);
    abortReset();
}

} // namespace tulipax
