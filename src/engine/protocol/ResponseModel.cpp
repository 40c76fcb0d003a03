/*
 * Defines the JSON field tables of the console answer classes and the steps that fill them from an
 * answer's text. parseResponse trims the text through inputCut, stores it with setJsonString,
 * parses it with withParsedJson and hands the root object to fillRoot; afterParse then runs on the
 * trimmed text, TypeHeader is derived from Name, and any fill problems are logged. Each
 * staticFieldTable builds one function-local FieldTable, chained to its base class's table so that
 * inherited members are looked up too. The afterFill overrides derive values such as the chat kind
 * number, the phone number or the sent message's id and acknowledgement once the members are read.
 */
#include "engine/protocol/ResponseModel.h"

#include "engine/protocol/ProtocolLog.h"

#include <simdjson.h>

#include <utility>

namespace tulipax {
namespace {

namespace dom = simdjson::dom;

// Table entry for a member of the class `S` named in the enclosing table function; the
// JSON name is the member's own name.
#define M(member) field<&S::member>(#member)

// Example: `{"result":{"a":1}}` has 18 characters; substr(10, 7) gives `{"a":1}`. The prefix
// itself is not checked, and any text shorter than 11 characters becomes an empty view.
std::string_view cutWrapper(std::string_view text) {
    // The answer arrives as {"result":<object>}; drop the 10 characters of the wrapper
    // in front and the closing brace.
    if (text.size() < 11)
        return {};
    return text.substr(10, text.size() - 11);
}

// A JSON string gives its content without quotes; an object, array, number, boolean or null gives
// its minified JSON text.
QString jsonTextOf(const dom::element& value) {
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS)
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    return QString::fromStdString(simdjson::minify(value));
}

// A text member that the page may also send as a JSON object or array: kept as JSON text.
template <auto Member>
void readJsonText(JsonMapped& object, const dom::element& value, std::string_view, FillErrors&) {
    using Class = typename json_detail::MemberTraits<decltype(Member)>::Class;
    // Never reports a problem, since every JSON value has a text form; the name and the error list
    // go unused.
    static_cast<Class&>(object).*Member = jsonTextOf(value);
}

// Reading keeps raw JSON text, but writing goes through the ordinary QString writer, so the member
// is written back as a JSON string, not as embedded JSON.
template <auto Member> JsonField jsonTextField(const char* name) {
    return JsonField{name, &readJsonText<Member>, &json_detail::writeMember<Member>};
}

// Splits on LF only, trims each piece and drops the blank ones; "a\n \n b\n" gives ["a", "b"].
QStringList nonEmptyLines(const QString& text) {
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        const QString id = line.trimmed();
        if (!id.isEmpty())
            lines.append(id);
    }
    return lines;
}

QString groupLinesText(QString text) {
    text.replace(QStringLiteral("\","), QStringLiteral("\n"));
    text.remove(u'"');
    text.remove(QStringLiteral("{result:["));
    text.remove(QStringLiteral("]}"));
    return text;
}

// Unlike groupLinesText, every `[`, `]` and `}` is removed one by one, so brackets nested inside
// the list vanish as well.
QString adminLinesText(QString text) {
    text.replace(QStringLiteral("\","), QStringLiteral("\n"));
    text.remove(u'"');
    text.remove(QStringLiteral("{result:["));
    text.remove(u'[');
    text.remove(u']');
    text.remove(u'}');
    return text;
}

// Writes nothing when there is no log or no message; otherwise one entry names the class and lists
// the messages one per line, and a second entry shows the text that was parsed, pretty-printed.
void logFillErrors(ProtocolLog* log, const TClassPadrao& target, const FillErrors& errors,
                   std::string_view text) {
    if (!log || errors.messages.isEmpty())
        return;
    log->write(QStringLiteral("ERROR ") + QString::fromLatin1(target.className()) + u'\n',
               errors.messages.join(u'\n'));
    log->write(QStringLiteral(" "), prettyJson(text));
}

