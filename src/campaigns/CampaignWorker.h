#pragma once

#include "campaigns/CampaignJournal.h"
#include "campaigns/CampaignStep.h"
#include "campaigns/CampaignTab.h"
#include "campaigns/JournalProcess.h"
#include "campaigns/SendVariants.h"
#include "campaigns/WindowThread.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace tulipax {

class CampaignEngine;
class Clock;
class Database;
class Dialogs;
class DoNotSendList;
class ErrorList;
class RandomSource;
struct CampaignRowOutcome;

// Everything a campaign worker is handed when it starts. The references outlive the worker:
// they belong to the main window, which lives as long as the program.
struct CampaignContext {
    CampaignTab& tab;
    CampaignEngine& engine;
    Clock& clock;
    RandomSource& random;
    Dialogs& dialogs;
    // Lives on the window's thread; every control, dialog and engine call runs there.
    QObject& window;
    std::atomic<bool>& stop;
    ErrorList& errors;
    ExitListState exitList;
    // The window's database: the worker opens its own connection to the same file or server
    // for the journal and the do-not-send lookup.
    const Database& database;
    // Who owns the campaign in the journal: this process.
    ProcessStamp owner;
    // The setting "Botoes" as the campaign started, and where the numbered options sent to a
    // chat are remembered for the chatbot (called on the window's thread; may be empty).
    ButtonForm buttonForm = ButtonForm::Interactive;
    std::function<void(const QString& chatId, const QList<NumberedChoice>& choices)> rememberMenu;
};

// Ends a worker the way a killed process ends it: nothing more reaches the journal or the
// tab, and the worker's connections are simply dropped. Thrown by a test's seam (its clock)
// to leave a campaign behind as a crash would.
struct WorkerKilled {};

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

    virtual CampaignKind kind() const = 0;
    virtual int longPause() = 0;
    virtual int recipientWait() = 0;
    virtual QString chatIdSuffix() const = 0;
    virtual bool looksUpDoNotSend(bool tagsUsed) const = 0;
    virtual CampaignSteps stepsFor(const CampaignInput& input, const QString& chatId,
                                   const QString& message, bool tagsUsed) = 0;

    RandomSource& random() const;
    const ExitListState& exitList() const;
    ButtonForm buttonForm() const;
    // Hands the chatbot the numbered options just sent to `chatId`, on the window's thread,
    // ahead of the row's engine calls.
    void rememberMenu(const QString& chatId, const QList<NumberedChoice>& choices);

private:
    struct Recipient;
    struct Plan;
    enum class RowSent { Failed, Sent, SentAndNextAnnounced };

    CampaignEnd campaign();
    void readRestOfList(CampaignInput& input);
    Plan freshPlan(const CampaignInput& input);
    Plan resumedPlan(const CampaignInput& session);
    void openJournal();
    void finishJournal(CampaignEnd how);
    void abandonJournal();
    CampaignEnd loop(const Plan& plan);
    QStringList mergeAll(const CampaignInput& input) const;
    bool goOnAfterErrors();
    bool questionDue() const;
    std::optional<int> rowToAnnounce(const Plan& plan, qsizetype next) const;
    bool stopRequested() const;
    bool sendRow(const Plan& plan, qsizetype index);
    std::optional<CampaignSteps> startRow(const Plan& plan, const Recipient& recipient);
    RowSent sendSteps(const CampaignSteps& steps, const Plan& plan, qsizetype index);
    bool callsFailed(const CampaignSteps& calls, CampaignRowOutcome& outcome);
    void noticeRefused(const Plan& plan, qsizetype index, const QString& refusal);
    void failRow(int row, int statusColumn, const QString& cell, const QString& reason,
                 const QString& status, const QString& tipoerro);
    void waitForEngine();
    void notify(const QString& text);
    void addError(const QString& numerofone, const QString& tipoerro);
    DoNotSendList& doNotSend();
    void end(CampaignEnd how);

    CampaignContext m;
    WindowThread m_window;
    std::unique_ptr<DoNotSendList> m_doNotSend;
    // The journal on the worker's own connection; made on the worker's thread, and gone
    // before that connection.
    std::unique_ptr<Database> m_db;
    std::unique_ptr<CampaignJournal> m_journal;
    std::optional<qint64> m_campaign;
    // Ready once the current row's commands have left the engine's pause for the page.
    std::future<void> m_commandsLeft;
    // The exception count E, which brings up the error question, and every failure of
    // this campaign, which its final message reports.
    int m_exceptions = 0;
    int m_campaignErrors = 0;
    // Recipients this run reached with the message, for the final message.
    int m_sent = 0;
};

} // namespace tulipax
