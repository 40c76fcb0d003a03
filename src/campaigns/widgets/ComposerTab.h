#pragma once

#include "campaigns/CampaignJournal.h"
#include "campaigns/CampaignTab.h"
#include "campaigns/widgets/AttachmentPanel.h"
#include "platform/ActionRunner.h"

#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

namespace tulipax {

class CampaignNoticeWindow;
class Dialogs;
class MessageMemo;
class RecipientGrid;
class SpreadsheetImportProgress;
class SpreadsheetImportTask;

// What the main window tells a campaign about the session when it starts.
struct SessionState {
    bool iPhone{};
    bool offline{};
};

// What both composer tabs work with; everything must outlive the tabs.
struct ComposerServices {
    Dialogs& dialogs;
    ActionRunner run;
    CampaignStarter& starter;
    std::function<SessionState()> session;
    // Read on the window's connection: the campaign to resume or export. Null when the
    // journal could not be opened; the tabs then offer neither.
    CampaignJournal* journal = nullptr;
};

// What the two composer tabs share: the recipient list imported from a workbook, the
// message, the attachment and further files, "Enviar", "Parar", the disabled "Pausar" and
// the progress line, and the campaign's view of all that. Each tab lays the controls out
// and adds its own.
class ComposerTab : public QWidget, public CampaignTab {
    Q_OBJECT
public:
    static const QString kImportFailure;

    CampaignInput campaignInput() const override;
    QList<QStringList> gridRows(int first, int count) override;
    void campaignStarted(int statusColumn) override;
    void writeWorkingColumns(int row, const QString& merged, const QStringList& tagValues) override;
    void showProgress(int row, int total) override;
    void setStatus(int row, int statusColumn, const QString& status) override;
    void showRecipients(const QList<QStringList>& grid) override;
    void campaignEnded(CampaignEnd end) override;
    CampaignNotice& notice() override;

    // Shows the latest campaign of this tab's kind from the journal: an interrupted or
    // stopped one with "Retomar" and "Exportar", a finished one with "Exportar" only.
    void refreshJournalOffer();

    QLabel* title() const { return m_title; }
    QPushButton* importar() const { return m_import; }
    RecipientGrid* grid() const { return m_grid; }
    MessageMemo* memo() const { return m_memo; }
    AttachmentPanel* attachment() const { return m_attachment; }
    QPushButton* enviar() const { return m_enviar; }
    QPushButton* parar() const { return m_parar; }
    QPushButton* pausar() const { return m_pausar; }
    QLabel* progress() const { return m_progress; }
    QFrame* journalBanner() const { return m_banner; }
    QLabel* journalText() const { return m_bannerText; }
    QPushButton* retomar() const { return m_retomar; }
    QPushButton* exportar() const { return m_exportar; }
    CampaignNoticeWindow* noticeWindow() const { return m_notice; }
    SpreadsheetImportTask& listReader() const { return *m_listReader; }
    SpreadsheetImportProgress* importProgress() const { return m_importProgress; }

protected:
    ComposerTab(ComposerServices services, const QString& title, const QStringList& placeholder,
                const AttachmentPanel::ListColumns& extraFileColumns, QWidget* parent);

    virtual CampaignKind kind() const = 0;
    // The merge tags both tabs' campaigns use, kept on the contacts tab.
    virtual QList<CampaignTag> tags() const = 0;
    virtual void clearTags() = 0;
    // The contacts tab's "55", digits-only and "Validar números".
    virtual void setCleaningEnabled(bool enabled) = 0;
    // The tab's own checks before a start, each refusal shown; true when one refused.
    virtual bool startRefused() { return false; }
    virtual void start(CampaignStarter& starter) = 0;
    virtual ButtonSettings buttonSettings() const { return {}; }

    // "Enviar", "Parar", "Pausar" and the progress line in one row.
    QWidget* buildActions();
    // Called before the list is rewritten: a starting campaign still reading it gets the rows
    // it has yet to read as they are now, so it sends to the list as it was when it began.
    void keepListForCampaign();

    ComposerServices m_services;

private:
    // The rows a starting campaign has yet to read, from `next` to `end`; `kept` holds them
    // from `next` on once the list was about to change under it.
    struct ListHandover {
        int next{};
        int end{};
        // The number and the tags' values: all the campaign reads of these rows.
        int columns{};
        std::optional<QList<QStringList>> kept;
        int keptFrom{};
    };

    void importWorkbook();
    void listRead();
    void listFailed(const QString& message);
    void readingChanged();
    void startClicked();
    void launch();
    void stopClicked();
    void clearLastStatuses();
    void buildJournalBanner();
    void resumeClicked();
    std::optional<CampaignSummary> releasedStranded(std::optional<CampaignSummary> latest) const;
    void exportClicked();

    QLabel* m_title{};
    QPushButton* m_import{};
    RecipientGrid* m_grid{};
    MessageMemo* m_memo{};
    AttachmentPanel* m_attachment{};
    QPushButton* m_enviar{};
    QPushButton* m_parar{};
    QPushButton* m_pausar{};
    QLabel* m_progress{};
    QFrame* m_banner{};
    QLabel* m_bannerText{};
    QPushButton* m_retomar{};
    QPushButton* m_exportar{};
    CampaignNoticeWindow* m_notice{};
    // The list is read off the window's thread; the grid is filled when it is done.
    SpreadsheetImportTask* m_listReader{};
    SpreadsheetImportProgress* m_importProgress{};
    // The campaign the banner shows, and the one the next start resumes.
    std::optional<qint64> m_offered;
    std::optional<ResumeRequest> m_resume;
    // Where the last campaign wrote its statuses, while the list still shows them.
    std::optional<int> m_statusColumn;
    // From "Enviar" until the campaign's end.
    bool m_campaignActive{};
    // Begun by campaignInput(), which hands over the list's first rows only.
    mutable std::optional<ListHandover> m_handover;
};

} // namespace tulipax
