/*
 * Maps header kinds to their declared names and back. typeHeaderFromName trims and lower-cases the
 * input, without allocating when it is short ASCII, then hands it to lookupLower. lookupLower
 * searches tables that lowerNames builds once, on first use: first an exact match on the name
 * without its three-character prefix, then a substring match over the full names in header order.
 */
#include "engine/protocol/TypeHeader.h"

#include <array>
#include <vector>

namespace tulipax {
namespace {

// Indexed by the enum value, so the entries must stay in the same order as TTypeHeader.
constexpr std::array<const char*, TypeHeaderCount> headerNames{
    "Th_None",
    "Th_GetAllContacts",
    "Th_GetAllChats",
    "Th_GetUnreadMessages",
    "Th_GetAllGroupContacts",
    "Th_GetBatteryLevel",
    "Th_GetQrCodeForm",
    "Th_GetQrCodeWEB",
    "Th_GetMyNumber",
    "Th_OnChangeConnect",
    "Th_getIsDelivered",
    "Th_GetReserv2",
    "Th_GetReserv3",
    "Th_GetReserv4",
    "Th_GetReserv5",
    "Th_GetReserv6",
    "Th_GetReserv7",
    "Th_GetCheckIsValidNumber",
    "Th_GetCheckIsConnected",
    "Th_GetProfilePicThumb",
    "Th_getAllGroups",
    "Th_getAllGroupAdmins",
    "Th_Disconnected",
    "Th_Disconnecting",
    "Th_Connected",
    "Th_ConnectedDown",
    "Th_Connecting",
    "Th_ConnectingFt_Desktop",
    "Th_ConnectingFt_HTTP",
    "Th_ConnectingNoPhone",
    "Th_Destroy",
    "Th_Destroying",
    "Th_NewSyncContact",
    "Th_Initializing",
    "Th_Initialized",
    "Th_Abort",
    "Th_ForceDisconnect",
    "Th_AlterConfig",
    "Th_GetStatusMessage",
    "Th_GetGroupInviteLink",
    "Th_GetMe",
    "Th_NewCheckIsValidNumber",
    "Th_GetCheckIsBeta",
    "Th_getMessageById",
    "Th_SendFileMessage",
    "Th_SendTextMessage",
    "Th_SendListMessage",
    "Th_SendTextMessageEx",
    "Th_SendFileMessageEx",
    "Th_SendListMessageEx",
    "Th_IncomingiCall",
    "Th_ProductCatalog",
    "Th_WPPCrashMonitor",
    "Th_CheckNumberExists",
    "Th_getLastSeen",
    "Th_getMessages",
};

// A bare name longer than this gets no length bucket and is reached only by the substring pass;
// keys are bounded the same way.
constexpr qsizetype longestName = 64;

struct LowerNames {
    std::array<QString, TypeHeaderCount> full;
    std::array<QString, TypeHeaderCount> bare;
    // The headers by the length of their bare name, in header order: the exact pass runs
    // for every console line and compares only names of the right length.
    std::array<std::vector<int>, longestName + 1> bareByLength;
};

const LowerNames& lowerNames() {
    static const LowerNames names = [] {
        LowerNames result;
        for (int i = 0; i < TypeHeaderCount; ++i) {
            result.full[i] = QString::fromLatin1(headerNames[i]).toLower();
            // mid(3) drops the "th_" that every entry starts with.
            result.bare[i] = result.full[i].mid(3);
            if (result.bare[i].size() <= longestName)
                result.bareByLength[std::size_t(result.bare[i].size())].push_back(i);
        }
        return result;
    }();
    return names;
}

TTypeHeader lookupLower(QStringView key) {
    // An empty key is contained in every full name, so it is answered with Th_None before either
    // pass.
    if (key.isEmpty())
        return TTypeHeader::Th_None;
    const LowerNames& names = lowerNames();
    if (key.size() <= longestName) {
        // The exact pass must come first. For "connected" it yields Th_Connected, whereas the
        // substring pass alone would stop at Th_Disconnected, which comes earlier and contains the
        // same text.
        for (const int i : names.bareByLength[std::size_t(key.size())]) {
            if (names.bare[i] == key)
                return static_cast<TTypeHeader>(i);
        }
    }
    // The fallback takes the first full name containing the key: "battery" finds
    // Th_GetBatteryLevel. Because full names keep "th_", a key such as "th_getme" also matches
    // here.
    for (int i = 0; i < TypeHeaderCount; ++i) {
        if (names.full[i].contains(key))
            return static_cast<TTypeHeader>(i);
    }
    return TTypeHeader::Th_None;
}

} // namespace

QString typeHeaderName(TTypeHeader header) {
    const auto index = static_cast<int>(header);
    // A value outside the enum range, possible through a cast, gives an empty string.
    if (index < 0 || index >= TypeHeaderCount)
        return {};
    return QString::fromLatin1(headerNames[index]);
}

TTypeHeader typeHeaderFromName(QStringView name) {
    // Every console line is looked up: compare plain ASCII names without allocating.
    const QStringView trimmed = name.trimmed();
    std::array<char16_t, 64> buffer{};
    // Keys of at most 64 characters are lower-cased into the stack buffer; only A-Z changes, which
    // is what toLower does for ASCII.
    if (trimmed.size() <= qsizetype(buffer.size())) {
        bool ascii = true;
        for (qsizetype i = 0; i < trimmed.size() && ascii; ++i) {
            const char16_t c = trimmed.at(i).unicode();
            ascii = c < 0x80;
            buffer[std::size_t(i)] = (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
        }
        if (ascii)
            return lookupLower(QStringView{buffer.data(), trimmed.size()});
    }
    // Non-ASCII or longer input takes the allocating path, where toLower covers all of Unicode.
    return lookupLower(trimmed.toString().toLower());
}

} // namespace tulipax
