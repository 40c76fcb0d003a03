#include "campaigns/widgets/ComposerTab.h"

#include "campaigns/widgets/CampaignNoticeWindow.h"
#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/RecipientGrid.h"
#include "platform/Dialogs.h"
#include "spreadsheet/SpreadsheetImportTask.h"
#include "spreadsheet/SpreadsheetImporter.h"
#include "widgets/SpreadsheetImportProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tulipax {

namespace {

constexpr int kMergedColumn = 7;
constexpr int kFirstTagValueColumn = 8;
const QString kEnviar = QStringLiteral("Enviar");
// Numbers listed by name in the question about unconfirmed sends; the rest are counted.
constexpr int kListedUnconfirmed = 5;
// How much of the list campaignInput() copies in one visit to the window's thread.
constexpr int kRowsWithInput = 4096;

QString numberOf(const QString& chatId) {
    return chatId.section(QLatin1Char('@'), 0, 0);
}

QString unconfirmedQuestion(const QList<RecipientRecord>& unconfirmed) {
    QStringList listed;
    for (const RecipientRecord& r : unconfirmed.mid(0, kListedUnconfirmed))
        listed << QStringLiteral("linha %1: %2").arg(r.row).arg(numberOf(r.chatId));
    if (unconfirmed.size() > kListedUnconfirmed)
        listed << QStringLiteral("e mais %1").arg(unconfirmed.size() - kListedUnconfirmed);
    return QStringLiteral("Há %1 envio(s) não confirmado(s) (%2). Deseja reenviá-los?")
        .arg(unconfirmed.size())
        .arg(listed.join(QStringLiteral(", ")));
}

bool resumable(CampaignState state) {
    return state == CampaignState::Interrupted || state == CampaignState::Stopped;
}

QString offerText(const CampaignSummary& summary) {
    if (resumable(summary.state))
        return CampaignJournal::interruptedText(summary);
    return QStringLiteral("Última campanha concluída em %1: %2 de %3 enviados")
        .arg(summary.ended.toString(QStringLiteral("dd/MM/yyyy hh:mm")))
        .arg(summary.sent)
        .arg(summary.total);
}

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
    , m_attachment{new AttachmentPanel{m_services.dialogs, extraFileColumns, this}}
    , m_notice{new CampaignNoticeWindow{this}}
    , m_listReader{new SpreadsheetImportTask{{}, this}} {
    m_title->setObjectName(QStringLiteral("composerTitle"));
    // Names the end-to-end suite finds the visible tab's controls by.
    m_memo->setObjectName(QStringLiteral("mensagem"));
    m_grid->setObjectName(QStringLiteral("destinatarios"));
    m_title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    connect(m_import, &QPushButton::clicked, this, &ComposerTab::importWorkbook);
    connect(m_listReader, &SpreadsheetImportTask::finished, this, &ComposerTab::listRead);
    connect(m_listReader, &SpreadsheetImportTask::failed, this, &ComposerTab::listFailed);
    connect(m_listReader, &SpreadsheetImportTask::started, this, &ComposerTab::readingChanged);
    connect(m_listReader, &SpreadsheetImportTask::ended, this, &ComposerTab::readingChanged);
    connect(m_attachment, &AttachmentPanel::messageFocusRequested, m_memo,
            [this] { m_memo->setFocus(); });
    buildJournalBanner();
}

void ComposerTab::buildJournalBanner() {
    m_banner = new QFrame{this};
    m_banner->setObjectName(QStringLiteral("journalBanner"));
    m_banner->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout{m_banner};
    layout->setContentsMargins(10, 6, 10, 6);
    m_bannerText = new QLabel{m_banner};
    m_bannerText->setObjectName(QStringLiteral("journalText"));
    m_bannerText->setWordWrap(true);
    m_retomar = new QPushButton{QStringLiteral("Retomar"), m_banner};
    m_exportar = new QPushButton{QStringLiteral("Exportar"), m_banner};
    layout->addWidget(m_bannerText, 1);
    layout->addWidget(m_retomar);
    layout->addWidget(m_exportar);
    m_banner->hide();
    connect(m_retomar, &QPushButton::clicked, this, &ComposerTab::resumeClicked);
    connect(m_exportar, &QPushButton::clicked, this, &ComposerTab::exportClicked);
}

// An interrupted campaign asks for attention; a finished one only offers its record.
void ComposerTab::refreshJournalOffer() {
    if (!m_services.journal)
        return;
    std::optional<CampaignSummary> latest;
    m_services.run(QStringLiteral("ler o registro de campanhas"),
                   [&] { latest = releasedStranded(m_services.journal->latest(kind())); });
    m_offered.reset();
    if (!latest || latest->state == CampaignState::Running) {
        m_banner->hide();
        return;
    }
    m_offered = latest->id;
    const bool open = resumable(latest->state);
    m_bannerText->setText(offerText(*latest));
    m_retomar->setVisible(open);
    m_banner->setStyleSheet(open ? QStringLiteral("#journalBanner { background: #fff4d6; border: "
                                                  "1px solid #e0b252; border-radius: 4px; }")
                                 : QStringLiteral("#journalBanner { background: #eef4ee; border: "
                                                  "1px solid #b5cdb5; border-radius: 4px; }"));
    m_banner->show();
}

// While this tab runs no campaign, a campaign of its kind that this process still has as
// running was left so by a worker whose last journal write failed: once the file answers
// again, it is marked stopped here, on the window's connection, and "Retomar" is offered.
std::optional<CampaignSummary>
ComposerTab::releasedStranded(std::optional<CampaignSummary> latest) const {
    if (latest && latest->state == CampaignState::Running && !m_campaignActive &&
        m_services.journal->stopStranded(latest->id))
        return m_services.journal->summary(latest->id);
    return latest;
}

void ComposerTab::resumeClicked() {
    if (!m_offered || !m_enviar->isEnabled())
        return;
    m_services.run(QStringLiteral("retomar a campanha"), [this] {
        const CampaignSummary summary = *releasedStranded(m_services.journal->summary(*m_offered));
        if (!resumable(summary.state)) {
            refreshJournalOffer();
            return;
        }
        const bool resend = !summary.unconfirmed.isEmpty() &&
                            m_services.dialogs.confirm(unconfirmedQuestion(summary.unconfirmed));
        m_resume = ResumeRequest{summary.id, resend};
        try {
            launch();
        } catch (...) {
            m_resume.reset();
            throw;
        }
        m_banner->hide();
    });
}

void ComposerTab::exportClicked() {
    if (!m_offered)
        return;
    QString path = m_services.dialogs.saveFileName(QStringLiteral("Exportar registro da campanha"),
                                                   QStringLiteral("Arquivos do Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The file picker asked about replacing the name as typed; a name the extension is added
    // to is asked about here.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".xlsx");
        if (QFileInfo::exists(path) &&
            !m_services.dialogs.confirm(
                QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?")
                    .arg(QDir::toNativeSeparators(path))))
            return;
    }
    const qint64 campaign = *m_offered;
    if (m_services.run(QStringLiteral("exportar o registro da campanha"),
                       [&] { m_services.journal->exportSheet(campaign, path); }))
        m_services.dialogs.information(
            QStringLiteral("Planilha gravada em %1.").arg(QDir::toNativeSeparators(path)));
}

QWidget* ComposerTab::buildActions() {
    auto* actions = new QWidget{this};
    auto* lines = new QVBoxLayout{actions};
    lines->setContentsMargins(0, 0, 0, 0);
    m_importProgress = new SpreadsheetImportProgress{*m_listReader, actions};
    lines->addWidget(m_importProgress);
    auto* row = new QWidget{actions};
    lines->addWidget(row);
    auto* layout = new QHBoxLayout{row};
    layout->setContentsMargins(0, 0, 0, 0);
    m_enviar = new QPushButton{kEnviar, row};
    m_parar = new QPushButton{QStringLiteral("Parar"), row};
    m_pausar = new QPushButton{QStringLiteral("Pausar"), row};
    m_parar->setEnabled(false);
    m_pausar->setEnabled(false);
    m_progress = new QLabel{QStringLiteral("Preparando mensagens para envio"), row};
    m_progress->setObjectName(QStringLiteral("progresso"));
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
    return actions;
}

void ComposerTab::importWorkbook() {
    const QString path = m_services.dialogs.openFileName(QStringLiteral("Importar"),
                                                         SpreadsheetImporter::fileFilter());
    if (!path.isEmpty())
        m_listReader->start(path);
}

void ComposerTab::listRead() {
    keepListForCampaign();
    m_grid->load(m_listReader->takeGrid());
    setCleaningEnabled(true);
}

void ComposerTab::listFailed(const QString& message) {
    qWarning("Importação da planilha falhou: %s", qUtf8Printable(message));
    m_services.dialogs.error(kImportFailure + message);
}

// While a list is read neither another import nor a start may use the grid; a campaign that
// runs keeps "Enviar" off for itself.
void ComposerTab::readingChanged() {
    const bool reading = m_listReader->running();
    m_import->setEnabled(!reading);
    m_enviar->setEnabled(!reading && !m_campaignActive);
}

void ComposerTab::startClicked() {
    m_resume.reset();
    if (startRefused())
        return;
    clearLastStatuses();
    m_services.run(QStringLiteral("iniciar o envio"), [this] { launch(); });
}

// A list kept after a stop still shows the last run's statuses; a new start finds its status
// column as the first empty one, so they go before it.
void ComposerTab::clearLastStatuses() {
    if (!m_statusColumn)
        return;
    for (int row = 0; row < m_grid->rowCount(); ++row)
        m_grid->setText(row, *m_statusColumn, {});
    m_statusColumn.reset();
}

// "Enviar" goes off at once: the worker shows its first row only after it has read and
// merged the whole list, and a second click meanwhile would start a second worker sending
// the same list again.
void ComposerTab::launch() {
    start(m_services.starter);
    m_campaignActive = true;
    m_enviar->setEnabled(false);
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
        // The worker stops at its next step, which may be a pause of half a minute away.
        m_progress->setText(QStringLiteral("Parando após o envio atual…"));
        m_progress->show();
    });
}

