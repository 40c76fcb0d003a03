#pragma once

#include "campaigns/CampaignTab.h"
#include "campaigns/widgets/AttachmentPanel.h"
#include "platform/ActionRunner.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace tulipax {

class Dialogs;
class MessageMemo;
class RecipientGrid;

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
    void campaignStarted(int statusColumn) override;
    void writeWorkingColumns(int row, const QString& merged, const QStringList& tagValues) override;
    void showProgress(int row, int total) override;
    void setStatus(int row, int statusColumn, const QString& status) override;
    void campaignEnded(CampaignEnd end) override;

    QLabel* title() const { return m_title; }
    QPushButton* importar() const { return m_import; }
    RecipientGrid* grid() const { return m_grid; }
    MessageMemo* memo() const { return m_memo; }
    AttachmentPanel* attachment() const { return m_attachment; }
    QPushButton* enviar() const { return m_enviar; }
    QPushButton* parar() const { return m_parar; }
    QPushButton* pausar() const { return m_pausar; }
    QLabel* progress() const { return m_progress; }

protected:
    ComposerTab(ComposerServices services, const QString& title, const QStringList& placeholder,
                const AttachmentPanel::ListColumns& extraFileColumns, QWidget* parent);

    // The merge tags both tabs' campaigns use, kept on the contacts tab.
    virtual QList<CampaignTag> tags() const = 0;
    virtual void clearTags() = 0;
    // The contacts tab's "55", digits-only and "Validar números".
    virtual void setCleaningEnabled(bool enabled) = 0;
    // The tab's own checks before a start, each refusal shown; true when one refused.
    virtual bool startRefused() { return false; }
    virtual void start(CampaignStarter& starter) = 0;
    virtual ButtonSettings buttonSettings() const { return {}; }
    // What an abort resets beyond the common controls.
    virtual void abortReset() {}

    // "Enviar", "Parar", "Pausar" and the progress line in one row.
    QWidget* buildActions();

    ComposerServices m_services;

private:
    void importWorkbook();
    void startClicked();
    void stopClicked();

    QLabel* m_title{};
    QPushButton* m_import{};
    RecipientGrid* m_grid{};
    MessageMemo* m_memo{};
    AttachmentPanel* m_attachment{};
    QPushButton* m_enviar{};
    QPushButton* m_parar{};
    QPushButton* m_pausar{};
    QLabel* m_progress{};
};

} // namespace tulipax