// Of a sent message only the id and the acknowledgement are kept, read member by member as a
// full TMessagesClass would read them (the last of equal names wins), without building one.
void readSentMessage(const dom::element& root, QString& id, Extended& ack) {
    // When the root is not an object, id and ack stay as the caller passed them.
    dom::object members;
    if (root.get_object().get(members) != simdjson::SUCCESS)
        return;
    // Looking names up through TMessagesClass's own table gives the same case-insensitive match a
    // full fill would make, so "ID" or "iD" reaches the same field as "id".
    const FieldTable& table = TMessagesClass::staticFieldTable();
    // Computed once; the pointers stay valid because the table is a function-local static that is
    // never changed after it is built.
    static const JsonField* const idField = table.find("id");
    static const JsonField* const ackField = table.find("ack");
    // Problems in these two members are collected here and dropped.
    FillErrors ignored;
    // Every member is visited and a later duplicate overwrites an earlier one, as in a full fill.
    for (const dom::key_value_pair member : members) {
        const JsonField* field = table.find(member.key);
        if (field == nullptr)
            continue;
        if (field == idField)
            json_detail::readValue(id, member.value, member.key, ignored);
        else if (field == ackField)
            json_detail::readValue(ack, member.value, member.key, ignored);
    }
}

} // namespace

// The root of every table chain: only Name, with no base.
const FieldTable& TClassPadrao::staticFieldTable() {
    using S = TClassPadrao;
    static const FieldTable table{{M(Name)}, nullptr};
    return table;
}

void TClassPadrao::fillRoot(const simdjson::dom::element& root, FillErrors& errors) {
    fill(root, errors);
}

// Result followed by the inherited Name.
const FieldTable& TClassPadraoString::staticFieldTable() {
    using S = TClassPadraoString;
    static const FieldTable table{{M(Result)}, &TClassPadrao::staticFieldTable()};
    return table;
}

// Classes with no mapped members of their own still get a table of their own, which holds just the
// base's fields.
#define EMPTY_TABLE(Class, Base)                                                                   \
    const FieldTable& Class::staticFieldTable() {                                                  \
        static const FieldTable table{{}, &Base::staticFieldTable()};                              \
        return table;                                                                              \
    }

EMPTY_TABLE(TpollOptionsClass, TClassPadrao)
EMPTY_TABLE(TinteractiveAnnotationsClass, TClassPadrao)
EMPTY_TABLE(TscansSidecarClass, TClassPadrao)
EMPTY_TABLE(TtcTokenClass, TClassPadrao)
EMPTY_TABLE(TunsyncedButtonRepliesClass, TClassPadrao)
EMPTY_TABLE(TChatList, TClassPadraoList<TChatClass>)
EMPTY_TABLE(TMessagesList, TClassPadraoList<TMessagesClass>)
EMPTY_TABLE(TRetornoAllContacts, TClassPadraoList<TContactClass>)
EMPTY_TABLE(TResponseIsBeta, TClassPadraoString)
EMPTY_TABLE(TResponseIsDelivered, TClassPadraoString)
EMPTY_TABLE(TResponseMyNumber, TClassPadraoString)
EMPTY_TABLE(TProductsList, TClassPadraoList<TProductList>)

#undef EMPTY_TABLE

#define TABLE(Class, Base, ...)                                                                    \
    const FieldTable& Class::staticFieldTable() {                                                  \
        using S = Class;                                                                           \
        static const FieldTable table{{__VA_ARGS__}, &Base::staticFieldTable()};                   \
        return table;                                                                              \
    }

TABLE(TProfilePicThumbObjClass, TClassPadrao, M(Eurl), M(Id), M(Img), M(ImgFull), M(Tag))
TABLE(TLastReceivedKeyClass, TClassPadrao, M(_serialized), M(FromMe), M(Id), M(Remote))
TABLE(TidClass, TClassPadrao, M(_serialized), M(FromMe), M(Id), M(Remote))
TABLE(TButtonsClass, TClassPadrao, M(ID), M(DisplayText), M(Subtype), M(SelectionId), M(url),
      M(phoneNumber))
TABLE(TcallButtonClass, TClassPadrao, M(displayText), M(phoneNumber))
TABLE(TurlButtonClass, TClassPadrao, M(displayText), M(url))
TABLE(TquickReplyButtonClass, TClassPadrao, M(displayText), M(id))
TABLE(ThydratedButtonsClass, TClassPadrao, M(index), M(quickReplyButton), M(urlButton),
      M(callButton))
