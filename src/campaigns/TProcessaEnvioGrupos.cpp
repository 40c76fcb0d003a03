/*
 * Group-campaign worker: it fills in the CampaignWorker hooks with the group chat suffix, a
 * do-not-send lookup only when tags are used, and each group's steps taken straight from
 * SendVariants::groupSteps.
 */
#include "campaigns/TProcessaEnvioGrupos.h"

#include "platform/RandomSource.h"

namespace tulipax {

CampaignKind TProcessaEnvioGrupos::kind() const {
    return CampaignKind::Groups;
}

int TProcessaEnvioGrupos::longPause() {
    // Unlike the contact worker's, this long pause is the same on every call.
    return 120000;
}

int TProcessaEnvioGrupos::recipientWait() {
    return random().bounded(21000, 30000);
}

QString TProcessaEnvioGrupos::chatIdSuffix() const {
    return QStringLiteral("@g.us");
}

// Groups are checked against the list only in merged campaigns.
bool TProcessaEnvioGrupos::looksUpDoNotSend(bool tagsUsed) const {
    return tagsUsed;
}

CampaignSteps TProcessaEnvioGrupos::stepsFor(const CampaignInput& input, const QString& chatId,
                                             const QString& message, bool tagsUsed) {
    return SendVariants::groupSteps(input, exitList(), chatId, message, tagsUsed);
}

} // namespace tulipax