// The list's first rows go with the rest of the campaign; the worker reads the others a slice
// per visit, so a long list does not hold up the window. A resumed campaign's recipients come
// from the journal: the list is not read.
CampaignInput ComposerTab::campaignInput() const {
    const SessionState session = m_services.session ? m_services.session() : SessionState{};
    QList<QStringList> head = m_grid->rows(0, kRowsWithInput);
    const int rest = m_resume ? 0 : m_grid->rowCount() - static_cast<int>(head.size());
    const QList<CampaignTag> campaignTags = tags();
    m_handover.reset();
    if (rest > 0)
        m_handover = ListHandover{static_cast<int>(head.size()),
                                  m_grid->rowCount(),
                                  1 + static_cast<int>(campaignTags.size()),
                                  {},
                                  0};
    return {std::move(head),
            rest,
            m_memo->toPlainText(),
            campaignTags,
            m_attachment->sendAttachment(),
            m_attachment->attachmentPath(),
            m_attachment->extraFiles(),
            buttonSettings(),
            session.iPhone,
            session.offline,
            m_resume};
}

QList<QStringList> ComposerTab::gridRows(int first, int count) {
    if (!m_handover)
        return m_grid->rows(first, count);
    ListHandover& handover = *m_handover;
    QList<QStringList> rows;
    if (handover.kept) {
        rows = handover.kept->mid(first - handover.keptFrom, count);
    } else {
        rows = m_grid->rows(first, std::min(count, handover.end - first), handover.columns);
        handover.next = first + count;
    }
    if (first + count >= handover.end)
        m_handover.reset();
    return rows;
}

