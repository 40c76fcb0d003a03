/*
 * Builds the browser scripts behind the chat commands and sends them to the script host. Most
 * public methods map their arguments onto a constexpr row of the catalogue and call perform.
 * perform checks each argument against its slot, encodes it and fills the row's template. Other
 * methods first read a file, or first guard a list query with a QueryMarks flag. submit wraps the
 * filled scripts and host steps into one work item and hands it to the object's thread. The item
 * runs either at once, or numbered and after a pause drawn from the configured auto delay.
 * runOnHost executes work only while a host is set, the object is not terminating and the host is
 * connected. Failed checks and file reads are reported through errorAndWarning and drop the
 * command. whenQueueRun lets a caller wait until the queued commands it has seen have run.
 */
#include "engine/protocol/CommandCatalogue.h"

#include "engine/protocol/AdjustNumber.h"
#include "engine/protocol/EngineNotifications.h"
#include "engine/protocol/ScriptHost.h"
#include "engine/protocol/ScriptText.h"
#include "engine/runtime/TranslatorInject.h"
#include "engine/runtime/VOdezirConfig.h"
#include "platform/Clock.h"
#include "platform/RandomSource.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <array>
#include <utility>
#include <vector>

namespace tulipax {
namespace commands {

// Queued with the random pause, queued without it, or run at once on the caller's thread.
enum class Run { Delayed, Queued, Immediate };
// Run the snippet now, or after the current event handler has returned.
enum class Exec { Now, Deferred };
// Host steps around the snippet: mark the chat read first; and, for the sends that take a
// step ("etapa"), mark it read again and delete the conversation afterwards.
enum class Host { Plain, MarkRead, MarkReadDeleteOnStep };
// How an argument enters the snippet: a text inside a quoted string, the body of an object
// literal (options), code as given, file data, or a duration in milliseconds.
enum class As { Text, Options, Raw, Data, Duration };
// What an argument must be before anything is sent: a number that completes to a chat id,
// something not blank, or both (not blank first).
enum class Check { None, Number, Content, ContentNumber };

// One argument of an operation. A slot without a placeholder is only checked.
struct Slot {
    // Name inside <#…#> in the template; nullptr means the argument is checked but never placed,
    // as unusedRequired does.
    const char* placeholder{};
    // Chooses the encoding that encoded() applies before the template is filled; defaults to
    // escaped text.
    As as{As::Text};
    // Runs before encoding; a failed check drops the whole command, not just this argument.
    Check check{Check::None};
};

// A catalogue row: a template with <#NAME#> placeholders plus how and when its script is run.
struct Operation {
    const char* templ;
    Run run;
    Exec exec;
    Host host;
    // Up to six slots, matched to arguments by position; slots past the last argument passed are
    // never looked at, so default-constructed ones are harmless.
    std::array<Slot, 6> parameters;
    // When set, submit passes each filled script to host.logGeneral just before running it; only
    // the SendFileMessage and SendFileMessageEx rows set it.
    bool loggedToGeneral{};
};

namespace {

// A chat number: it must complete to a chat id, and the id, not the typed text, fills the
// placeholder.
constexpr Slot number(const char* placeholder) {
    return {placeholder, As::Text, Check::Number};
}
// text, options, raw and data take an optional check, so a row can demand content without changing
// the encoding, as ArquivarChat and SendLocationMessage do.
constexpr Slot text(const char* placeholder, Check check = Check::None) {
    return {placeholder, As::Text, check};
}
constexpr Slot options(const char* placeholder, Check check = Check::None) {
    return {placeholder, As::Options, check};
}
constexpr Slot raw(const char* placeholder, Check check = Check::None) {
    return {placeholder, As::Raw, check};
}
constexpr Slot data(const char* placeholder, Check check = Check::None) {
    return {placeholder, As::Data, check};
}
// Must not be blank; the encoding can still be chosen, as for file data and durations.
constexpr Slot required(const char* placeholder, As as = As::Text) {
    return {placeholder, as, Check::Content};
}
// An argument that must not be blank but that the template does not use.
constexpr Slot unusedRequired() {
    // The encoding is irrelevant here: with no placeholder, perform never encodes the value.
    return {nullptr, As::Raw, Check::Content};
}

// Short aliases keep each catalogue row on one line; R and RD are the two host variants that mark
// the chat read.
constexpr auto Delayed = Run::Delayed;
constexpr auto Queued = Run::Queued;
constexpr auto Immediate = Run::Immediate;
constexpr auto Now = Exec::Now;
constexpr auto Def = Exec::Deferred;
constexpr auto Plain = Host::Plain;
constexpr auto R = Host::MarkRead;
constexpr auto RD = Host::MarkReadDeleteOnStep;

} // namespace

// The catalogue: one row per operation. Parameters are listed in the order their checks run,
// which is also the order in which the operation's method passes its arguments.
namespace row {
// clang-format off
// Sending.
constexpr Operation SendTextMessageEx{R"(window.WAPI.sendTextMessage2Ex("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>},"<#MSG_SEUID#>");)", Delayed, Now, R, {number("MSG_PHONE"), required("MSG_CONTENT"), options("MSG_OPTIONS"), text("MSG_SEUID")}};
// With RD, a non-empty etapa also marks the chat read again and deletes it after the send; without
// etapa, only the mark-read before the send happens.
constexpr Operation SendTextMessage{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendTextMessage2("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>});)", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_CONTENT"), options("MSG_OPTIONS")}};
constexpr Operation SendRawMessage{R"(WPP.chat.sendRawMessage("<#MSG_PHONE#>","<#MSG_RAW#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_RAW"), raw("MSG_OPTIONS")}};
constexpr Operation Send{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendMessageToID("<#MSG_PHONE#>","<#MSG_CORPO#>"))", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_CORPO")}};
// The content is file data and must not be blank; the trailing true writes the script to the
// general log.
constexpr Operation SendFileMessage{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendFileMessage2("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_CONTENT", As::Data), raw("MSG_OPTIONS")}, true};
// Unlike SendFileMessage, the data may be blank here, and the options are escaped as an object
// body rather than inserted as code.
constexpr Operation SendFileMessageEx{R"(window.WAPI.sendFileMessage2Ex("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>},"<#MSG_SEUID#>" );)", Delayed, Now, R, {number("MSG_PHONE"), data("MSG_CONTENT"), options("MSG_OPTIONS"), text("MSG_SEUID")}, true};
constexpr Operation SendBase64{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendImage("<#MSG_BASE64#>","<#MSG_PHONE#>", "<#MSG_NOMEARQUIVO#>", "<#MSG_CORPO#>"))", Delayed, Now, R, {number("MSG_PHONE"), required("MSG_BASE64", As::Data), text("MSG_NOMEARQUIVO"), text("MSG_CORPO")}};
constexpr Operation SendButtons{R"(window.WAPI.sendTextMessage2("<#MSG_PHONE#>","<#MSG_TITLE#>",{<#MSG_BUTTONS#>});)", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_TITLE"), options("MSG_BUTTONS")}};
constexpr Operation SendListMenu{R"(window.WAPI.sendListMenu("<#MSG_PHONE#>","<#MSG_TITLE#>","<#MSG_SUBTITLE#>","<#MSG_DESCRIPTION#>","<#MSG_BUTTONTEXT#>",<#MSG_MENU#>);)", Delayed, Now, RD, {number("MSG_PHONE"), required("MSG_TITLE"), text("MSG_SUBTITLE"), text("MSG_DESCRIPTION"), text("MSG_BUTTONTEXT"), raw("MSG_MENU")}};
// The second argument (button text) must not be blank even though the template never uses it; the
// sections enter as code.
constexpr Operation SendListMessage{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendListMessage2("<#MSG_PHONE#>",{<#MSG_MENU#>} );)", Delayed, Now, RD, {number("MSG_PHONE"), unusedRequired(), raw("MSG_MENU")}};
constexpr Operation SendListMessageEx{R"(window.WAPI.sendListMessage2Ex("<#MSG_PHONE#>",{<#MSG_MENU#>} );)", Delayed, Now, R, {number("MSG_PHONE"), unusedRequired(), options("MSG_MENU")}};
// Only the destination is turned into a chat id; the contact's number only has to be non-blank and
// is placed as text in both calls.
constexpr Operation SendContact{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");WPP.chat.sendVCardContactMessage("<#MSG_PHONE_DEST#>", "<#MSG_PHONE#>", {} ))", Delayed, Now, Plain, {number("MSG_PHONE_DEST"), required("MSG_PHONE")}};
// The message rides as the preview's description, a string: callers pass text, never code.
constexpr Operation SendLinkPreview{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendTextMessage2("<#MSG_PHONE#>", "<#MSG_LINK#>", {linkPreview: {description: "<#MSG_CORPO#>"}} );)", Delayed, Now, R, {number("MSG_PHONE"), required("MSG_CORPO"), required("MSG_LINK")}};
// Checks run on number, message, latitude, then longitude, so SendLocation passes its arguments in
// that order rather than in its own parameter order.
constexpr Operation SendLocation{R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");window.WAPI.sendLocation("<#MSG_PHONE#>", "<#MSG_LAT#>", "<#MSG_LNG#>", "<#MSG_CORPO#>"))", Delayed, Now, R, {number("MSG_PHONE"), required("MSG_CORPO"), required("MSG_LAT"), required("MSG_LNG")}};
constexpr Operation SendLocationMessage{R"(WPP.chat.sendLocationMessage("<#MSG_PHONE#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, RD, {number("MSG_PHONE"), raw("MSG_OPTIONS", Check::Content)}};
// No number check, because the target is a message id; the reaction is inserted as code, so a
// string reaction must arrive already quoted.
constexpr Operation SendReactionMessage{R"(WPP.chat.sendReactionToMessage("<#MSG_UNIQUE_ID#>", <#MSG_REACTION#>);)", Delayed, Now, Plain, {text("MSG_UNIQUE_ID"), raw("MSG_REACTION")}};
// A duration that is not a plain integer becomes 5000 in durationText; a blank one is refused
// before that.
constexpr Operation markIsComposing{R"(WPP.chat.markIsComposing("<#MSG_PHONE#>", <#MSG_DURATION#>);)", Delayed, Now, Plain, {number("MSG_PHONE"), required("MSG_DURATION", As::Duration)}};
constexpr Operation markmarkIsRecording{R"(WPP.chat.markIsRecording("<#MSG_PHONE#>", <#MSG_DURATION#>);)", Delayed, Now, Plain, {number("MSG_PHONE"), required("MSG_DURATION", As::Duration)}};
// The status rows check nothing, so blank content still goes out.
constexpr Operation sendTextStatus{R"(WPP.status.sendTextStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, Plain, {text("MSG_CONTENT"), raw("MSG_OPTIONS")}};
constexpr Operation sendImageStatus{R"(WPP.status.sendImageStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, Plain, {data("MSG_CONTENT"), raw("MSG_OPTIONS")}};
constexpr Operation sendVideoStatus{R"(WPP.status.sendVideoStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, Plain, {data("MSG_CONTENT"), raw("MSG_OPTIONS")}};
constexpr Operation sendRawStatus{R"(WPP.status.sendRawStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", Delayed, Now, Plain, {text("MSG_CONTENT"), raw("MSG_OPTIONS")}};
// Reading and queries.
constexpr Operation GetUnReadMessages{R"(window.WAPI.getUnreadMessages(includeMe="True", includeNotifications="True", use_unread_count="True");)", Delayed, Def, Plain, {}};
// Immediate rows skip the numbered queue, so whenQueueRun never waits for them.
constexpr Operation GetAllGroups{"window.WAPI.getAllGroups();", Immediate, Def, Plain, {}};
// Queued rows get no pause but are still numbered, so whenQueueRun waits for them.
constexpr Operation getMessage{R"(window.WAPI.getMessages("<#MSG_PHONE#>",{<#MSG_OPTIONS#>} ); )", Queued, Now, Plain, {number("MSG_PHONE"), raw("MSG_OPTIONS")}};
constexpr Operation getMessageById{R"(window.WAPI.getMessageById2("<#MSGKEY#>");)", Delayed, Def, Plain, {text("MSGKEY")}};
// The answer comes back through SetConsoleMessage under the tag GetCheckIsValidNumber, on success
// and on failure alike.
constexpr Operation CheckIsValidNumber{R"(window.WAPI.isValidNumber("<#MSG_PHONE#>").then(result => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(result))).catch(error => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(error)));)", Queued, Def, Plain, {number("MSG_PHONE")}};
constexpr Operation NewCheckIsValidNumber{R"(window.WAPI.checkNumberStatus("<#PHONE#>");)", Queued, Def, Plain, {number("PHONE")}};
constexpr Operation CheckNumberExists{R"(window.WAPI.CheckNumberExists("<#MSG_PHONE#>");)", Queued, Def, Plain, {number("MSG_PHONE")}};
constexpr Operation getLastSeen{R"(window.WAPI.getLastSeen("<#MSG_PHONE#>");)", Queued, Def, Plain, {number("MSG_PHONE")}};
constexpr Operation GetBatteryStatus{"window.WAPI.getBatteryLevel();", Immediate, Def, Plain, {}};
constexpr Operation GetMe{"window.WAPI.getMe();", Immediate, Now, Plain, {}};
constexpr Operation GetStatusContact{R"(window.WAPI.getStatus("<#PHONE#>");)", Immediate, Now, Plain, {number("PHONE")}};
constexpr Operation getProfilePicThumb{R"(window.WAPI.teste("<#PROFILE_PICTHUMB_URL#>");)", Immediate, Def, Plain, {text("PROFILE_PICTHUMB_URL")}};
constexpr Operation CheckIsConnected{"window.WAPI.isConnected();", Immediate, Def, Plain, {}};
constexpr Operation CheckDelivered{"window.WAPI.getDelivered();", Delayed, Def, Plain, {}};
constexpr Operation isBeta{"window.WAPI.isBeta();", Immediate, Def, Plain, {}};
constexpr Operation GetProductCatalog{"window.WAPI.ProductCatalog();", Immediate, Def, Plain, {}};
// Chats, groups and profile.
constexpr Operation ArquivarChat{R"(WPP.chat.archive("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation DesarquivarChat{R"(WPP.chat.unarchive("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation ArquivarTodosOsChats{"archiveAllChats()", Queued, Now, Plain, {}};
constexpr Operation DeletarTodosOsChats{"deleteAllChats()", Delayed, Now, Plain, {}};
constexpr Operation FixarChat{R"(WPP.chat.pin("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation DesfixarChat{R"(WPP.chat.unpin("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation BloquearContato{R"(WPP.blocklist.blockContact("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation DesbloquearContato{R"(WPP.blocklist.unblockContact("<#CTT_NAME#>");)", Queued, Now, Plain, {text("CTT_NAME", Check::ContentNumber)}};
constexpr Operation CleanALLChat{R"(WPP.chat.clear("<#PHONE#>");)", Immediate, Now, Plain, {number("PHONE")}};
// setTimeout refreshes the group list three seconds later; a blank group name is refused before
// the participant number is checked.
constexpr Operation createGroup{R"(WPP.group.create("<#GROUP_NAME#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)", Delayed, Now, Plain, {required("GROUP_NAME"), number("PARTICIPANT_NUMBER")}};
// The group id is plain text, not number-checked. The add and remove rows re-read the participants
// three seconds later; the promote and demote rows re-read the admins.
constexpr Operation GroupAddParticipant{R"(WPP.group.addParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>"); }, 3000);)", Queued, Now, Plain, {text("GROUP_ID"), number("PARTICIPANT_NUMBER")}};
constexpr Operation GroupRemoveParticipant{R"(WPP.group.removeParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>"); }, 3000);)", Queued, Now, Plain, {text("GROUP_ID"), number("PARTICIPANT_NUMBER")}};
constexpr Operation GroupPromoteParticipant{R"(WPP.group.promoteParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupAdmins("<#GROUP_ID#>"); }, 3000);)", Queued, Now, Plain, {text("GROUP_ID"), number("PARTICIPANT_NUMBER")}};
constexpr Operation GroupDemoteParticipant{R"(WPP.group.demoteParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupAdmins("<#GROUP_ID#>"); }, 3000);)", Queued, Now, Plain, {text("GROUP_ID"), number("PARTICIPANT_NUMBER")}};
constexpr Operation GroupLeave{R"(window.WAPI.leaveGroup("<#GROUP_ID#>");)", Queued, Now, Plain, {required("GROUP_ID")}};
constexpr Operation GroupDelete{R"(window.WAPI.deleteConversation("<#GROUP_ID#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)", Queued, Now, Plain, {required("GROUP_ID")}};
constexpr Operation GroupJoinViaLink{R"(window.WAPI.joinGroupViaLink("<#GROUP_LINK#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)", Queued, Now, Plain, {required("GROUP_LINK")}};
constexpr Operation GroupMsgAdminOnly{R"(WPP.group.setProperty("<#GROUP_ID#>", 'announcement', true);)", Queued, Now, Plain, {required("GROUP_ID")}};
constexpr Operation GroupMsgAll{R"(WPP.group.setProperty("<#GROUP_ID#>", 'announcement', false);)", Queued, Now, Plain, {required("GROUP_ID")}};
// Nothing is checked here; the poll options enter as code.
constexpr Operation GroupCreatePool{R"(WPP.chat.sendCreatePollMessage("<#GROUP_ID#>","<#MSG_CONTENT#>",<#POOL_OPTIONS#>);)", Queued, Now, Plain, {text("GROUP_ID"), text("MSG_CONTENT"), raw("POOL_OPTIONS")}};
constexpr Operation GetGroupInviteLink{R"(window.WAPI.getGroupInviteLink("<#GROUP_ID#>");)", Immediate, Now, Plain, {required("GROUP_ID")}};
constexpr Operation GroupRemoveInviteLink{R"(window.WAPI.revokeGroupInviteLink("<#GROUP_ID#>");)", Queued, Now, Plain, {required("GROUP_ID")}};
// The picture data arrives already read by SetGroupPicture, which checks both arguments for
// content first.
constexpr Operation SetGroupPicture{R"(WPP.group.setIcon("<#GROUP_ID#>","<#BASE_64#>");)", Immediate, Def, Plain, {text("GROUP_ID"), data("BASE_64")}};
constexpr Operation SetProfileName{R"(window.WAPI.setMyName("<#NEW_NAME#>");)", Immediate, Now, Plain, {text("NEW_NAME")}};
constexpr Operation SetStatus{R"(window.WAPI.setMyStatus("<#NEW_STATUS#>");)", Immediate, Now, Plain, {text("NEW_STATUS")}};
constexpr Operation SetProfilePicture{R"(WPP.profile.setMyProfilePicture("<#BASE_64#>"))", Immediate, Now, Plain, {data("BASE_64")}};
constexpr Operation rejectCall{R"(WPP.call.rejectCall("<#MSG_ID#>");)", Delayed, Now, Plain, {text("MSG_ID")}};
// Placed as code, so setKeepAlive passes the bare literal true or false.
constexpr Operation setKeepAlive{"WPP.conn.setKeepAlive(<#ATIVO#>);", Delayed, Now, Plain, {raw("ATIVO")}};
// Clears the page's local storage and reloads it, queued without a pause.
constexpr Operation Logout{"localStorage.clear(); location.reload();", Queued, Now, Plain, {}};
// clang-format on
} // namespace row
} // namespace commands

namespace {

using namespace commands;
namespace T = ScriptText;

// The templates are UTF-8 literals; each call builds a fresh QString from one.
QString tpl(const char* text) {
    return QString::fromUtf8(text);
}

// The host steps use their own templates, and the phone in them is escaped like any text argument.
const char* const markReadTemplate = R"(WPP.chat.markIsRead("<#MSG_PHONE#>");)";
const char* const deleteTemplate = R"(window.WAPI.deleteConversation("<#MSG_PHONE#>"))";

QString markRead(const QString& phone) {
    return T::fill(tpl(markReadTemplate), {{"MSG_PHONE", T::escapeText(phone)}});
}

QString deleteChat(const QString& phone) {
    return T::fill(tpl(deleteTemplate), {{"MSG_PHONE", T::escapeText(phone)}});
}

QString durationText(const QString& duration) {
    bool ok = false;
    // Example: " 1500 " gives "1500", while "1.5s" fails to parse and gives "5000"; a negative
    // integer passes through unchanged.
    const int value = duration.trimmed().toInt(&ok);
    return ok ? QString::number(value) : QStringLiteral("5000");
}

// Data is first joined with joinBase64 and then escaped like text. Raw values are inserted
// untouched, so a raw argument must already be valid script.
QString encoded(As as, const QString& value) {
    switch (as) {
    case As::Text:
        return T::escapeText(value);
    case As::Options:
        return T::escapeOptions(value);
    case As::Raw:
        return value;
    case As::Data:
        return T::escapeText(T::joinBase64(value));
    case As::Duration:
        return durationText(value);
    }
    // Reached only for a value outside the enum; the placeholder is then filled with an empty
    // string.
    return {};
}

// Options of a file sent by the file form, chosen by its extension cut to five characters;
// the caption keeps its line breaks as the options escaping gives them.
QString fileOptions(const QString& fileName, const QString& message, bool sticker) {
    // Compared with the cut extension, so the match follows what extensionOf returns.
    static const QStringList videos{"mpeg", "avi", "mpg", "mp4"};
    const QString extension = T::extensionOf(fileName, T::kOptionsExtensionLength);
    const QString options = QStringLiteral("createChat: true, ");
    // An mp3 goes as a voice note. Audio and video options carry no caption, so the message is
    // dropped for them.
    if (extension == QLatin1String{"mp3"})
        return options + QStringLiteral(R"(type: "audio", )") + QStringLiteral("isPtt: true");
    if (videos.contains(extension))
        return options + QStringLiteral(R"(type: "video" )");
    const QString caption = T::escapeCaption(message);
    // Anything not recognised as an image goes as a document. Its mimetype is "application/"
    // followed by the extension cut to the data length, and its filename is the base name.
    if (!T::isImageExtension(extension)) {
        const QString mimeType = T::extensionOf(fileName, T::kDataExtensionLength);
        return options + QStringLiteral(R"(  type: "document", )") +
               QStringLiteral(R"(  caption: ")") + caption + QStringLiteral(R"(",  )") +
               QStringLiteral(R"(  filename: ")") + T::escapeText(QFileInfo{fileName}.fileName()) +
               QStringLiteral(R"(", )") + QStringLiteral(R"(  mimetype: "application/)") +
               T::escapeText(mimeType) + u'"';
    }
    // The sticker flag matters only for images; audio, video and documents ignore it.
    if (sticker)
        return options + QStringLiteral(R"(  type: "sticker" )");
    return options + QStringLiteral(R"(  type: "image", )") + QStringLiteral(R"(  caption: ")") +
           caption + QStringLiteral(R"("  )");
}

} // namespace

// One command ready to run: its scripts and the host steps around them.
struct CommandCatalogue::Snippet {
    // Scripts run in list order. listGroupContacts and deleteConversation build Snippets by
    // position, so reordering these fields changes what they mean.
    QStringList scripts;
    // Passed as executeJS's second argument for each script; the mark-read and delete steps pass
    // false.
    bool runNow{true};
    // Chat id marked read before the scripts run; an empty value skips the step.
    QString markReadPhone;
    // Chat id marked read again and deleted after the scripts; an empty value skips both steps.
    QString deletePhone;
    bool logGeneral{};
};

// Holds references only: the number adjuster, config, clock, random source and query marks must
// outlive this object.
CommandCatalogue::CommandCatalogue(VOdezirAdjusteNumber& numbers, const VOdezirConfig& config,
                                   Clock& clock, RandomSource& random, QueryMarks& marks,
                                   QObject* parent)
    : QObject{parent}
    , m_numbers{numbers}
    , m_config{config}
    , m_clock{clock}
    , m_random{random}
    , m_marks{marks} {}

// Commands still waiting die with this object; nobody waits for them in vain.
CommandCatalogue::~CommandCatalogue() {
    // Swapping the list out first means a callback that registers a new waiter cannot disturb this
    // loop.
    for (const QueueWaiter& waiter : std::exchange(m_whenQueueRun, {}))
        waiter.done();
}

void CommandCatalogue::setHost(ScriptHost* host) {
    // m_host is read with load(), possibly from other threads; a null host makes available() false
    // and runOnHost a no-op.
    m_host = host;
}

void CommandCatalogue::setTerminating(bool terminating) {
    // Stops new commands in perform and, through runOnHost, commands already queued.
    m_terminating = terminating;
}

// Checked on the caller's thread; runOnHost checks again when the work actually runs.
bool CommandCatalogue::available() const {
    return !m_terminating && m_host.load() != nullptr;
}

void CommandCatalogue::perform(const Operation& operation, std::initializer_list<QString> arguments,
                               const QString& etapa) {
    // More arguments than slots would walk past the end of the slot array.
    Q_ASSERT(arguments.size() <= operation.parameters.size());
    // When unavailable, the command is dropped without any report.
    if (!available())
        return;
    std::vector<T::Value> values;
    QString phone;
    // Slots and arguments advance together, so each method's argument order must match its row's
    // parameter order.
    auto slot = operation.parameters.begin();
    for (const QString& argument : arguments) {
        const std::optional<QString> value = checked(*slot, argument, phone);
        // The first failed check ends the command; checked has already reported why.
        if (!value)
            return;
        // Slots without a placeholder are only checked.
        if (slot->placeholder)
            values.emplace_back(slot->placeholder, encoded(slot->as, *value));
        ++slot;
    }
    // All placeholders are filled in one pass; runNow follows the row's Exec.
    Snippet snippet{{T::fill(tpl(operation.templ), values)}, operation.exec == Exec::Now};
    // phone is the first number-checked argument; on rows without a number check it stays empty,
    // and the mark-read step is skipped.
    if (operation.host != Host::Plain)
        snippet.markReadPhone = phone;
    // Example: SendTextMessage(num, "hi", "", "") marks the chat read but keeps it, while passing
    // "1" as etapa also deletes it afterwards.
    if (operation.host == Host::MarkReadDeleteOnStep && !etapa.isEmpty())
        snippet.deletePhone = phone;
    snippet.logGeneral = operation.loggedToGeneral;
    submit(operation.run, std::move(snippet));
}

std::optional<QString> CommandCatalogue::checked(const Slot& slot, const QString& value,
                                                 QString& phone) {
    // A blank argument is reported with the chat id when one was checked before it.
    const QString extra = phone.isEmpty() ? value : phone;
    // Content is checked before the number, so a blank ContentNumber value gets NothingToSend
    // rather than an invalid-number report.
    const bool needsContent = slot.check == Check::Content || slot.check == Check::ContentNumber;
    if (needsContent && !hasContent(value, extra))
        return std::nullopt;
    // Non-number slots return the value unchanged; perform encodes it later.
    if (slot.check != Check::Number && slot.check != Check::ContentNumber)
        return value;
    const std::optional<QString> id = checkedNumber(value);
    // Only the first number sets phone. In SendLocation, for example, a later blank latitude is
    // reported with the chat id.
    if (id && phone.isEmpty())
        phone = *id;
    return id;
}

std::optional<QString> CommandCatalogue::checkedNumber(const QString& number) {
    // Any result without '@' counts as invalid and is reported with that result, not with the
    // typed input.
    const QString id = m_numbers.FormatIn(number);
    if (!id.contains(u'@')) {
        emit errorAndWarning(engineText(EngineText::InvalidNumber), id);
        return std::nullopt;
    }
    return id;
}

// A list query runs once at a time: its mark stays set until the answer arrives, and a
// second request meanwhile is dropped, here and again when it reaches the window's thread.
void CommandCatalogue::markedQuery(bool QueryMarks::*mark, const char* templ) {
    // Checking on the caller's thread first avoids posting a call that would be dropped anyway.
    if (!available() || m_marks.*mark)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, mark, templ] {
            runOnHost([this, mark, templ](ScriptHost& host) {
                // Checked again, because two calls can both pass the first check before either
                // sets the mark.
                if (m_marks.*mark)
                    return;
                // Set only when the script is really handed to the host; if runOnHost refuses, the
                // mark stays clear and a later call can retry.
                m_marks.*mark = true;
                host.executeJS(tpl(templ), false);
            });
        },
        Qt::AutoConnection);
}

bool CommandCatalogue::hasContent(const QString& value, const QString& extra) {
    // Whitespace-only counts as blank.
    if (!value.trimmed().isEmpty())
        return true;
    // extra identifies the command in the report, usually a chat id or the value itself.
    emit errorAndWarning(engineText(EngineText::NothingToSend), extra);
    return false;
}

std::optional<QString> CommandCatalogue::fileData(const QString& operation, const QString& fileName,
                                                  const QString& extra,
                                                  const QString& pathOperation) {
    const QString name = fileName.trimmed();
    // pathOperation only relabels the invalid-path report; other failures use operation.
    const QString pathPrefix = pathOperation.isEmpty() ? operation : pathOperation;
    // Missing paths and directories both fail here.
    if (name.isEmpty() || !QFileInfo{name}.isFile()) {
        emit errorAndWarning(pathPrefix + engineText(EngineText::InvalidPath).arg(name), extra);
        return std::nullopt;
    }
    QFile file{name};
    if (!file.open(QIODevice::ReadOnly)) {
        emit errorAndWarning(operation + engineText(EngineText::UnknownError), extra);
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    // A read error after a successful open is reported like an open failure.
    if (file.error() != QFileDevice::NoError) {
        emit errorAndWarning(operation + engineText(EngineText::UnknownError), extra);
        return std::nullopt;
    }
    // An empty file is refused rather than sent as empty data.
    if (data.isEmpty()) {
        emit errorAndWarning(operation + engineText(EngineText::FileError).arg(name), extra);
        return std::nullopt;
    }
    // The whole extension names the data's type; only the choice of send options is cut.
    return T::dataPrefix(T::extensionOf(name, T::kDataExtensionLength)) +
           QString::fromLatin1(data.toBase64());
}

void CommandCatalogue::whenQueueRun(std::function<void()> done) {
    // With nothing queued, done runs now, synchronously, on the caller's thread.
    if (m_queued.empty())
        return done();
    // upTo is the number of the newest command queued so far; a submission whose posted call has
    // not yet run on the object's thread has no number and is not waited for.
    m_whenQueueRun.push_back({m_lastQueued, std::move(done)});
}

// Commands leave in the order their pauses end, so a waiter is released once the oldest
// command still waiting was queued after everything it waits for.
void CommandCatalogue::queuedCommandRan(quint64 command) {
    m_queued.erase(command);
    // Takes the set's first element as the oldest number. Example: commands 3, 4 and 5 wait and a
    // waiter has upTo 4. If 4 ends first, oldest is 3 and the waiter stays; when 3 ends, oldest is
    // 5 and it is released.
    const quint64 oldest = m_queued.empty() ? m_lastQueued + 1 : *m_queued.begin();
    // Callbacks are collected and run only after erase_if, so they may call whenQueueRun without
    // touching the list being filtered.
    std::vector<QueueWaiter> released;
    std::erase_if(m_whenQueueRun, [&](QueueWaiter& waiter) {
        if (waiter.upTo >= oldest)
            return false;
        released.push_back(std::move(waiter));
        return true;
    });
    for (const QueueWaiter& waiter : released)
        waiter.done();
}

void CommandCatalogue::runOnHost(const std::function<void(ScriptHost&)>& work) {
    ScriptHost* host = m_host.load();
    // No host or terminating: returns without a report.
    if (!host || m_terminating)
        return;
    // Reported rather than thrown: this runs from the event loop, where an exception
    // would end the program.
    if (!host->isConnected()) {
        emit errorAndWarning(engineText(EngineText::NotConnected), {});
        return;
    }
    // work runs on the calling thread, which submit and markedQuery make the object's own thread.
    work(*host);
}

void CommandCatalogue::submit(Run run, Snippet snippet) {
    // Order is mark read, then the scripts, then mark read and delete; the host steps run with
    // false whatever the row's Exec.
    auto work = [s = std::move(snippet)](ScriptHost& host) {
        if (!s.markReadPhone.isEmpty())
            host.executeJS(markRead(s.markReadPhone), false);
        for (const QString& script : s.scripts) {
            // Logged just before running, so the log holds the filled script with its encoded
            // data.
            if (s.logGeneral)
                host.logGeneral(script);
            host.executeJS(script, s.runNow);
        }
        if (!s.deletePhone.isEmpty()) {
            host.executeJS(markRead(s.deletePhone), false);
            host.executeJS(deleteChat(s.deletePhone), false);
        }
    };
    // Immediate work is never numbered, so it neither holds nor releases whenQueueRun waiters.
    if (run == Run::Immediate) {
        QMetaObject::invokeMethod(
            this, [this, work] { runOnHost(work); }, Qt::AutoConnection);
        return;
    }
    const bool delayed = run == Run::Delayed;
    // The pause is drawn and waited on the window's thread, in virtual time under test.
    QMetaObject::invokeMethod(
        this,
        [this, delayed, work] {
            // Read when each command is queued, so a changed auto delay applies to later commands;
            // zero or below means no pause.
            const int limit = m_config.AutoDelay();
            // Example: AutoDelay 4000 on a Delayed row asks m_random for a pause with limit 4000;
            // Queued rows always get 0.
            const int pause = delayed && limit > 0 ? m_random.below(limit) : 0;
            // Numbers are assigned on the object's thread, so they grow in the order the posted
            // calls arrive there.
            const quint64 command = ++m_lastQueued;
            m_queued.insert(command);
            m_clock.callLater(pause, this, [this, work, command] {
                runOnHost(work);
                // Counted as run even when runOnHost refused the work, so a dropped command never
                // holds a waiter.
                queuedCommandRan(command);
            });
        },
        Qt::AutoConnection);
}

// ---- Sending -------------------------------------------------------------------------------

void CommandCatalogue::SendTextMessageEx(const QString& phoneNumber, const QString& content,
                                         const QString& options, const QString& xSeuID) {
    // No etapa is passed; the R row only marks the chat read before sending.
    perform(row::SendTextMessageEx, {phoneNumber, content, options, xSeuID});
}

void CommandCatalogue::SendTextMessage(const QString& phoneNumber, const QString& content,
                                       const QString& options, const QString& etapa) {
    // The options are escaped as an object body; a non-empty etapa also deletes the chat after the
    // send.
    perform(row::SendTextMessage, {phoneNumber, content, options}, etapa);
}

void CommandCatalogue::SendRawMessage(const QString& phoneNumber, const QString& rawMessage,
                                      const QString& options, const QString& etapa) {
    perform(row::SendRawMessage, {phoneNumber, rawMessage, options}, etapa);
}

void CommandCatalogue::Send(const QString& PNumberPhone, const QString& PMessage,
                            const QString& PEtapa) {
    // The message must not be blank; a non-empty PEtapa deletes the chat after sending.
    perform(row::Send, {PNumberPhone, PMessage}, PEtapa);
}

void CommandCatalogue::SendFileMessage(const QString& phoneNumber, const QString& content,
                                       const QString& options, const QString& etapa) {
    // The content is joined and escaped as data, and the filled script also goes to the general
    // log.
    perform(row::SendFileMessage, {phoneNumber, content, options}, etapa);
}

void CommandCatalogue::SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                                         const QString& Options, const QString& xSeuID) {
    perform(row::SendFileMessageEx, {phoneNumber, pBase64, Options, xSeuID});
}

void CommandCatalogue::SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                                         const QString& xSeuID, const QString& pMessage,
                                         bool pIsSticker) {
    // Each step reports its own failure and stops: unavailable, bad number, then unreadable file.
    if (!available())
        return;
    const auto phone = checkedNumber(phoneNumber);
    if (!phone)
        return;
    // The chat id goes with each report; an invalid path gets the second label.
    const auto data = fileData(QStringLiteral("SendFileMessageEx: "), PFileName, *phone,
                               QStringLiteral("SendFileMessaEx: "));
    if (!data)
        return;
    // Hands the chat id to the other overload, which checks it again through perform.
    SendFileMessageEx(*phone, *data, fileOptions(PFileName.trimmed(), pMessage, pIsSticker),
                      xSeuID);
}

void CommandCatalogue::SendFile(const QString& PNumberPhone, const QString& PFileName,
                                const QString& PMessage) {
    if (!available())
        return;
    const auto phone = checkedNumber(PNumberPhone);
    if (!phone)
        return;
    const auto data = fileData(QStringLiteral("SendFile: "), PFileName, *phone);
    if (!data)
        return;
    // SendBase64 takes the data first and the number second.
    SendBase64(*data, *phone, PFileName.trimmed(), PMessage);
}

void CommandCatalogue::SendBase64(const QString& vBase64, const QString& vNum,
                                  const QString& vFileName, const QString& vMess) {
    // Reordered to the row's check order: number, data, base name of the file, then message.
    perform(row::SendBase64, {vNum, vBase64, QFileInfo{vFileName.trimmed()}.fileName(), vMess});
}

void CommandCatalogue::SendButtons(const QString& phoneNumber, const QString& titleText,
                                   const QString& buttons, const QString& footerText,
                                   const QString& etapa) {
    // The footer is accepted but never placed in the script.
    Q_UNUSED(footerText)
    perform(row::SendButtons, {phoneNumber, titleText, buttons}, etapa);
}

void CommandCatalogue::SendListMenu(const QString& phoneNumber, const QString& title,
                                    const QString& subtitle, const QString& description,
                                    const QString& buttonText, const QString& menu,
                                    const QString& etapa) {
    // Six arguments fill all six slots; title must not be blank, and the menu enters as code.
    perform(row::SendListMenu, {phoneNumber, title, subtitle, description, buttonText, menu},
            etapa);
}

void CommandCatalogue::SendListMessage(const QString& phoneNumber, const QString& buttonText,
                                       const QString& description, const QString& sections,
                                       const QString& etapa) {
    // The description is ignored; buttonText only has to be non-blank.
    Q_UNUSED(description)
    perform(row::SendListMessage, {phoneNumber, buttonText, sections}, etapa);
}

void CommandCatalogue::SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                                         const QString& description, const QString& sections,
                                         const QString& xSeuID) {
    // Neither description nor xSeuID reaches the script.
    Q_UNUSED(description)
    Q_UNUSED(xSeuID)
    perform(row::SendListMessageEx, {phoneNumber, buttonText, sections});
}

void CommandCatalogue::SendContact(const QString& PNumberPhone, const QString& PNumber,
                                   const QString& PNameContact) {
    // Only the destination chat and the contact's number are used; the name is dropped.
    Q_UNUSED(PNameContact)
    perform(row::SendContact, {PNumberPhone, PNumber});
}

void CommandCatalogue::SendLinkPreview(const QString& PNumberPhone, const QString& PVideoLink,
                                       const QString& PMessage) {
    // Message before link, to match the row; both must be non-blank.
    perform(row::SendLinkPreview, {PNumberPhone, PMessage, PVideoLink});
}

void CommandCatalogue::SendLocation(const QString& PNumberPhone, const QString& PLat,
                                    const QString& PLng, const QString& PMessage) {
    perform(row::SendLocation, {PNumberPhone, PMessage, PLat, PLng});
}

void CommandCatalogue::SendLocationMessage(const QString& phoneNumber, const QString& options,
                                           const QString& etapa) {
    // The options must not be blank and are inserted as code.
    perform(row::SendLocationMessage, {phoneNumber, options}, etapa);
}

void CommandCatalogue::SendReactionMessage(const QString& UniqueID, const QString& Reaction,
                                           const QString& etapa) {
    // etapa is ignored; this Plain row never marks read or deletes.
    Q_UNUSED(etapa)
    perform(row::SendReactionMessage, {UniqueID, Reaction});
}

void CommandCatalogue::markIsComposing(const QString& phoneNumber, const QString& duration,
                                       const QString& etapa) {
    // etapa is ignored; the chat state is set for the given duration in milliseconds.
    Q_UNUSED(etapa)
    perform(row::markIsComposing, {phoneNumber, duration});
}

void CommandCatalogue::markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                                           const QString& etapa) {
    Q_UNUSED(etapa)
    perform(row::markmarkIsRecording, {phoneNumber, duration});
}

void CommandCatalogue::sendTextStatus(const QString& Content, const QString& Options) {
    // Posts a status, with no chat and no number check.
    perform(row::sendTextStatus, {Content, Options});
}

void CommandCatalogue::sendImageStatus(const QString& Content, const QString& Options) {
    perform(row::sendImageStatus, {Content, Options});
}

void CommandCatalogue::sendVideoStatus(const QString& Content, const QString& Options) {
    perform(row::sendVideoStatus, {Content, Options});
}

void CommandCatalogue::sendRawStatus(const QString& Content, const QString& Options) {
    perform(row::sendRawStatus, {Content, Options});
}

// ---- Reading and queries -------------------------------------------------------------------

void CommandCatalogue::GetUnReadMessages() {
    perform(row::GetUnReadMessages, {});
}

void CommandCatalogue::GetAllChats() {
    // Only one chat-list query runs at a time, guarded by gettingChats.
    markedQuery(&QueryMarks::gettingChats, "window.WAPI.getAllChats();");
}

void CommandCatalogue::GetAllContacts() {
    // Only one contact-list query runs at a time, guarded by gettingContact.
    markedQuery(&QueryMarks::gettingContact, "window.WAPI.getAllContacts();");
}

void CommandCatalogue::GetAllGroups() {
    perform(row::GetAllGroups, {});
}

void CommandCatalogue::listGroupContacts(const QString& PIDGroup) {
    // A blank group id is reported with itself as extra.
    if (!available() || !hasContent(PIDGroup, PIDGroup))
        return;
    // Escaped once and used in both scripts, which run in order as one queued command without a
    // pause.
    const QString group = T::escapeText(PIDGroup);
    submit(Run::Queued,
           {{T::fill(tpl(R"(window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>");)"),
                     {{"GROUP_ID", group}}),
             T::fill(tpl(R"(window.WAPI.getGroupAdmins("<#GROUP_ID#>");)"), {{"GROUP_ID", group}})},
            true});
}

void CommandCatalogue::ReadMessages(const QString& vID) {
    if (!available())
        return;
    // With auto delete on, reading a chat deletes it instead; deleteConversation still marks it
    // read first.
    if (m_config.AutoDelete()) {
        deleteConversation(vID);
        return;
    }
    // Not number-checked: vID is used as given, escaped by markRead, and run at once.
    submit(Run::Immediate, {{markRead(vID)}, false});
}

void CommandCatalogue::deleteConversation(const QString& PNumberPhone) {
    if (!available())
        return;
    // No scripts: only the host steps run, mark read then delete, without queueing.
    submit(Run::Immediate, {{}, false, {}, PNumberPhone, false});
}

void CommandCatalogue::getMessage(const QString& vNumber, const QString& vOptions) {
    // The options enter as code; the number must complete to a chat id.
    perform(row::getMessage, {vNumber, vOptions});
}

void CommandCatalogue::getMessageById(const QString& UniqueIDs, const QString& etapa) {
    // etapa is ignored; the key is placed as text.
    Q_UNUSED(etapa)
    perform(row::getMessageById, {UniqueIDs});
}

void CommandCatalogue::CheckIsValidNumber(const QString& PNumberPhone) {
    perform(row::CheckIsValidNumber, {PNumberPhone});
}

void CommandCatalogue::NewCheckIsValidNumber(const QString& PNumberPhone) {
    perform(row::NewCheckIsValidNumber, {PNumberPhone});
}

void CommandCatalogue::CheckNumberExists(const QString& PNumberPhone) {
    perform(row::CheckNumberExists, {PNumberPhone});
}

void CommandCatalogue::getLastSeen(const QString& vNumber) {
    perform(row::getLastSeen, {vNumber});
}

void CommandCatalogue::GetBatteryStatus() {
    perform(row::GetBatteryStatus, {});
}

void CommandCatalogue::GetMe() {
    perform(row::GetMe, {});
}

void CommandCatalogue::GetStatusContact(const QString& PNumber) {
    perform(row::GetStatusContact, {PNumber});
}

void CommandCatalogue::getProfilePicThumb(const QString& AProfilePicThumbURL) {
    // The URL is placed as text without any check.
    perform(row::getProfilePicThumb, {AProfilePicThumbURL});
}

void CommandCatalogue::CheckIsConnected() {
    perform(row::CheckIsConnected, {});
}

void CommandCatalogue::CheckDelivered() {
    perform(row::CheckDelivered, {});
}

void CommandCatalogue::isBeta() {
    perform(row::isBeta, {});
}

void CommandCatalogue::GetProductCatalog() {
    perform(row::GetProductCatalog, {});
}

// ---- Chats, groups and profile ---------------------------------------------------------------

void CommandCatalogue::ArquivarChat(const QString& PIDContato) {
    // Accepts a typed number, which is turned into a chat id before archiving.
    perform(row::ArquivarChat, {PIDContato});
}

void CommandCatalogue::DesarquivarChat(const QString& PIDContato) {
    perform(row::DesarquivarChat, {PIDContato});
}

void CommandCatalogue::ArquivarTodosOsChats() {
    perform(row::ArquivarTodosOsChats, {});
}

void CommandCatalogue::DeletarTodosOsChats() {
    perform(row::DeletarTodosOsChats, {});
}

void CommandCatalogue::FixarChat(const QString& PIDContato) {
    perform(row::FixarChat, {PIDContato});
}

void CommandCatalogue::DesfixarChat(const QString& PIDContato) {
    perform(row::DesfixarChat, {PIDContato});
}

void CommandCatalogue::BloquearContato(const QString& PIDContato) {
    perform(row::BloquearContato, {PIDContato});
}

void CommandCatalogue::DesbloquearContato(const QString& PIDContato) {
    perform(row::DesbloquearContato, {PIDContato});
}

void CommandCatalogue::CleanALLChat(const QString& PNumber) {
    // PNumber must complete to a chat id; the clear runs at once, outside the numbered queue.
    perform(row::CleanALLChat, {PNumber});
}

void CommandCatalogue::createGroup(const QString& PGroupName, const QString& PParticipantNumber) {
    // Name first, then participant, as the row checks them.
    perform(row::createGroup, {PGroupName, PParticipantNumber});
}

void CommandCatalogue::GroupAddParticipant(const QString& PIDGroup, const QString& PNumber) {
    perform(row::GroupAddParticipant, {PIDGroup, PNumber});
}

void CommandCatalogue::GroupRemoveParticipant(const QString& PIDGroup, const QString& PNumber) {
    perform(row::GroupRemoveParticipant, {PIDGroup, PNumber});
}

void CommandCatalogue::GroupPromoteParticipant(const QString& PIDGroup, const QString& PNumber) {
    perform(row::GroupPromoteParticipant, {PIDGroup, PNumber});
}

void CommandCatalogue::GroupDemoteParticipant(const QString& PIDGroup, const QString& PNumber) {
    perform(row::GroupDemoteParticipant, {PIDGroup, PNumber});
}

void CommandCatalogue::GroupLeave(const QString& PIDGroup) {
    perform(row::GroupLeave, {PIDGroup});
}

void CommandCatalogue::GroupDelete(const QString& PIDGroup) {
    perform(row::GroupDelete, {PIDGroup});
}

void CommandCatalogue::GroupJoinViaLink(const QString& PLinkGroup) {
    perform(row::GroupJoinViaLink, {PLinkGroup});
}

void CommandCatalogue::GroupMsgAdminOnly(const QString& PIDGroup) {
    perform(row::GroupMsgAdminOnly, {PIDGroup});
}

void CommandCatalogue::GroupMsgAll(const QString& PIDGroup) {
    perform(row::GroupMsgAll, {PIDGroup});
}

void CommandCatalogue::GroupCreatePool(const QString& PIDGroup, const QString& PDescription,
                                       const QString& PPoolOptions) {
    perform(row::GroupCreatePool, {PIDGroup, PDescription, PPoolOptions});
}

void CommandCatalogue::GetGroupInviteLink(const QString& PIDGroup) {
    perform(row::GetGroupInviteLink, {PIDGroup});
}

void CommandCatalogue::GroupRemoveInviteLink(const QString& PIDGroup) {
    perform(row::GroupRemoveInviteLink, {PIDGroup});
}

void CommandCatalogue::SetGroupPicture(const QString& PIDGroup, const QString& PFileName) {
    // Both the group id and the file name must be non-blank; both failures are reported with the
    // group id.
    if (!available() || !hasContent(PIDGroup, PIDGroup) || !hasContent(PFileName, PIDGroup))
        return;
    const auto data = fileData(QStringLiteral("SetGroupPicture: "), PFileName, PIDGroup);
    // Runs only when the file was read; fileData has already reported any failure.
    if (data)
        perform(row::SetGroupPicture, {PIDGroup, *data});
}

void CommandCatalogue::SetProfileName(const QString& vName) {
    perform(row::SetProfileName, {vName});
}

void CommandCatalogue::SetStatus(const QString& vStatus) {
    perform(row::SetStatus, {vStatus});
}

void CommandCatalogue::SetProfilePicture(const QString& vFileName) {
    if (!available())
        return;
    // File errors carry the file name as extra, since no chat is involved.
    const auto data = fileData(QStringLiteral("SetProfilePicture: "), vFileName, vFileName);
    if (data)
        perform(row::SetProfilePicture, {*data});
}

void CommandCatalogue::rejectCall(const QString& id) {
    perform(row::rejectCall, {id});
}

void CommandCatalogue::setKeepAlive(bool Ativo) {
    // Passed as code, so the script receives a boolean literal.
    perform(row::setKeepAlive, {Ativo ? QStringLiteral("true") : QStringLiteral("false")});
}

void CommandCatalogue::Logout() {
    // Queued: clears the page's storage and reloads it.
    perform(row::Logout, {});
}

} // namespace tulipax
