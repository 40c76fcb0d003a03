/*
 * Gives every engine callback an empty body, so a subclass overrides only the answers it reads and
 * any other answer is dropped on arrival. The protocol calls these through virtual dispatch. A
 * default here neither copies nor keeps its argument, and it reports nothing back.
 */
#include "engine/protocol/EngineNotifications.h"

namespace tulipax {

// Defined out of line; it is virtual, so deleting a component through this base runs the
// subclass's destructor.
EngineNotifications::~EngineNotifications() = default;

// Connection states and acknowledgements vanish here unless overridden.
void EngineNotifications::notify(TTypeHeader) {}
// A reader that needs parse failures must override this; by default they leave no trace.
void EngineNotifications::error(const QString&, const QString&) {}

void EngineNotifications::batteryLevel(const QString&) {}
void EngineNotifications::myNumber(const QString&) {}
void EngineNotifications::isDelivered(const QString&) {}
void EngineNotifications::checkIsBeta(const QString&) {}
void EngineNotifications::groupInviteLink(const QString&) {}

// All three chat-list calls take the same class, so an override tells them apart only by which
// call it is.
void EngineNotifications::chatList(TChatList&) {}
void EngineNotifications::unreadMessages(TChatList&) {}
void EngineNotifications::messages(TChatList&) {}
void EngineNotifications::messageById(TMessagesList&) {}
void EngineNotifications::incomingCall(TIncomingiCall&) {}

// The text, file and list confirmations share one class, and the Ex forms share another; the call
// itself carries the kind.
void EngineNotifications::sentTextMessage(TMessagesClass&) {}
void EngineNotifications::sentFileMessage(TMessagesClass&) {}
void EngineNotifications::sentListMessage(TMessagesClass&) {}
void EngineNotifications::sentTextMessageEx(TResponsesendTextMessage&) {}
void EngineNotifications::sentFileMessageEx(TResponsesendTextMessage&) {}
void EngineNotifications::sentListMessageEx(TResponsesendTextMessage&) {}

void EngineNotifications::allContacts(TRetornoAllContacts&) {}
void EngineNotifications::allGroups(TRetornoAllGroups&) {}
void EngineNotifications::allGroupAdmins(TRetornoAllGroupAdmins&) {}
void EngineNotifications::allGroupContacts(TClassAllGroupContacts&) {}
void EngineNotifications::checkIsValidNumber(TResponseCheckIsValidNumber&) {}
void EngineNotifications::newCheckIsValidNumber(TReturnCheckNumber&) {}
void EngineNotifications::numberExists(TReturnCheckNumberExists&) {}
void EngineNotifications::lastSeen(TReturngetLastSeen&) {}
void EngineNotifications::profilePicThumb(TResponseGetProfilePicThumb&) {}
void EngineNotifications::statusMessage(TResponseStatusMessage&) {}

void EngineNotifications::checkIsConnected(TResponseCheckIsConnected&) {}
void EngineNotifications::me(TGetMeClass&) {}
void EngineNotifications::productCatalog(TProductsList&) {}
void EngineNotifications::crashMonitor(TWppCrashClass&) {}

} // namespace tulipax