TABLE(TSingleSelectReplyClass, TClassPadrao, M(SelectedRowId))
TABLE(TlistResponseClass, TClassPadrao, M(Description), M(ListType), M(SingleSelectReply), M(Title))
TABLE(TunreadMentionsOfMeClass, TClassPadrao, M(Id), M(timestamp))
TABLE(TmsgUnsyncedButtonReplyMsgsClass, TClassPadrao, M(unsyncedButtonReplies), M(id))
TABLE(TSenderClass, TClassPadrao, M(FormattedName), M(Id), M(IsBusiness), M(IsEnterprise), M(IsMe),
      M(IsMyContact), M(IsPSA), M(IsUser), M(IsWAContact), M(Labels), M(ProfilePicThumbObj),
      M(ProfilePicThumb), M(Pushname), M(StatusMute), M(Type), M(Name), M(verifiedName),
      M(isContactSyncCompleted))
TABLE(TContactClass, TClassPadrao, M(Id), M(Name), M(pushname), M(Type), M(verifiedName), M(msgs),
      M(statusMute), M(sectionHeader), M(Labels), M(FormattedName), M(IsMe), M(IsMyContact),
      M(IsPSA), M(IsBusiness), M(IsEnterprise), M(IsUser), M(IsWAContact), M(ProfilePicThumb),
      M(ProfilePicThumbObj), M(isContactSyncCompleted), M(shortName), M(privacyMode),
      M(verifiedLevel))
TABLE(TMediaDataPreviewClass, TClassPadrao, M(_retainCount), M(_inAutoreleasePool), M(released),
      M(body), M(_b64), M(_mimetype))
TABLE(TMediaDataClass, TClassPadrao, M(type), M(mediaStage), M(size), M(filehash), M(mimetype),
      M(mediaBlob), M(renderableUrl), M(fullHeight), M(fullWidth), M(aspectRatio),
      M(animationDuration), M(animatedAsNewMsg), M(_swStreamingSupported), M(_listeningToSwSupport),
      M(preview), M(isViewOnce), M(staticUrl), M(isVcardOverMmsDocument))
TABLE(TquotedMsgClass, TClassPadrao, M(type), M(isFromTemplate), M(hydratedButtons), M(body),
      M(caption), M(footer))
TABLE(TMessagesClass, TClassPadrao, M(Id), M(Body), M(Type), M(T), M(NotifyName), M(From), M(To),
      M(Self), M(Ack), M(Invis), M(IsNewMsg), M(Star), M(RecvFresh), M(Lat), M(Lng), M(SubType),
      M(Caption), M(deprecatedMms3Url), M(directPath), M(mimetype), M(filehash), M(uploadhash),
      M(Size), M(filename), M(mediaKey), M(mediaKeyTimestamp), M(pageCount), M(Broadcast),
      M(MentionedJidList), M(Buttons), M(IsForwarded), M(Labels), M(Sender), M(Timestamp),
      M(Content), M(IsGroupMsg), M(IsMMS), M(IsMedia), M(IsNotification), M(IsPSA), M(Chat),
      M(ChatId), M(quotedMsgObj), M(MediaData), M(profilePicThumb), M(selectedButtonId),
      M(isDynamicReplyButtonsMsg), M(selectedId), M(selectedIndex), M(isVcardOverMmsDocument),
      M(quotedParticipant), M(quotedStanzaID), M(isMdHistoryMsg), M(requiresDirectConnection),
      M(pttForwardedFeaturesEnabled), M(hasReaction), M(ephemeralOutOfSync), M(fromMe),
      M(quotedMsg), M(rowId), M(isViewOnce), M(width), M(height), M(staticUrl), M(scanLengths),
      M(scansSidecar), M(isFromTemplate), M(pollOptions), M(productHeaderImageRejected),
      M(interactiveAnnotations), M(encFilehash), M(lastPlaybackProgress), M(urlText), M(urlNumber),
      M(footer), M(title), M(listResponse))
TABLE(TChatStatesClass, TClassPadrao, M(Teste))
TABLE(TPresenceClass, TClassPadraoList<TChatStatesClass>, M(Chatstates), M(Id))
TABLE(TParticipantsClass, TClassPadrao, M(Id), M(IsAdmin), M(IsSuperAdmin))
TABLE(TGroupMetadataClass, TClassPadraoList<TParticipantsClass>, M(Creation), M(Desc), M(DescId),
      M(DescOwner), M(DescTime), M(Id), M(Owner), M(Participants), M(PendingParticipants),
      M(Restrict))
