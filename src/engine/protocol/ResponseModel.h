/*
 * Declares the classes that hold the page's JSON answers, each tied to a static field table that a
 * generic filler uses to set its members from a parsed simdjson document. TClassPadrao is the
 * shared base: it keeps the source text as a slice of a shared byte buffer, the message name and
 * its type header, and offers hooks that subclasses override to cut the text before parsing, fill
 * from the root element, or work on the raw text afterwards. Nested objects are held through
 * unique_ptr and arrays through ObjectList, so a whole answer tree is owned by, and freed with,
 * its root object. The parseResponse functions at the end are the entry points: the plain ones
 * fill an existing target, and the templates first create a default-constructed object of the
 * wanted type.
 */
#pragma once

#include "engine/protocol/JsonMapping.h"
#include "engine/protocol/TypeHeader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <string_view>
#include <vector>

namespace tulipax {

// Only a pointer is taken in this header, so the full type is not needed; the parseResponse
// comment says a null log is allowed.
class ProtocolLog;

// Time stamps and counters of the page; JSON numbers are doubles, so a wider type would
// add nothing but conversions.
using Extended = double;

// Each element is owned by the vector, so moving the vector keeps element addresses stable; a
// class holding one of these (or any unique_ptr member) can be moved but not copied.
template <class T> using ObjectList = std::vector<std::unique_ptr<T>>;

// Declares the table and name of a mapped class; the table is defined next to the class.
#define TULIPAX_MAPPED_CLASS(Name)                                                                 \
public:                                                                                            \
    const FieldTable& fieldTable() const override {                                                \
        return staticFieldTable();                                                                 \
    }                                                                                              \
    const char* className() const override {                                                       \
        return #Name;                                                                              \
    }                                                                                              \
    static const FieldTable& staticFieldTable();

// Base of every answer class: the text it was parsed from, the message name and its kind.
class TClassPadrao : public JsonMapped {
    // The macro leaves access at public and declares staticFieldTable, which is defined in a
    // source file; fieldTable returns that same table, so a call through a base reference reaches
    // the most derived class's table.
    TULIPAX_MAPPED_CLASS(TClassPadrao)
public:
    // The exact JSON text the object was parsed from; converted when asked for, as most
    // handlers never read it.
    QString JsonString() const {
        // Converts on each call, so a caller that reads it often should keep the result. With no
        // text set, the buffer is empty and the offset and size are 0, so this gives an empty
        // string. Example: owner `xx{"a":1}yy` with the slice at offset 2 and size 7 gives
        // `{"a":1}`.
        return QString::fromUtf8(m_jsonText.constData() + m_textFrom, m_textSize);
    }
    // Keeps `text`, which lies inside `owner`, by sharing the owner's bytes: a line of
    // several megabytes is not copied again for a text few handlers read.
    void setJsonString(const QByteArray& owner, std::string_view text) {
        // For empty text the reference to the owner is dropped, so a large buffer is not kept
        // alive for nothing. Qt's implicit sharing makes this copy share the owner's bytes; if the
        // owner is later changed, it detaches and this copy stays valid.
        m_jsonText = text.empty() ? QByteArray{} : owner;
        // The offset comes from pointer subtraction, so a non-empty `text` must point into
        // `owner`; a view into any other buffer would give a meaningless offset.
        m_textFrom = text.empty() ? 0 : text.data() - owner.constData();
        m_textSize = static_cast<qsizetype>(text.size());
    }
    QString Name;
    // Stays Th_None until parseResponse sets it from Name.
    TTypeHeader TypeHeader{TTypeHeader::Th_None};
    bool InjectWorking{};

    // Cut applied to the text before it is parsed (some answers wrap their object).
    virtual std::string_view inputCut(std::string_view text) const { return text; }
    // Fills the object from the parsed root; some answers unwrap nested members first.
    virtual void fillRoot(const simdjson::dom::element& root, FillErrors& errors);
    // Steps that need the raw text once the members are filled.
    virtual void afterParse(std::string_view text) { (void)text; }

private:
    // Together with the two fields below it describes one slice of a shared buffer, not a text of
    // its own; all three are changed only by setJsonString.
    QByteArray m_jsonText;
    qsizetype m_textFrom{};
    qsizetype m_textSize{};
};

// Base for answers whose whole payload is one text in Result.
class TClassPadraoString : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TClassPadraoString)
public:
    QString Result;
};

