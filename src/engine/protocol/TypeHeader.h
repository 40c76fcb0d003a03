#pragma once

#include <QString>
#include <QStringView>

namespace tulipax {

// The kinds of console message and of engine notification; the order is part of the
// protocol (the name lookup takes the first match in this order).
enum class TTypeHeader {
    Th_None,
    Th_GetAllContacts,
    Th_GetAllChats,
    Th_GetUnreadMessages,
    Th_GetAllGroupContacts,
    Th_GetBatteryLevel,
    Th_GetQrCodeForm,
    Th_GetQrCodeWEB,
    Th_GetMyNumber,
    Th_OnChangeConnect,
    Th_getIsDelivered,
    Th_GetReserv2,
    Th_GetReserv3,
    Th_GetReserv4,
    Th_GetReserv5,
    Th_GetReserv6,
    Th_GetReserv7,
    Th_GetCheckIsValidNumber,
    Th_GetCheckIsConnected,
    Th_GetProfilePicThumb,
    Th_getAllGroups,
    Th_getAllGroupAdmins,
    Th_Disconnected,
    Th_Disconnecting,
    Th_Connected,
    Th_ConnectedDown,
    Th_Connecting,
    Th_ConnectingFt_Desktop,
    Th_ConnectingFt_HTTP,
    Th_ConnectingNoPhone,
    Th_Destroy,
    Th_Destroying,
    Th_NewSyncContact,
    Th_Initializing,
    Th_Initialized,
    Th_Abort,
    Th_ForceDisconnect,
    Th_AlterConfig,
    Th_GetStatusMessage,
    Th_GetGroupInviteLink,
    Th_GetMe,
    Th_NewCheckIsValidNumber,
    Th_GetCheckIsBeta,
    Th_getMessageById,
    Th_SendFileMessage,
    Th_SendTextMessage,
    Th_SendListMessage,
    Th_SendTextMessageEx,
    Th_SendFileMessageEx,
    Th_SendListMessageEx,
    Th_IncomingiCall,
    Th_ProductCatalog,
    Th_WPPCrashMonitor,
    Th_CheckNumberExists,
    Th_getLastSeen,
    Th_getMessages,
};

inline constexpr int TypeHeaderCount = static_cast<int>(TTypeHeader::Th_getMessages) + 1;

enum class TTypeNumber { TypUndefined, TypContact, TypGroup, TypList };

enum class TQrCodeRet { TQR_Http, TQR_Img, TQR_Data };

// The declared name of a header, e.g. "Th_GetAllContacts".
QString typeHeaderName(TTypeHeader header);

// Message name -> header: trimmed and compared ignoring case, first an exact pass against
// the names without their "Th_" prefix, then a pass that accepts the first header name
// containing the message name.
TTypeHeader typeHeaderFromName(QStringView name);

} // namespace tulipax
