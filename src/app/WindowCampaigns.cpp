/*
 * Starts and stops the window's campaigns through one launcher that the factory makes on the first
 * start; a start that finds no launcher shows an error and does nothing.
 */
#include "app/WindowCampaigns.h"

#include "campaigns/CampaignLauncher.h"
#include "platform/Dialogs.h"

namespace tulipax {

namespace {
const QString kUnavailable =
    QStringLiteral("O envio não está disponível: o motor do WhatsApp Web não foi iniciado.");
}

WindowCampaigns::WindowCampaigns(Dialogs& dialogs, LauncherFactory factory)
    : m_dialogs{dialogs}
    , m_factory{std::move(factory)} {}

WindowCampaigns::~WindowCampaigns() = default;

CampaignLauncher* WindowCampaigns::launcher() {
    // While no launcher exists, each start asks the factory again and shows the error box again on
    // every failed try.
    if (!m_launcher)
        m_launcher = m_factory();
    if (!m_launcher)
        m_dialogs.error(kUnavailable);
    return m_launcher.get();
}

void WindowCampaigns::startContactCampaign(CampaignTab& tab) {
    if (CampaignLauncher* campaigns = launcher())
        campaigns->startContactCampaign(tab);
}

void WindowCampaigns::startGroupCampaign(CampaignTab& tab) {
    if (CampaignLauncher* campaigns = launcher())
        campaigns->startGroupCampaign(tab);
}

// Stopping never calls the factory: with no launcher made yet, there is nothing to stop.
void WindowCampaigns::stopCampaigns() {
    if (m_launcher)
        m_launcher->stopCampaigns();
}

} // namespace tulipax
