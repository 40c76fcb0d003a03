#pragma once

#include "campaigns/CampaignStep.h"
#include "campaigns/CampaignTab.h"
#include "campaigns/SendVariants.h"
#include "campaigns/WindowThread.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

namespace tulipax {

class CampaignEngine;
class Clock;
class Dialogs;
class DoNotSendList;
class ErrorList;
class RandomSource;

// Everything a campaign worker is handed when it starts. The references outlive the worker:
// they belong to the main window, which lives as long as the program.
struct CampaignContext {
    CampaignTab& tab;
    CampaignEngine& engine;
    Clock& clock;
    RandomSource& random;
    Dialogs& dialogs;
    CampaignNotice& notice;
    // Lives on the window's thread; every control, dialog and engine call runs there.
    QObject& window;
    std::atomic<bool>& stop;
    ErrorList& errors;
    ExitListState exitList;
    // The worker opens its own connection to it for the do-not-send lookup.
    QString databaseFile;
};

// One campaign run on a thread of its own: the start checks, the recipient loop with its
// pauses, the error question every third failure, the stop flag, the do-not-send lookup, the
// sending, the status cells and the end of the run. The pauses run here, on the worker;
// everything else is marshalled to the window's thread. The contact and the group worker
// differ only in what the hooks below give.
class CampaignWorker : public QThread {
    Q_OBJECT
public:
    explicit CampaignWorker(CampaignContext context);
    ~CampaignWorker() override;

protected:
    void run() final;

    virtual int longPause() = 0;
    virtual int recipientWait() = 0;
    virtual QString chatIdSuffix() const = 0;
    virtual bool looksUpDoNotSend(bool tagsUsed) const = 0;
    virtual CampaignSteps stepsFor(const CampaignInput& input, const QString& chatId,
                                   const QString& message) = 0;

    RandomSource& random() const;
    const ExitListState& exitList() const;

private:
    struct RowOutcome;
    enum class RowSent { Failed, Sent, SentAndNextAnnounced };

    CampaignEnd campaign();
    CampaignEnd loop(const CampaignInput& input, const QStringList& merged, int statusColumn);
    QStringList mergeAll(const CampaignInput& input) const;
    bool goOnAfterErrors();
    bool questionDue() const;
    std::optional<int> rowToAnnounce(int next, int total) const;
    bool sendRow(const CampaignInput& input, int row, const QString& message, int statusColumn);
    RowSent sendSteps(const CampaignSteps& steps, int row, int statusColumn, const QString& cell,
                      int total);
    void failRow(int row, int statusColumn, const QString& cell, const QString& reason,
                 const QString& status, const QString& tipoerro);
    void notify(const QString& text);
    void addError(const QString& numerofone, const QString& tipoerro);
    DoNotSendList& doNotSend();
    void end(CampaignEnd how);

    CampaignContext m;
    WindowThread m_window;
    std::unique_ptr<DoNotSendList> m_doNotSend;
    // The exception count E, which brings up the error question, and every failure of
    // this campaign, which its final message reports.
    int m_exceptions = 0;
    int m_campaignErrors = 0;
};

} // namespace tulipax