void ComposerTab::keepListForCampaign() {
    if (!m_handover || m_handover->kept)
        return;
    m_handover->kept =
        m_grid->rows(m_handover->next, m_handover->end - m_handover->next, m_handover->columns);
    m_handover->keptFrom = m_handover->next;
}

void ComposerTab::campaignStarted(int statusColumn) {
    m_handover.reset();
    m_banner->hide();
    m_parar->setEnabled(true);
    setCleaningEnabled(true);
    // Every column the campaign writes, made at once: widening a long list costs a pass
    // over all its cells. A resumed campaign brings its messages merged.
    const int tagCount = m_resume ? 0 : static_cast<int>(tags().size());
    m_grid->ensureColumns(
        std::max(statusColumn + 1, tagCount ? kFirstTagValueColumn + tagCount : 0));
    m_grid->setText(0, statusColumn, QStringLiteral("Status"));
    m_statusColumn = statusColumn;
}

CampaignNotice& ComposerTab::notice() {
    return *m_notice;
}

void ComposerTab::writeWorkingColumns(int row, const QString& merged,
                                      const QStringList& tagValues) {
    static_assert(kFirstTagValueColumn == kMergedColumn + 1);
    m_grid->setTexts(row, kMergedColumn, QStringList{merged} + tagValues);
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

void ComposerTab::showRecipients(const QList<QStringList>& grid) {
    m_grid->clearToOneRow();
    m_grid->setRowCount(static_cast<int>(grid.size()));
    for (int row = 0; row < grid.size(); ++row) {
        for (int column = 0; column < grid[row].size(); ++column)
            m_grid->setText(row, column, grid[row][column]);
    }
}

// A completed campaign leaves the tab idle with an empty list. A stopped one (by "Parar" or by
// "No" to the error question) keeps its message, tags, files and list with their statuses, so
// "Retomar" or a corrected new start is one click away.
void ComposerTab::campaignEnded(CampaignEnd end) {
    m_handover.reset();
    m_resume.reset();
    m_campaignActive = false;
    refreshJournalOffer();
    if (end == CampaignEnd::Refused) {
        m_enviar->setEnabled(true);
        return;
    }
    m_progress->hide();
    m_enviar->setText(kEnviar);
    m_enviar->setEnabled(true);
    m_memo->setEnabled(true);
    m_parar->setEnabled(false);
    if (end != CampaignEnd::Completed)
        return;
    clearTags();
    m_attachment->clearExtraFiles();
    m_memo->clear();
    m_attachment->reset();
    m_grid->clearToOneRow();
    m_statusColumn.reset();
}

} // namespace tulipax