TABLE(TChatClass, TClassPadraoList<TMessagesClass>, M(Id), M(PendingMsgs), M(LastReceivedKey), M(T),
      M(UnreadCount), M(Archive), M(IsReadOnly), M(ModifyTag), M(MuteExpiration), M(NotSpam),
      M(Pin), M(msgs), M(Kind), M(IsGroup), M(Contact), M(GroupMetadata), M(Presence), M(Messages),
      M(IsAnnounceGrpRestrict), M(formattedTitle), M(unreadMentionsOfMe), M(unreadMentionCount),
      M(hasUnreadMention), M(archiveAtMentionViewedInDrawer), M(hasChatBeenOpened),
      M(ephemeralDuration), M(disappearingModeInitiator), M(tcTokenTimestamp),
      M(tcTokenSenderTimestamp), M(endOfHistoryTransferType), M(msgUnsyncedButtonReplyMsgs),
      M(pendingInitialLoading), M(tcToken))
TABLE(TResponseBattery, TClassPadrao, M(Result))
TABLE(TResponseCheckIsConnected, TClassPadrao, M(Result))
TABLE(TResponseCheckIsValidNumber, TClassPadrao, M(Result), M(Number))
TABLE(TResponseGetProfilePicThumb, TClassPadrao, M(ID), M(Base64))
TABLE(TResponseStatusMessage, TClassPadrao, M(id), M(Status))
TABLE(TReturnCheckNumber, TClassPadrao, M(id), M(valid))
TABLE(TReturnCheckNumberExists, TClassPadrao, M(id), M(valid))
TABLE(TReturngetLastSeen, TClassPadrao, M(id), M(result))
TABLE(TOnChangeConnect, TClassPadrao, M(Result))
TABLE(TWppCrash, TClassPadrao, M(Authenticated), M(MainLoaded))
TABLE(TWppCrashClass, TClassPadrao, M(Result))
TABLE(TProductList, TClassPadrao, M(AdditionalImageCdnUrl), M(AdditionalImageHashes),
      M(Availability), M(CanAppeal), M(CatalogWid), M(Description), M(Id), M(ImageCdnUrl),
      M(ImageCount), M(ImageHash), M(IsHidden), M(Name), M(RetailerId), M(ReviewStatus), M(T),
      M(Url))
TABLE(TPhoneClass, TClassPadrao, M(device_manufacturer), M(device_model), M(os_build_number),
      M(os_version), M(mnc), M(mcc), M(wa_version))
TABLE(TGetMeClass, TClassPadrao, M(battery), M(locate), M(lc), M(serverToken), M(plugged),
      M(pushname), M(lg), M(me), M(phone), M(status))
TABLE(TResponsesendTextMessage, TClassPadrao, M(SeuID), M(ID), M(Telefone), M(Ack),
      (JsonField{"JsonMessage", &S::readJsonMessage, &json_detail::writeMember<&S::JsonMessage>}),
      M(MessageClass))
TABLE(TIncomingiCall, TClassPadrao, M(Id), M(IsGroup), M(IsVideo), M(OfferTime), M(PeerJid),
      M(Sender))
TABLE(TRetornoAllGroups, TClassPadrao, M(Numbers))
TABLE(TRetornoAllGroupAdmins, TClassPadrao, M(Numbers))
TABLE(TClassAllGroupContacts, TClassPadrao, jsonTextField<&S::Result>("Result"))
// The payload is text for most messages and an object for a few; both are kept as text.
TABLE(TResponseConsoleMessage, TClassPadraoString, jsonTextField<&S::Result>("Result"))

#undef TABLE

// TQuotedMsgObjClass is a plain object: no base members.
const FieldTable& TQuotedMsgObjClass::staticFieldTable() {
    using S = TQuotedMsgObjClass;
    // Built with a null base, so only the members listed here are read or written for this class.
    // Names still match JSON keys case-insensitively, so a "body" key fills Body.
    static const FieldTable table{{M(type),
                                   M(Author),
                                   M(Body),
                                   M(Caption),
                                   M(ChatId),
                                   M(Footer),
                                   M(From),
                                   M(FromMe),
                                   M(HasReaction),
                                   M(HydratedButtons),
                                   M(Id),
                                   M(IsDynamicReplyButtonsMsg),
                                   M(IsForwarded),
                                   M(IsFromTemplate),
                                   M(IsMdHistoryMsg),
                                   M(IsVcardOverMmsDocument),
                                   M(Labels),
                                   M(LastPlaybackProgress),
                                   M(MentionedJidList),
                                   M(PollOptions),
                                   M(ProductHeaderImageRejected),
                                   M(PttForwardedFeaturesEnabled),
                                   M(Self),
                                   M(Sender),
                                   M(Star),
                                   M(To)},
                                  nullptr};
    return table;
}

