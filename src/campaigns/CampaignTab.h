#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tulipax {

// One merge tag of the composer's list, in creation order; the i-th tag takes its values
// from grid column 1 + i.
struct CampaignTag {
    QString tag;
    bool tipoarquivo = false;
    int posicao = 0;
};

enum class ButtonType { SemBotao, Url, Ligacao, Resposta };

// The contacts tab's "Tipo botão", "Rótulo", "Link" and "Preview?".
struct ButtonSettings {
    ButtonType type = ButtonType::SemBotao;
    QString rotulo;
    QString link;
    bool preview = false;
};

// A campaign of the journal taken up again: what it still has to send comes from the
// journal, not from the tab's grid.
struct ResumeRequest {
    qint64 campaign{};
    // Recipients whose send began but was never confirmed are sent again only when true;
    // otherwise they are skipped.
    bool resendUnconfirmed{};
};

// Everything one campaign sends, read from the composer's tab once, when its worker
// starts: the campaign does not change under the worker while it runs.
struct CampaignInput {
    // Row 0 holds the sheet's titles and is never sent to; every row has the same width.
    QList<QStringList> grid;
    // Rows of the tab's list after those in `grid`, which the worker reads with
    // CampaignTab::gridRows, a slice per visit: copying a long list in one visit would hold
    // the window up. Those rows may stop after the last column a campaign reads (the number
    // and one column per tag).
    int rowsToRead = 0;
    QString message;
    // The contacts tab's tag list (the group tab has none of its own).
    QList<CampaignTag> tags;
    bool sendAttachment = false;
    QString attachmentPath;
    // The tab's extra-file list, in order.
    QStringList extraFiles;
    // Contacts tab only.
    ButtonSettings buttons;
    // From the main window: its phone kind is "iPhone", its connection status reads
    // "Você está off-line".
    bool iPhone = false;
    bool offline = false;
    // Set for a resumed campaign: the grid, message, tags and files above are then ignored.
    std::optional<ResumeRequest> resume;
};

enum class CampaignEnd {
    Refused,   // a start check failed; nothing was changed
    Completed, // every row was processed: completion reset
    Stopped,   // the stop flag: abort reset
    Aborted,   // "No" to the error question: abort reset
};

// The auto-closing notice of a failed recipient: the window "Atenção!" with the text in red
// bold over "Esta mensagem fechará automaticamente e o processo continuará". Shown and
// closed on the window's thread; the worker waits in between.
class CampaignNotice {
public:
    virtual ~CampaignNotice() = default;
    virtual void showNotice(const QString& text) = 0;
    virtual void closeNotice() = 0;
};

// A composer tab as its worker sees it. The worker makes every one of these calls on the
// window's thread (it marshals them), one call per step, so a user's click and a worker's
// update never interleave inside one control update.
class CampaignTab {
public:
    virtual ~CampaignTab() = default;

    virtual CampaignInput campaignInput() const = 0;
    // `count` rows of the list from `first` on, as campaignInput() would have given them
    // when it was called: the rows it left to read (rowsToRead), in order, at least as wide
    // as the number and the tags' columns.
    virtual QList<QStringList> gridRows(int first, int count) {
        (void)first;
        (void)count;
        return {};
    }
    // "Parar" and the three number-cleaning buttons enabled; `statusColumn` titled "Status".
    virtual void campaignStarted(int statusColumn) = 0;
    // The merge's working columns of one row: column 7 and columns 8 + i.
    virtual void writeWorkingColumns(int row, const QString& merged,
                                     const QStringList& tagValues) = 0;
    // "Enviar" reads "Aguarde..." and is disabled, the memo is disabled, the progress
    // label reads "Enviando mensagem <row> de <total>".
    virtual void showProgress(int row, int total) = 0;
    virtual void setStatus(int row, int statusColumn, const QString& status) = 0;
    // A resumed campaign's recipients as the journal knows them, shown in place of the
    // tab's own grid: row 0 holds the titles, column 0 the number, column 1 the state.
    virtual void showRecipients(const QList<QStringList>& grid) { (void)grid; }
    // The completion reset or the abort reset; the tab empties the shared tag list and its
    // own extra-file list.
    virtual void campaignEnded(CampaignEnd end) = 0;
    // The tab's own notice of a failed recipient: the contacts and the group campaign may run
    // at once, and neither may overwrite or close the other's.
    virtual CampaignNotice& notice() = 0;
};

// What the composer's "Enviar" and "Parar" ask for once their own checks passed. A contact
// campaign and a group campaign may run at once; they share the stop flag.
class CampaignStarter {
public:
    virtual ~CampaignStarter() = default;
    // Reopens the exit-list state, clears the stop flag and starts the tab's worker, which
    // makes the start checks. Throws on a database failure: the campaign does not start.
    virtual void startContactCampaign(CampaignTab& tab) = 0;
    virtual void startGroupCampaign(CampaignTab& tab) = 0;
    // Either tab's "Parar": every running campaign stops before its next recipient.
    virtual void stopCampaigns() = 0;
};

} // namespace tulipax
