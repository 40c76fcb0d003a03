#pragma once

#include "campaigns/CampaignWorker.h"

#include <optional>

namespace tulipax {

// The worker of a contact campaign: sends the contacts tab's message, in the variant its
// attachment and button settings call for, to every number of its grid.
class TProcessaEnvio final : public CampaignWorker {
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
    const QString& attachmentBase64(const QString& path);

    // Read once: every recipient gets the same file.
    std::optional<QString> m_attachment;
};

} // namespace tulipax