#undef M

TMessagesClass::TMessagesClass() = default;
TMessagesClass::~TMessagesClass() = default;

// The match ignores case; any other value, including an empty Kind, gives TypList.
void TChatClass::afterFill() {
    if (Kind.compare(QStringLiteral("chat"), Qt::CaseInsensitive) == 0)
        KindTypeNumber = TTypeNumber::TypContact;
    else if (Kind.compare(QStringLiteral("group"), Qt::CaseInsensitive) == 0)
        KindTypeNumber = TTypeNumber::TypGroup;
    else
        KindTypeNumber = TTypeNumber::TypList;
}

void TPresenceClass::afterFill() {
    // Cleared first, so filling the same object again does not append to the copies from an
    // earlier fill.
    Result.clear();
    for (const auto& state : Chatstates) {
        // Result gets copies of its own that hold only Teste, leaving Chatstates untouched.
        auto copy = std::make_unique<TChatStatesClass>();
        copy->Teste = state->Teste;
        Result.push_back(std::move(copy));
    }
}

std::string_view TResponseGetProfilePicThumb::inputCut(std::string_view text) const {
    // Removes the {"result":...} wrapper, so the members are read from the inner object.
    return cutWrapper(text);
}

void TResponseGetProfilePicThumb::afterFill() {
    // Drops the first 22 characters; a shorter Base64 becomes empty.
    Base64 = Base64.mid(22);
}

void TResponseMyNumber::afterFill() {
    const auto at = Result.indexOf(u'@');
    if (at >= 0)
        Result.truncate(at);
}

std::string_view TResponsesendTextMessage::inputCut(std::string_view text) const {
    // Same wrapper removal as for the profile picture answer.
    return cutWrapper(text);
}

void TResponsesendTextMessage::readJsonMessage(JsonMapped& object, const dom::element& value,
                                               std::string_view, FillErrors&) {
    // The table stores this plain function pointer, so the object arrives as its root type and is
    // cast back here.
    auto& answer = static_cast<TResponsesendTextMessage&>(object);
    answer.JsonMessage = jsonTextOf(value);
    std::string_view text;
    // This view points into the parser's document, not into JsonMessage; afterFill takes it and
    // clears it, so it is never read again after that fill.
    answer.m_messageUtf8 =
        value.get_string().get(text) == simdjson::SUCCESS ? text : std::string_view{};
}

void TResponsesendTextMessage::afterFill() {
    // Filled from a document, the message is parsed from the document's own bytes rather
    // than from JsonMessage converted back.
    const std::string_view inDocument = std::exchange(m_messageUtf8, {});
    // Nothing else is touched when there is no message: ID, Ack and Telefone keep their filled
    // values.
    if (JsonMessage.isEmpty())
        return;
    QString id;
    Extended ack{};
    QByteArray converted;
    std::string_view text = inDocument;
    // With no view from the document (the value was not a JSON string), the text is converted back
    // to UTF-8; `converted` keeps those bytes alive while they are parsed.
    if (text.empty()) {
        converted = JsonMessage.toUtf8();
        text = {converted.constData(), std::size_t(converted.size())};
    }
    // A parse error is ignored here; id then stays empty and ack stays value-initialized.
    withParsedJson(text, [&](const dom::element& root) { readSentMessage(root, id, ack); });
    // The id reads "true_<number>@c.us_<key>": the number sits between the prefix and "@".
    const auto at = id.indexOf(u'@');
    Telefone = at > 5 ? id.mid(5, at - 5) : QString{};
    // Overwritten in every case, even when the message could not be read.
    Ack = ack;
    ID = id;
}

