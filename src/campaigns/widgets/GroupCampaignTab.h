#pragma once

#include "campaigns/widgets/ComposerTab.h"

namespace tulipax {

class ContactsCampaignTab;

// "Envio de mensagens em Grupos": a campaign to the groups whose codes the group extractor
// produced. Its campaigns use the contacts tab's merge tags and switch that tab's number
// tools on and off.
class GroupCampaignTab final : public ComposerTab {
    Q_OBJECT
public:
    // `contacts` must outlive this tab.
    GroupCampaignTab(ContactsCampaignTab& contacts, ComposerServices services,
                     QWidget* parent = nullptr);

    void setCleaningEnabled(bool enabled) override;
    QList<CampaignTag> tags() const override;
    void clearTags() override;

protected:
    CampaignKind kind() const override { return CampaignKind::Groups; }
    void start(CampaignStarter& starter) override;

private:
    ContactsCampaignTab& m_contacts;
};

} // namespace tulipax
