#pragma once

#include "engine/protocol/TypeHeader.h"

#include <QString>

namespace tulipax {

class TChatList;
class TClassAllGroupContacts;
class TGetMeClass;
class TIncomingiCall;
class TMessagesClass;
class TMessagesList;
class TProductsList;
class TResponseCheckIsConnected;
class TResponseCheckIsValidNumber;
class TResponseGetProfilePicThumb;
class TResponseStatusMessage;
class TResponsesendTextMessage;
class TRetornoAllContacts;
class TRetornoAllGroupAdmins;
class TRetornoAllGroups;
class TReturnCheckNumber;
class TReturnCheckNumberExists;
class TReturngetLastSeen;
class TWppCrashClass;

// The engine component as the console protocol reports to it: one call per kind of answer,
// each with the answer already in its own class, so nothing on the way casts it back. An
// object passed by reference is valid only during the call unless the protocol keeps it.
// Every call does nothing by default, so a reader that needs only some answers (a fuzzer,
// a benchmark) says only those; the engine component takes every one.
class EngineNotifications {
public:
    virtual ~EngineNotifications();

    // The notification centre for the headers that carry nothing: the connection states the
    // browser host reports and the page's acknowledgements.
    virtual void notify(TTypeHeader header);
    // The engine's error path.
    virtual void error(const QString& text, const QString& extra);

    // Answers with one value, as the page wrote it.
    virtual void batteryLevel(const QString& value);
    virtual void myNumber(const QString& value);
    virtual void isDelivered(const QString& value);
    virtual void checkIsBeta(const QString& value);
    virtual void groupInviteLink(const QString& invite);

    // Chats and messages.
    virtual void chatList(TChatList& chats);
    virtual void unreadMessages(TChatList& chats);
    virtual void messages(TChatList& chats);
    virtual void messageById(TMessagesList& messages);
    virtual void incomingCall(TIncomingiCall& call);

    // Sent-message confirmations.
    virtual void sentTextMessage(TMessagesClass& message);
    virtual void sentFileMessage(TMessagesClass& message);
    virtual void sentListMessage(TMessagesClass& message);
    virtual void sentTextMessageEx(TResponsesendTextMessage& answer);
    virtual void sentFileMessageEx(TResponsesendTextMessage& answer);
    virtual void sentListMessageEx(TResponsesendTextMessage& answer);

    // Contacts, groups and numbers.
    virtual void allContacts(TRetornoAllContacts& contacts);
    virtual void allGroups(TRetornoAllGroups& groups);
    virtual void allGroupAdmins(TRetornoAllGroupAdmins& admins);
    virtual void allGroupContacts(TClassAllGroupContacts& contacts);
    virtual void checkIsValidNumber(TResponseCheckIsValidNumber& check);
    virtual void newCheckIsValidNumber(TReturnCheckNumber& check);
    virtual void numberExists(TReturnCheckNumberExists& check);
    virtual void lastSeen(TReturngetLastSeen& seen);
    virtual void profilePicThumb(TResponseGetProfilePicThumb& picture);
    virtual void statusMessage(TResponseStatusMessage& status);

    // The session and the account.
    virtual void checkIsConnected(TResponseCheckIsConnected& check);
    virtual void me(TGetMeClass& me);
    virtual void productCatalog(TProductsList& products);
    virtual void crashMonitor(TWppCrashClass& report);
};

// Request-in-progress marks shared by the commands (which set them) and the protocol
// (which clears them when the answer arrives).
struct QueryMarks {
    bool gettingContact{};
    bool gettingGroups{};
    bool gettingChats{};
};

} // namespace tulipax
