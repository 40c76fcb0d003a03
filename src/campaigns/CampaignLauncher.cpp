#include "campaigns/CampaignLauncher.h"

#include "campaigns/TProcessaEnvio.h"
#include "campaigns/TProcessaEnvioGrupos.h"
#include "chatbot/ChatbotStore.h"
#include "chatbot/NumberedReplies.h"
#include "data/Database.h"
#include "data/ShellSettings.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

namespace tulipax {

// Read and written on the window's thread only.
struct CampaignLauncher::MenuTarget {
    NumberedReplies* replies = nullptr;
};

CampaignLauncher::CampaignLauncher(Database& db, CampaignEngine& engine, Clock& clock,
                                   RandomSource& random, Dialogs& dialogs, QObject& window,
                                   ProcessStamp owner, const DeskIdentity& me)
    : m_db{db}
    , m_engine{engine}
    , m_clock{clock}
    , m_random{random}
    , m_dialogs{dialogs}
    , m_window{window}
    , m_owner{owner}
    , m_lease{std::make_unique<DeskLease>(db, clock, DeskLease::Kind::Campaign, me)}
    , m_menus{std::make_shared<MenuTarget>()} {
    QObject::connect(m_lease.get(), &DeskLease::lost, m_lease.get(),
                     [this](const QString& message) {
                         stopCampaigns();
                         m_dialogs.warning(message);
                     });
}

CampaignLauncher::~CampaignLauncher() {
    stopCampaigns();
    // The window lets its chatbot go before its campaigns: menus still on their way to the
    // window's thread are dropped rather than handed to it.
    m_menus->replies = nullptr;
    // A worker may be waiting for the window's thread (this one): keep delivering its calls
    // until it has ended.
    for (const QPointer<CampaignWorker>& worker : std::as_const(m_workers)) {
        while (worker && !worker->wait(QDeadlineTimer{10}))
            QCoreApplication::processEvents();
    }
}

void CampaignLauncher::startContactCampaign(CampaignTab& tab) {
    start<TProcessaEnvio>(tab);
}

void CampaignLauncher::startGroupCampaign(CampaignTab& tab) {
    start<TProcessaEnvioGrupos>(tab);
}

void CampaignLauncher::stopCampaigns() {
    m_stop = true;
}

void CampaignLauncher::setNumberedReplies(NumberedReplies* replies) {
    m_menus->replies = replies;
}

bool CampaignLauncher::running() const {
    return std::any_of(m_workers.cbegin(), m_workers.cend(),
                       [](const QPointer<CampaignWorker>& w) { return w && !w->isFinished(); });
}

const ErrorList& CampaignLauncher::errors() const {
    return m_errors;
}

// The settings are read before the lease is taken, so a failure to read them leaves no lease
// held by a desk that sends nothing.
template <class Worker> void CampaignLauncher::start(CampaignTab& tab) {
    ExitListState exitList = readExitList();
    const ButtonForm buttonForm = readButtonForm();
    if (const std::optional<DeskLease::Holder> holder = m_lease->take())
        throw DatabaseError{m_lease->refusal(*holder)};
    CampaignContext context{tab,
                            m_engine,
                            m_clock,
                            m_random,
                            m_dialogs,
                            m_window,
                            m_stop,
                            m_errors,
                            std::move(exitList),
                            m_db.fileName()};
    context.owner = m_owner;
    context.buttonForm = buttonForm;
    context.rememberMenu = [target = m_menus](const QString& chatId,
                                              const QList<NumberedChoice>& choices) {
        if (target->replies)
            target->replies->remember(chatId, choices);
    };
    m_stop = false;
    m_workers.removeIf([](const QPointer<CampaignWorker>& w) { return w.isNull(); });
    auto* worker = new Worker{std::move(context)}; // frees itself when it ends (below)
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Delivered on the window's thread, and dropped with the lease when the launcher goes.
    QObject::connect(worker, &QThread::finished, m_lease.get(), [this] {
        if (--m_sending == 0)
            m_lease->release();
    });
    ++m_sending;
    m_workers.append(worker);
    worker->start();
}

ExitListState CampaignLauncher::readExitList() {
    ShellSettings settings{m_db};
    return {settings.exitSwitch(1), settings.exitSwitch(2),
            ChatbotStore{m_db}.replyText(QStringLiteral("IDENTIFICAMSG"))};
}

ButtonForm CampaignLauncher::readButtonForm() {
    return ShellSettings{m_db}.numberedMenus() ? ButtonForm::NumberedText : ButtonForm::Interactive;
}

} // namespace tulipax
