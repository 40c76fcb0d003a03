#pragma once

#include "campaigns/CampaignTab.h"
#include "campaigns/ErrorList.h"
#include "campaigns/JournalProcess.h"
#include "campaigns/SendVariants.h"
#include "data/DeskLease.h"

#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>

class QObject;

namespace tulipax {

class CampaignEngine;
class CampaignWorker;
class Clock;
class Database;
class Dialogs;
class NumberedReplies;
class RandomSource;

// Starts and stops the campaigns of the composer's two tabs. It holds what they share for
// the whole program run: the stop flag and the error list. Each start reads the exit-list
// state afresh and hands the tab to a new worker, which frees itself when it ends. Desks sharing
// one database send one campaign list at a time: a start (or resume) first takes the
// campaigns' lease, held while any of this desk's campaigns runs; one refused names the desk
// that sends, and a lease lost meanwhile stops this desk's campaigns with a message.
class CampaignLauncher final : public CampaignStarter {
public:
    // `window` lives on the window's thread; everything here must outlive the launcher.
    // `owner` is who the journal records as sending the campaigns: this process.
    CampaignLauncher(Database& db, CampaignEngine& engine, Clock& clock, RandomSource& random,
                     Dialogs& dialogs, QObject& window,
                     ProcessStamp owner = ProcessStamp::current(),
                     const DeskIdentity& me = DeskIdentity::current());
    // Stops the running campaigns and lets them end.
    ~CampaignLauncher() override;

    CampaignLauncher(const CampaignLauncher&) = delete;
    CampaignLauncher& operator=(const CampaignLauncher&) = delete;

    // Throw DatabaseError when the exit-list state cannot be read, or with the refusal when
    // another desk is sending a campaign: nothing starts then.
    void startContactCampaign(CampaignTab& tab) override;
    void startGroupCampaign(CampaignTab& tab) override;
    void stopCampaigns() override;
    // The chatbot's numbered menus, where a contact campaign sending numbered text leaves its
    // options so that a customer's "1" answers its button. Null (the default) drops them.
    void setNumberedReplies(NumberedReplies* replies);

    bool running() const;
    const ErrorList& errors() const;

private:
    template <class Worker> void start(CampaignTab& tab);
    ExitListState readExitList();
    ButtonForm readButtonForm();

    Database& m_db;
    CampaignEngine& m_engine;
    Clock& m_clock;
    RandomSource& m_random;
    Dialogs& m_dialogs;
    QObject& m_window;
    ProcessStamp m_owner;
    std::atomic<bool> m_stop{false};
    ErrorList m_errors;
    QList<QPointer<CampaignWorker>> m_workers;
    std::unique_ptr<DeskLease> m_lease;
    // This desk's campaigns under way; the lease goes back when the last one ends.
    int m_sending{};
    // Shared with the menus the workers hand over, which may reach the window's thread after
    // the launcher is gone.
    struct MenuTarget;
    std::shared_ptr<MenuTarget> m_menus;
};

} // namespace tulipax