// Defined in the header because it is a template: each element type T gets its own table and its
// own owned Result list.
template <class T> class TClassPadraoList : public TClassPadrao {
public:
    // Owns its elements.
    ObjectList<T> Result;

    const FieldTable& fieldTable() const override { return staticFieldTable(); }
    // The same name is returned for every T; subclasses that use the macro replace both this and
    // fieldTable with their own.
    const char* className() const override { return "TClassPadraoList"; }
    static const FieldTable& staticFieldTable() {
        // A function-local static, built once per T on first use; C++ makes that first
        // initialization thread-safe. The table maps the key `result` to Result and refers to
        // TClassPadrao's table as well.
        static const FieldTable table{{field<&TClassPadraoList<T>::Result>("result")},
                                      &TClassPadrao::staticFieldTable()};
        return table;
    }
};

// Classes without members of their own that the page sends as opaque objects.
class TpollOptionsClass final : public TClassPadrao {
    // Has only the macro's members, so filling it keeps just the base data.
    TULIPAX_MAPPED_CLASS(TpollOptionsClass)
};
class TinteractiveAnnotationsClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TinteractiveAnnotationsClass)
};
class TscansSidecarClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TscansSidecarClass)
};
class TtcTokenClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TtcTokenClass)
};
class TunsyncedButtonRepliesClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TunsyncedButtonRepliesClass)
};

class TProfilePicThumbObjClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TProfilePicThumbObjClass)
public:
    QString Eurl, Id, Img, ImgFull, Tag;
};

class TLastReceivedKeyClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TLastReceivedKeyClass)
public:
    // TLastReceivedKeyClass and TidClass have the same members but are separate types, each with
    // its own table and name.
    QString _serialized;
    bool FromMe{};
    QString Id;
    QString Remote;
};

class TidClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TidClass)
public:
    QString _serialized;
    bool FromMe{};
    QString Id;
    QString Remote;
};

class TButtonsClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TButtonsClass)
public:
    QString ID, DisplayText, Subtype, SelectionId, url, phoneNumber;
};

class TcallButtonClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TcallButtonClass)
public:
    QString displayText, phoneNumber;
};

class TurlButtonClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TurlButtonClass)
public:
    QString displayText, url;
};

class TquickReplyButtonClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TquickReplyButtonClass)
public:
    QString displayText, id;
};

class ThydratedButtonsClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(ThydratedButtonsClass)
public:
    // Kept as Extended like the page's other numbers; each button kind below is filled into its
    // own list.
    Extended index{};
    ObjectList<TquickReplyButtonClass> quickReplyButton;
    ObjectList<TurlButtonClass> urlButton;
    ObjectList<TcallButtonClass> callButton;
};

class TSingleSelectReplyClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TSingleSelectReplyClass)
public:
    QString SelectedRowId;
};

class TlistResponseClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TlistResponseClass)
public:
    QString Description;
    Extended ListType{};
    // A default unique_ptr is null, so this stays null unless filling creates the nested object;
    // readers must check it first.
    std::unique_ptr<TSingleSelectReplyClass> SingleSelectReply;
    QString Title;
};

class TunreadMentionsOfMeClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TunreadMentionsOfMeClass)
public:
    QString Id;
    Extended timestamp{};
};

class TmsgUnsyncedButtonReplyMsgsClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TmsgUnsyncedButtonReplyMsgsClass)
public:
    ObjectList<TunsyncedButtonRepliesClass> unsyncedButtonReplies;
    ObjectList<TidClass> id;
};

class TSenderClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TSenderClass)
public:
    QString FormattedName;
    QString Id;
    // All flags default to false, which is what a reader sees when the page leaves a key out.
    bool IsBusiness{}, IsEnterprise{}, IsMe{}, IsMyContact{}, IsPSA{}, IsUser{}, IsWAContact{};
    QStringList Labels;
    std::unique_ptr<TProfilePicThumbObjClass> ProfilePicThumbObj;
    QString ProfilePicThumb;
    QString Pushname;
    bool StatusMute{};
    QString Type;
    QString Name;
    QString verifiedName;
    Extended isContactSyncCompleted{};
};

class TContactClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TContactClass)
public:
    QString Id;
    QString Name;
    QString pushname;
    QString Type;
    QString verifiedName;
    QString msgs;
    bool statusMute{};
    QString sectionHeader;
    QStringList Labels;
    QString FormattedName;
    bool IsMe{}, IsMyContact{}, IsPSA{}, IsBusiness{}, IsEnterprise{}, IsUser{}, IsWAContact{};
    QString ProfilePicThumb;
    std::unique_ptr<TProfilePicThumbObjClass> ProfilePicThumbObj;
    Extended isContactSyncCompleted{};
    QString shortName;
    QString privacyMode;
    Extended verifiedLevel{};
};

class TMediaDataPreviewClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TMediaDataPreviewClass)
public:
    // Unlike most counters here, this is a 32-bit integer rather than Extended.
    qint32 _retainCount{};
    bool _inAutoreleasePool{};
    bool released{};
    QString body;
    QString _b64;
    QString _mimetype;
};

class TMediaDataClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TMediaDataClass)
public:
    QString type;
    QString mediaStage;
    Extended size{};
    QString filehash;
    QString mimetype;
    bool mediaBlob{};
    QString renderableUrl;
    qint32 fullHeight{};
    qint32 fullWidth{};
    double aspectRatio{};
    Extended animationDuration{};
    bool animatedAsNewMsg{};
    bool _swStreamingSupported{};
    bool _listeningToSwSupport{};
    std::unique_ptr<TMediaDataPreviewClass> preview;
    bool isViewOnce{};
    QString staticUrl;
    bool isVcardOverMmsDocument{};
};

// A plain object in the page's answers (not an answer class of its own).
class TQuotedMsgObjClass final : public JsonMapped {
    TULIPAX_MAPPED_CLASS(TQuotedMsgObjClass)
public:
    QString type;
    QString Author;
    QString Body;
    QString Caption;
    QString ChatId;
    QString Footer;
    QString From;
    bool FromMe{};
    bool HasReaction{};
    ObjectList<ThydratedButtonsClass> HydratedButtons;
    QString Id;
    bool IsDynamicReplyButtonsMsg{}, IsForwarded{}, IsFromTemplate{}, IsMdHistoryMsg{},
        IsVcardOverMmsDocument{};
    QStringList Labels;
    Extended LastPlaybackProgress{};
    QStringList MentionedJidList;
    QStringList PollOptions;
    bool ProductHeaderImageRejected{}, PttForwardedFeaturesEnabled{};
    QString Self;
    std::unique_ptr<TSenderClass> Sender;
    bool Star{};
    QString To;
};

class TquotedMsgClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TquotedMsgClass)
public:
    QString type;
    bool isFromTemplate{};
    ObjectList<ThydratedButtonsClass> hydratedButtons;
    QString body, caption, footer;
};

// Needed because TMessagesClass owns a TChatClass while TChatClass is itself a list of
// TMessagesClass, so neither can be fully defined before the other.
class TChatClass;

class TMessagesClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TMessagesClass)
public:
    // Declared here and defined out of line because unique_ptr<TChatClass> needs the complete type
    // wherever the destructor is generated, and TChatClass is only forward-declared at this point.
    TMessagesClass();
    ~TMessagesClass() override;

    QString Id;
    QString Body;
    QString Type;
    Extended T{};
    QString NotifyName;
    QString From;
    QString To;
    QString Self;
    Extended Ack{};
    bool Invis{};
    bool IsNewMsg{};
    bool Star{};
    bool RecvFresh{};
    Extended Lat{};
    Extended Lng{};
    QString SubType;
    QString Caption;
    QString deprecatedMms3Url;
    QString directPath;
    QString mimetype;
    QString filehash;
    QString uploadhash;
    Extended Size{};
    QString filename;
    QString mediaKey;
    Extended mediaKeyTimestamp{};
    Extended pageCount{};
    bool Broadcast{};
    QStringList MentionedJidList;
    ObjectList<TButtonsClass> Buttons;
    bool IsForwarded{};
    QStringList Labels;
    std::unique_ptr<TSenderClass> Sender;
    Extended Timestamp{};
    QString Content;
    bool IsGroupMsg{};
    bool IsMMS{};
    bool IsMedia{};
    bool IsNotification{};
    bool IsPSA{};
    // An owned, separate chat object, not a link back to a chat that holds this message;
    // destroying the message destroys it too.
    std::unique_ptr<TChatClass> Chat;
    QString ChatId;
    std::unique_ptr<TQuotedMsgObjClass> quotedMsgObj;
    std::unique_ptr<TMediaDataClass> MediaData;
    QString profilePicThumb;
    QString selectedButtonId;
    bool isDynamicReplyButtonsMsg{};
    QString selectedId;
    Extended selectedIndex{};
    bool isVcardOverMmsDocument{};
    QString quotedParticipant;
    QString quotedStanzaID;
    bool isMdHistoryMsg{};
    bool requiresDirectConnection{};
    bool pttForwardedFeaturesEnabled{};
    bool hasReaction{};
    bool ephemeralOutOfSync{};
    bool fromMe{};
    std::unique_ptr<TquotedMsgClass> quotedMsg;
    Extended rowId{};
    bool isViewOnce{};
    Extended width{};
    Extended height{};
    QString staticUrl;
    // A list of plain numbers, unlike the object lists beside it.
    QList<Extended> scanLengths;
    std::unique_ptr<TscansSidecarClass> scansSidecar;
    bool isFromTemplate{};
    std::unique_ptr<TpollOptionsClass> pollOptions;
    bool productHeaderImageRejected{};
    ObjectList<TinteractiveAnnotationsClass> interactiveAnnotations;
    QString encFilehash;
    Extended lastPlaybackProgress{};
    QString urlText;
    QString urlNumber;
    QString footer;
    QString title;
    std::unique_ptr<TlistResponseClass> listResponse;
};

class TChatStatesClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TChatStatesClass)
public:
    QString Teste;
};

// Has two separate lists of TChatStatesClass: Result, inherited from the list base, and its own
// Chatstates.
class TPresenceClass final : public TClassPadraoList<TChatStatesClass> {
    TULIPAX_MAPPED_CLASS(TPresenceClass)
public:
    ObjectList<TChatStatesClass> Chatstates;
    QString Id;
    // Overrides JsonMapped's after-fill hook; the work it does is defined out of line.
    void afterFill() override;
};

class TParticipantsClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TParticipantsClass)
public:
    QString Id;
    bool IsAdmin{};
    bool IsSuperAdmin{};
};

// Besides the inherited Result list, it keeps participants and pending participants in two lists
// of its own.
class TGroupMetadataClass final : public TClassPadraoList<TParticipantsClass> {
    TULIPAX_MAPPED_CLASS(TGroupMetadataClass)
public:
    Extended Creation{};
    QString Desc;
    QString DescId;
    QString DescOwner;
    Extended DescTime{};
    QString Id;
    QString Owner;
    ObjectList<TParticipantsClass> Participants;
    ObjectList<TParticipantsClass> PendingParticipants;
    bool Restrict{};
};

class TChatClass final : public TClassPadraoList<TMessagesClass> {
    TULIPAX_MAPPED_CLASS(TChatClass)
public:
    QString Id;
    bool PendingMsgs{};
    std::unique_ptr<TLastReceivedKeyClass> LastReceivedKey;
    Extended T{};
    Extended UnreadCount{};
    bool Archive{};
    bool IsReadOnly{};
    Extended ModifyTag{};
    Extended MuteExpiration{};
    bool NotSpam{};
    Extended Pin{};
    QString msgs;
    QString Kind;
    // Starts as TypUndefined, which is what a reader sees when Kind has not been turned into a
    // type number.
    TTypeNumber KindTypeNumber{TTypeNumber::TypUndefined}; // derived from Kind
    bool IsGroup{};
    std::unique_ptr<TContactClass> Contact;
    std::unique_ptr<TGroupMetadataClass> GroupMetadata;
    std::unique_ptr<TPresenceClass> Presence;
    // Separate from the inherited Result list of the same element type.
    ObjectList<TMessagesClass> Messages;
    bool IsAnnounceGrpRestrict{};
    QString formattedTitle;
    ObjectList<TunreadMentionsOfMeClass> unreadMentionsOfMe;
    Extended unreadMentionCount{};
    bool hasUnreadMention{};
    bool archiveAtMentionViewedInDrawer{};
    bool hasChatBeenOpened{};
    Extended ephemeralDuration{};
    QString disappearingModeInitiator;
    Extended tcTokenTimestamp{};
    Extended tcTokenSenderTimestamp{};
    Extended endOfHistoryTransferType{};
    ObjectList<TmsgUnsyncedButtonReplyMsgsClass> msgUnsyncedButtonReplyMsgs;
    bool pendingInitialLoading{};
    std::unique_ptr<TtcTokenClass> tcToken;