void TIncomingiCall::fillRoot(const simdjson::dom::element& root, FillErrors& errors) {
    // The call sits two "result" levels down, wrapped once more (in a list or a text).
    dom::element outer;
    dom::element inner;
    // Either level missing, or an outer result that is not an object, is reported once as a
    // missing call.
    if (root["result"].get(outer) != simdjson::SUCCESS ||
        outer["result"].get(inner) != simdjson::SUCCESS) {
        errors.add("result", "missing call");
        return;
    }
    dom::array list;
    std::string_view text;
    if (inner.get_array().get(list) == simdjson::SUCCESS) {
        // An empty list fills nothing and reports nothing; otherwise only the first item is read
        // and any others are ignored.
        if (list.size() > 0)
            fill(list.at(0).value_unsafe(), errors);
    } else if (inner.get_string().get(text) == simdjson::SUCCESS) {
        // A text is parsed as JSON of its own, and the call is filled from that nested document.
        const QString error =
            withParsedJson(text, [&](const dom::element& call) { fill(call, errors); });
        if (!error.isEmpty())
            errors.add("result", "call is not JSON");
    } else {
        // Any other value, normally an object, is filled directly.
        fill(inner, errors);
    }
}

void TRetornoAllGroups::fillRoot(const simdjson::dom::element& root, FillErrors& errors) {
    // The members are filled first; the raw result text is kept alongside them for afterParse.
    fill(root, errors);
    dom::element result;
    // Cleared first, so a reused object never keeps the text of an earlier answer.
    m_resultText.clear();
    if (root.is_object() && root["result"].get(result) == simdjson::SUCCESS) {
        std::string_view text;
        if (result.get_string().get(text) == simdjson::SUCCESS)
            m_resultText = QString::fromUtf8(text.data(), qsizetype(text.size()));
        else
            m_resultText = jsonTextOf(result).mid(1).chopped(1);
    }
}

void TRetornoAllGroups::afterParse(std::string_view text) {
    // Reads the group ids from the whole trimmed answer text, not from the filled members.
    Numbers = nonEmptyLines(groupLinesText(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    // The stored result text is used only when the whole text gives no lines at all.
    if (Numbers.isEmpty() && !m_resultText.isEmpty())
        Numbers = nonEmptyLines(groupLinesText(m_resultText));
}

void TRetornoAllGroupAdmins::afterParse(std::string_view text) {
    // Here the lines come only from the answer text; there is no fallback.
    Numbers = nonEmptyLines(adminLinesText(QString::fromUtf8(text.data(), qsizetype(text.size()))));
}

// The trailing flag is ignored. The copy reserves jsonPadding bytes past the text, which is why
// the call below can pass padded as true.
void parseResponse(TClassPadrao& target, std::string_view utf8, ProtocolLog* log, bool) {
    // A copy with the parser's padding behind it, so the parser need not copy it once more.
    QByteArray owner;
    owner.reserve(qsizetype(utf8.size() + jsonPadding()));
    owner.append(utf8.data(), qsizetype(utf8.size()));
    parseResponse(target, owner, {owner.constData(), utf8.size()}, log, true);
}

void parseResponse(TClassPadrao& target, const QByteArray& owner, std::string_view utf8,
                   ProtocolLog* log, bool padded) {
    // The text the object was parsed from: after the cut of the answers that unwrap theirs.
    const std::string_view text = target.inputCut(utf8);
    target.setJsonString(owner, text);
    // Decided once, so each log step below follows the same choice.
    const bool logging = log && log->enabled();
    FillErrors errors;
    const QString parseError = withParsedJson(
        text,
        [&](const dom::element& root) {
            // A root that is not an object is reported and fillRoot is skipped, which keeps the
            // overrides that index into root from meeting arrays or scalars.
            if (!root.is_object()) {
                errors.add(target.className(), "not a JSON object");
                return;
            }
            target.fillRoot(root, errors);
            // Console messages are left out of the pretty-printed entry; every other class logs
            // its root when logging is on.
            if (logging && dynamic_cast<TResponseConsoleMessage*>(&target) == nullptr)
                log->write(QString::fromLatin1(target.className()), prettyJson(root));
        },
        padded);
    // A parse error joins the fill problems, so a single log entry reports both.
    if (!parseError.isEmpty())
        errors.messages.append(parseError);
    // Runs even when parsing failed, on the same trimmed text.
    target.afterParse(text);
    // Derived after filling, so it uses the Name the answer carried.
    target.TypeHeader = typeHeaderFromName(target.Name);
    // Passing null when logging is off means nothing is pretty-printed or written.
    logFillErrors(logging ? log : nullptr, target, errors, text);
}

} // namespace tulipax
