#pragma once

#include "campaigns/CampaignWorker.h"

namespace tulipax {

// The worker of a group campaign: sends the group tab's message, or its file with the
// message as caption, to every group code of its grid.
class TProcessaEnvioGrupos final : public CampaignWorker {
    Q_OBJECT
public:
    using CampaignWorker::CampaignWorker;

private:
    CampaignKind kind() const override;
    int longPause() override;
    int recipientWait() override;
    QString chatIdSuffix() const override;
    bool looksUpDoNotSend(bool tagsUsed) const override;
    CampaignSteps stepsFor(const CampaignInput& input, const QString& chatId,
                           const QString& message, bool tagsUsed) override;
};

} // namespace tulipax
