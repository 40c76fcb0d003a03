/*
 * Maps connection statuses to their translated texts and to their declared names, both by the
 * status's position in the enum.
 */
#include "engine/EngineTypes.h"

#include "engine/runtime/TranslatorInject.h"

#include <array>

namespace tulipax {

namespace {
// Indexed by the enum's numeric value, so it must keep TStatusType's declaration order; at()
// throws for a value outside these 13 entries.
constexpr std::array<const char*, 13> statusNames{
    "Inject_Initialized",       "Inject_Initializing",         "Inject_Destroying",
    "Inject_Destroy",           "Server_Disconnected",         "Server_Disconnecting",
    "Server_Connected",         "Server_ConnectedDown",        "Server_Connecting",
    "Server_ConnectingNoPhone", "Server_ConnectingReaderCode", "Server_TimeOut",
    "Server_Rebooting",
};
} // namespace

QString statusText(TStatusType status) {
    // The status texts are declared in the same order as the statuses.
    const int first = static_cast<int>(EngineText::StatusInjectInitialized);
    return engineText(static_cast<EngineText>(first + static_cast<int>(status)));
}

QString statusName(TStatusType status) {
    return QString::fromLatin1(statusNames.at(static_cast<std::size_t>(status)));
}

} // namespace tulipax
