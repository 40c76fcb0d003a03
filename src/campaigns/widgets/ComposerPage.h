#pragma once

#include "campaigns/widgets/ComposerTab.h"
#include "platform/ActionRunner.h"
#include "platform/PlatformServices.h"
#include "widgets/PageFrame.h"

#include <functional>
#include <memory>

namespace tulipax {

class CampaignJournal;
class ContactsCampaignTab;
class Database;
class GroupCampaignTab;
class TemplateStore;

// The campaign composer page: a campaign to phone numbers and one to groups, each on its
// tab, started and stopped through the window's campaign starter. Campaigns a previous
// run of the program left unfinished are found here, when the page is made, and offered on
// their tab.
class ComposerPage final : public PageFrame {
    Q_OBJECT
public:
    // `db`, the platform's seams and `starter` must outlive the page; `session` tells a
    // starting campaign the phone kind and whether the window is offline.
    ComposerPage(Database& db, const PlatformServices& platform, ActionRunner run,
                 CampaignStarter& starter, std::function<SessionState()> session,
                 QWidget* parent = nullptr);
    ~ComposerPage() override;

    ContactsCampaignTab* contactsTab() const { return m_contacts; }
    GroupCampaignTab* groupsTab() const { return m_groups; }

signals:
    // "Resposta" was chosen and the user wants to create the button's chatbot reply now.
    void replyButtonRequested();

private:
    std::unique_ptr<TemplateStore> m_templates;
    std::unique_ptr<CampaignJournal> m_journal;
    ContactsCampaignTab* m_contacts{};
    GroupCampaignTab* m_groups{};
};

} // namespace tulipax
