#pragma once

#include "platform/DataRoot.h"

#include <QString>

namespace tulipax {

// The settings the main window gives its WhatsApp Web engine when it creates it. The
// script library address comes from AppEndpoints.
struct MainWindowEngineSettings {
    int scriptAutoUpdateTimeOutSecs{20};
    int autoDelayMsecs{1000};
    int secondsMonitor{4};
    int secondsMonitorWppCrash{30};
    QString receiveAttachmentPath{DataRoot::file(QStringLiteral("VOdezirAnexos/Recebidos"))};
    bool adjustNumberAutomatically{false};
    int phoneLength{8};
    bool allowOneDigitMore{false};
    int defaultCountryCode{55};
    // The QR code is shown in the browser host window itself.
    bool qrCodeInHostWindow{true};
};

} // namespace tulipax
