#pragma once

#include "campaigns/CampaignTab.h"

#include <functional>
#include <memory>

namespace tulipax {

class CampaignLauncher;
class Dialogs;

// The main window's campaigns. The launcher needs the composer's notice window and the
// engine, so it is made on the first "Enviar" rather than with the window; a window without
// an engine has nothing to send through and says so.
class WindowCampaigns final : public CampaignStarter {
public:
    // Returns null when there is no engine.
    using LauncherFactory = std::function<std::unique_ptr<CampaignLauncher>()>;

    WindowCampaigns(Dialogs& dialogs, LauncherFactory factory);
    ~WindowCampaigns() override;

    void startContactCampaign(CampaignTab& tab) override;
    void startGroupCampaign(CampaignTab& tab) override;
    void stopCampaigns() override;

private:
    CampaignLauncher* launcher();

    Dialogs& m_dialogs;
    LauncherFactory m_factory;
    std::unique_ptr<CampaignLauncher> m_launcher;
};

} // namespace tulipax
