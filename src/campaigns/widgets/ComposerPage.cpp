/*
 * Builds the campaign composer page with two tabs, one for phone numbers and one for groups, and
 * gives both tabs the same services. Before either tab exists, it opens the campaign journal and,
 * if the campaign lease can be taken, marks the journal's running campaigns as interrupted. Each
 * tab then reads the journal for its own kind and offers to resume. The groups tab is built from
 * the contacts tab, and the contacts tab's reply-button request is passed on as this page's own
 * signal.
 */
#include "campaigns/widgets/ComposerPage.h"

#include "campaigns/CampaignJournal.h"
#include "campaigns/TemplateStore.h"
#include "campaigns/widgets/ContactsCampaignTab.h"
#include "campaigns/widgets/GroupCampaignTab.h"
#include "data/DeskLease.h"

#include <QLayout>
#include <QTabWidget>

namespace tulipax {

ComposerPage::ComposerPage(Database& db, const PlatformServices& platform, ActionRunner run,
                           CampaignStarter& starter, std::function<SessionState()> session,
                           QWidget* parent)
    : PageFrame{QStringLiteral("Envio de mensagens"), parent}
    , m_templates{std::make_unique<TemplateStore>(db)} {
    const QTabWidget* tabs = addTabs(
        {QStringLiteral("Envio de mensagens "), QStringLiteral("Envio de mensagens em Grupos")});
    // If the journal cannot be made inside this action, m_journal stays null and the tabs get a
    // null journal. They then offer neither resume nor export.
    run(QStringLiteral("verificar as campanhas interrompidas"), [&] {
        m_journal = std::make_unique<CampaignJournal>(db, *platform.clock);
        // On a shared database another desk may be sending now, and its process only looks
        // gone from here: the campaigns are judged only while no desk holds the campaign's
        // lease (on the local file it is always free).
        DeskLease sending{db, *platform.clock, DeskLease::Kind::Campaign, DeskIdentity::current()};
        if (!sending.take())
            m_journal->markInterrupted();
    });
    const ComposerServices services{*platform.dialogs, run, starter, std::move(session),
                                    m_journal.get()};
    QWidget* contactsPage = tabs->widget(0);
    QWidget* groupsPage = tabs->widget(1);
    m_contacts = new ContactsCampaignTab{
        services, {*m_templates, *platform.dialogs, *platform.clock, run}, contactsPage};
    // The groups tab receives the contacts tab itself, so the contacts tab must be built first.
    m_groups = new GroupCampaignTab{*m_contacts, services, groupsPage};
    contactsPage->layout()->setContentsMargins(0, 0, 0, 0);
    contactsPage->layout()->addWidget(m_contacts);
    groupsPage->layout()->setContentsMargins(0, 0, 0, 0);
    groupsPage->layout()->addWidget(m_groups);
    // This runs only after the marking above, so an interrupted campaign already shows as
    // interrupted in its banner, with "Retomar".
    m_contacts->refreshJournalOffer();
    m_groups->refreshJournalOffer();
    connect(m_contacts, &ContactsCampaignTab::replyButtonRequested, this,
            &ComposerPage::replyButtonRequested);
}

ComposerPage::~ComposerPage() = default;

} // namespace tulipax