    void afterFill() override;
};

// The envelope of a console line; `Result` is the payload as text (a `result` that is an
// object is kept as its JSON).
class TResponseConsoleMessage final : public TClassPadraoString {
    TULIPAX_MAPPED_CLASS(TResponseConsoleMessage)
};

// Adds no members; the macro gives it its own name and table in place of the list base's shared
// ones.
class TChatList final : public TClassPadraoList<TChatClass> {
    TULIPAX_MAPPED_CLASS(TChatList)
};
class TMessagesList final : public TClassPadraoList<TMessagesClass> {
    TULIPAX_MAPPED_CLASS(TMessagesList)
};
class TRetornoAllContacts final : public TClassPadraoList<TContactClass> {
    TULIPAX_MAPPED_CLASS(TRetornoAllContacts)
};

class TResponseBattery final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponseBattery)
public:
    QString Result;
};

class TResponseCheckIsConnected final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponseCheckIsConnected)
public:
    // Here the payload is a boolean, not a text as in TClassPadraoString.
    bool Result{};
};

class TResponseCheckIsValidNumber final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponseCheckIsValidNumber)
public:
    bool Result{};
    QString Number;
};

class TResponseGetProfilePicThumb final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponseGetProfilePicThumb)
public:
    QString ID;
    QString Base64;
    // Overrides the cut of the text done before parsing; its body is defined out of line.
    std::string_view inputCut(std::string_view text) const override;
    void afterFill() override;
};

class TResponseIsBeta final : public TClassPadraoString {
    TULIPAX_MAPPED_CLASS(TResponseIsBeta)
};
class TResponseIsDelivered final : public TClassPadraoString {
    TULIPAX_MAPPED_CLASS(TResponseIsDelivered)
};
class TResponseMyNumber final : public TClassPadraoString {
    TULIPAX_MAPPED_CLASS(TResponseMyNumber)
public:
    void afterFill() override;
};

class TResponseStatusMessage final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponseStatusMessage)
public:
    QString id;
    QString Status;
};

class TReturnCheckNumber final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TReturnCheckNumber)
public:
    QString id;
    bool valid{};
};

class TReturnCheckNumberExists final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TReturnCheckNumberExists)
public:
    QString id;
    bool valid{};
};

class TReturngetLastSeen final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TReturngetLastSeen)
public:
    QString id;
    // A 64-bit integer, not Extended like the other numbers in this header.
    qint64 result{};
};

class TOnChangeConnect final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TOnChangeConnect)
public:
    bool Result{};
};

class TWppCrash final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TWppCrash)
public:
    bool Authenticated{};
    bool MainLoaded{};
};

class TWppCrashClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TWppCrashClass)
public:
    // The payload is a nested object, owned here and null until it is filled.
    std::unique_ptr<TWppCrash> Result;
};

class TProductList final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TProductList)
public:
    QStringList AdditionalImageCdnUrl;
    QStringList AdditionalImageHashes;
    QString Availability;
    bool CanAppeal{};
    QString CatalogWid, Description, Id, ImageCdnUrl;
    Extended ImageCount{};
    QString ImageHash;
    bool IsHidden{};
    QString Name, RetailerId, ReviewStatus;
    Extended T{};
    QString Url;
};

class TProductsList final : public TClassPadraoList<TProductList> {
    TULIPAX_MAPPED_CLASS(TProductsList)
};

class TPhoneClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TPhoneClass)
public:
    QString device_manufacturer, device_model, os_build_number, os_version, mnc, mcc, wa_version;
};

