#pragma once

#include <QString>

namespace tulipax {

// Connection status of the engine, in the order the status texts are declared.
enum class TStatusType {
    Inject_Initialized,
    Inject_Initializing,
    Inject_Destroying,
    Inject_Destroy,
    Server_Disconnected,
    Server_Disconnecting,
    Server_Connected,
    Server_ConnectedDown,
    Server_Connecting,
    Server_ConnectingNoPhone,
    Server_ConnectingReaderCode,
    Server_TimeOut,
    Server_Rebooting,
};

// How the login code is presented: the engine's own QR window, the browser window itself,
// or nowhere (the application receives each code through OnGetQrCode).
enum class TFormQrCodeType { Ft_Desktop, Ft_Http, Ft_None };

// The text of `status` in the engine's current language.
QString statusText(TStatusType status);
// The declared name, e.g. "Server_Connected" (for logs and test messages).
QString statusName(TStatusType status);

} // namespace tulipax