class TGetMeClass final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TGetMeClass)
public:
    qint32 battery{};
    QString locate, lc, serverToken;
    bool plugged{};
    QString pushname, lg, me;
    std::unique_ptr<TPhoneClass> phone;
    // Reuses an answer class as a nested member, so this object also carries its own Name,
    // TypeHeader and text slice.
    std::unique_ptr<TResponseStatusMessage> status;
};

class TResponsesendTextMessage final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TResponsesendTextMessage)
public:
    QString SeuID;
    QString ID;
    QString Telefone;
    Extended Ack{};
    QString JsonMessage;
    // Stays empty: the sent message is read once for its id and acknowledgement.
    std::unique_ptr<TMessagesClass> MessageClass;

    std::string_view inputCut(std::string_view text) const override;
    void afterFill() override;

private:
    // Being static, it receives the object to fill as its first argument, typed as JsonMapped,
    // together with the element, the member name and the error list.
    static void readJsonMessage(JsonMapped& object, const simdjson::dom::element& value,
                                std::string_view name, FillErrors& errors);
    // The sent message as the document holds it, while the document is being filled; empty
    // when it was not a text (JsonMessage is read instead).
    std::string_view m_messageUtf8;
};

class TIncomingiCall final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TIncomingiCall)
public:
    QString Id;
    bool IsGroup{};
    bool IsVideo{};
    qint64 OfferTime{};
    QString PeerJid;
    QString Sender;

    // Replaces the base class's filling from the parsed root, so the members are not simply set
    // through the table as in the other classes.
    void fillRoot(const simdjson::dom::element& root, FillErrors& errors) override;
};

class TRetornoAllGroups final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TRetornoAllGroups)
public:
    QStringList Numbers;
    void fillRoot(const simdjson::dom::element& root, FillErrors& errors) override;
    void afterParse(std::string_view text) override;

private:
    // Private text shared by this class's own hooks; no code outside the class can reach it.
    QString m_resultText;
};

class TRetornoAllGroupAdmins final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TRetornoAllGroupAdmins)
public:
    QStringList Numbers;
    // Only the raw-text hook is overridden; the root is filled in the usual way.
    void afterParse(std::string_view text) override;
};

// A plain object: the member list exactly as the page sent it.
class TClassAllGroupContacts final : public TClassPadrao {
    TULIPAX_MAPPED_CLASS(TClassAllGroupContacts)
public:
    // Kept as one text, so readers get the member list as sent and must parse it themselves.
    QString Result;
};

// Parses `utf8` into `target`: fills the members, keeps the text, writes the pretty-printed
// JSON to `log` (when one is given and enabled), sets the type header from the name and
// logs what could not be filled. Text that is not a JSON object leaves the defaults.
// The object keeps a copy of the text (made with the parser's padding, so `padded` changes
// nothing here).
void parseResponse(TClassPadrao& target, std::string_view utf8, ProtocolLog* log,
                   bool padded = false);
// The same for `utf8` lying inside `owner`, whose bytes the object then shares instead of
// copying them. `padded`: see withParsedJson.
void parseResponse(TClassPadrao& target, const QByteArray& owner, std::string_view utf8,
                   ProtocolLog* log, bool padded);

// Always returns a non-null object: text that is not a JSON object leaves it at its defaults
// instead of giving null.
template <class T>
std::unique_ptr<T> parseResponse(std::string_view utf8, ProtocolLog* log, bool padded = false) {
    auto object = std::make_unique<T>();
    parseResponse(*object, utf8, log, padded);
    return object;
}

// `utf8` must lie inside `owner`, since the object keeps only an offset into the owner's shared
// bytes; unlike the other overloads, `padded` has no default here.
template <class T>
std::unique_ptr<T> parseResponse(const QByteArray& owner, std::string_view utf8, ProtocolLog* log,
                                 bool padded) {
    auto object = std::make_unique<T>();
    parseResponse(*object, owner, utf8, log, padded);
    return object;
}

// The UTF-8 copy is local and dies on return, which is fine because this path goes through the
// copying overload. Example: `{}` becomes 2 bytes and a view of size 2, parsed with `padded`
// false.
template <class T> std::unique_ptr<T> parseResponse(const QString& json, ProtocolLog* log) {
    const QByteArray utf8 = json.toUtf8();
    return parseResponse<T>(std::string_view{utf8.constData(), std::size_t(utf8.size())}, log);
}

} // namespace tulipax
