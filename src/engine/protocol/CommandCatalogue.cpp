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

namespace tulipax {
namespace {

namespace T = ScriptText;

// Text values inside double-quoted strings of a snippet.
QString q(const QString& text) {
    return T::escapeText(text);
}

QString tpl(const char* text) {
    return QString::fromUtf8(text);
}

const char* const markReadTemplate = R"(WPP.chat.markIsRead("<#MSG_PHONE#>");)";
const char* const deleteTemplate = R"(window.WAPI.deleteConversation("<#MSG_PHONE#>"))";
const char* const composing = R"(Store.WapQuery.sendChatstateComposing("<#MSG_PHONE#>");)";

QString markRead(const QString& phone) {
    return T::fill(tpl(markReadTemplate), {{"MSG_PHONE", q(phone)}});
}

QString deleteChat(const QString& phone) {
    return T::fill(tpl(deleteTemplate), {{"MSG_PHONE", q(phone)}});
}

// Options of a file sent by the file form, chosen by its extension.
QString fileOptions(const QString& extension, const QString& fileName, const QString& message,
                    bool sticker) {
    static const QStringList videos{"mpeg", "avi", "mpg", "mp4"};
    QString options = QStringLiteral("createChat: true, ");
    if (extension == QLatin1String{"mp3"})
        return options + QStringLiteral(R"(type: "audio", )") + QStringLiteral("isPtt: true");
    if (videos.contains(extension))
        return options + QStringLiteral(R"(type: "video" )");
    if (!T::isImageExtension(extension)) {
        return options + QStringLiteral(R"(  type: "document", )") +
               QStringLiteral(R"(  caption: ")") + q(message) + QStringLiteral(R"(",  )") +
               QStringLiteral(R"(  filename: ")") + q(QFileInfo{fileName}.fileName()) +
               QStringLiteral(R"(", )") + QStringLiteral(R"(  mimetype: "application/)") +
               q(extension) + u'"';
    }
    if (sticker)
        return options + QStringLiteral(R"(  type: "sticker" )");
    return options + QStringLiteral(R"(  type: "image", )") + QStringLiteral(R"(  caption: ")") +
           q(message) + QStringLiteral(R"("  )");
}

QString durationText(const QString& duration) {
    bool ok = false;
    const int value = duration.trimmed().toInt(&ok);
    return ok ? QString::number(value) : QStringLiteral("5000");
}

} // namespace

// One command ready to run: its scripts and the host steps around them.
struct CommandCatalogue::Snippet {
    QStringList scripts;
    bool runNow{true};
    QString markReadPhone;
    QString deletePhone;
    bool logGeneral{};
};

CommandCatalogue::CommandCatalogue(VOdezirAdjusteNumber& numbers, const VOdezirConfig& config,
                                   Clock& clock, RandomSource& random, QueryMarks& marks,
                                   QObject* parent)
    : QObject{parent}
    , m_numbers{numbers}
    , m_config{config}
    , m_clock{clock}
    , m_random{random}
    , m_marks{marks} {}

void CommandCatalogue::setHost(ScriptHost* host) {
    m_host = host;
}

void CommandCatalogue::setTerminating(bool terminating) {
    m_terminating = terminating;
}

bool CommandCatalogue::available() const {
    return !m_terminating && m_host.load() != nullptr;
}

std::optional<QString> CommandCatalogue::checkedNumber(const QString& number) {
    const QString id = m_numbers.FormatIn(number);
    if (!id.contains(u'@')) {
        emit errorAndWarning(engineText(EngineText::InvalidNumber), id);
        return std::nullopt;
    }
    return id;
}

// The queries that take one number: checked and completed first, then queued.
void CommandCatalogue::numberQuery(const char* templ, const char* placeholder,
                                   const QString& number) {
    if (!available())
        return;
    const auto phone = checkedNumber(number);
    if (!phone)
        return;
    submit(Run::Queued, {{T::fill(tpl(templ), {{placeholder, q(*phone)}})}, false});
}

// A list query runs once at a time: its mark stays set until the answer arrives, and a
// second request meanwhile is dropped, here and again when it reaches the window's thread.
void CommandCatalogue::markedQuery(bool QueryMarks::*mark, const char* templ) {
    if (!available() || m_marks.*mark)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, mark, templ] {
            runOnHost([this, mark, templ](ScriptHost& host) {
                if (m_marks.*mark)
                    return;
                m_marks.*mark = true;
                host.executeJS(tpl(templ), false);
            });
        },
        Qt::AutoConnection);
}

// The checks every send makes on the caller's thread: a session, a number that completes
// to a chat id, and something to send.
std::optional<QString> CommandCatalogue::sendTarget(const QString& number, const QString& content) {
    if (!available())
        return std::nullopt;
    const auto phone = checkedNumber(number);
    if (!phone || !hasContent(content, *phone))
        return std::nullopt;
    return phone;
}

bool CommandCatalogue::hasContent(const QString& value, const QString& extra) {
    if (!value.trimmed().isEmpty())
        return true;
    emit errorAndWarning(engineText(EngineText::NothingToSend), extra);
    return false;
}

std::optional<QString> CommandCatalogue::fileData(const QString& operation, const QString& fileName,
                                                  const QString& extra,
                                                  const QString& pathOperation) {
    const QString name = fileName.trimmed();
    const QString pathPrefix = pathOperation.isEmpty() ? operation : pathOperation;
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
    if (file.error() != QFileDevice::NoError) {
        emit errorAndWarning(operation + engineText(EngineText::UnknownError), extra);
        return std::nullopt;
    }
    if (data.isEmpty()) {
        emit errorAndWarning(operation + engineText(EngineText::FileError).arg(name), extra);
        return std::nullopt;
    }
    return T::dataPrefix(T::extensionOf(name, 5)) + QString::fromLatin1(data.toBase64());
}

void CommandCatalogue::runOnHost(const std::function<void(ScriptHost&)>& work) {
    ScriptHost* host = m_host.load();
    if (!host || m_terminating)
        return;
    // Reported rather than thrown: this runs from the event loop, where an exception
    // would end the program.
    if (!host->isConnected()) {
        emit errorAndWarning(engineText(EngineText::NotConnected), {});
        return;
    }
    work(*host);
}

void CommandCatalogue::submit(Run run, Snippet snippet) {
    auto work = [s = std::move(snippet)](ScriptHost& host) {
        if (!s.markReadPhone.isEmpty())
            host.executeJS(markRead(s.markReadPhone), false);
        for (const QString& script : s.scripts) {
            if (s.logGeneral)
                host.logGeneral(script);
            host.executeJS(script, s.runNow);
        }
        if (!s.deletePhone.isEmpty()) {
            host.executeJS(markRead(s.deletePhone), false);
            host.executeJS(deleteChat(s.deletePhone), false);
        }
    };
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
            const int limit = m_config.AutoDelay();
            const int pause = delayed && limit > 0 ? m_random.below(limit) : 0;
            m_clock.callLater(pause, this, [this, work] { runOnHost(work); });
        },
        Qt::AutoConnection);
}

// ---- Sending -------------------------------------------------------------------------------

void CommandCatalogue::SendTextMessageEx(const QString& phoneNumber, const QString& content,
                                         const QString& options, const QString& xSeuID) {
    const auto phone = sendTarget(phoneNumber, content);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(R"(window.WAPI.sendTextMessage2Ex("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>},"<#MSG_SEUID#>");)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_CONTENT", q(content)},
         {"MSG_OPTIONS", T::escapeOptions(options)},
         {"MSG_SEUID", q(xSeuID)}});
    submit(Run::Delayed, {{script}, true, *phone, {}, false});
}

void CommandCatalogue::SendTextMessage(const QString& phoneNumber, const QString& content,
                                       const QString& options, const QString& etapa) {
    const auto phone = sendTarget(phoneNumber, content);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(window.WAPI.sendTextMessage2("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>});)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_CONTENT", q(content)},
         {"MSG_OPTIONS", T::escapeOptions(options)}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendRawMessage(const QString& phoneNumber, const QString& rawMessage,
                                      const QString& options, const QString& etapa) {
    const auto phone = sendTarget(phoneNumber, rawMessage);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(R"(WPP.chat.sendRawMessage("<#MSG_PHONE#>","<#MSG_RAW#>",{<#MSG_OPTIONS#>} );)"),
        {{"MSG_PHONE", q(*phone)}, {"MSG_RAW", q(rawMessage)}, {"MSG_OPTIONS", options}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::Send(const QString& PNumberPhone, const QString& PMessage,
                            const QString& PEtapa) {
    const auto phone = sendTarget(PNumberPhone, PMessage);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) + tpl(R"(window.WAPI.sendMessageToID("<#MSG_PHONE#>","<#MSG_CORPO#>"))"),
        {{"MSG_PHONE", q(*phone)}, {"MSG_CORPO", q(PMessage)}});
    submit(Run::Delayed, {{script}, true, *phone, PEtapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendFileMessage(const QString& phoneNumber, const QString& content,
                                       const QString& options, const QString& etapa) {
    const auto phone = sendTarget(phoneNumber, content);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(window.WAPI.sendFileMessage2("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_CONTENT", q(T::joinBase64(content))},
         {"MSG_OPTIONS", options}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, true});
}

void CommandCatalogue::SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                                         const QString& Options, const QString& xSeuID) {
    if (!available())
        return;
    const auto phone = checkedNumber(phoneNumber);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(R"(window.WAPI.sendFileMessage2Ex("<#MSG_PHONE#>","<#MSG_CONTENT#>",{<#MSG_OPTIONS#>},"<#MSG_SEUID#>" );)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_CONTENT", q(T::joinBase64(pBase64))},
         {"MSG_OPTIONS", T::escapeOptions(Options)},
         {"MSG_SEUID", q(xSeuID)}});
    submit(Run::Delayed, {{script}, true, *phone, {}, true});
}

void CommandCatalogue::SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                                         const QString& xSeuID, const QString& pMessage,
                                         bool pIsSticker) {
    if (!available())
        return;
    const QString extension = T::extensionOf(PFileName, 5);
    const auto phone = checkedNumber(phoneNumber);
    if (!phone)
        return;
    const auto data = fileData(QStringLiteral("SendFileMessageEx: "), PFileName, *phone,
                               QStringLiteral("SendFileMessaEx: "));
    if (!data)
        return;
    SendFileMessageEx(*phone, *data,
                      fileOptions(extension, PFileName.trimmed(), pMessage, pIsSticker), xSeuID);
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
    SendBase64(*data, *phone, PFileName.trimmed(), PMessage);
}

void CommandCatalogue::SendBase64(const QString& vBase64, const QString& vNum,
                                  const QString& vFileName, const QString& vMess) {
    const auto phone = sendTarget(vNum, vBase64);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(window.WAPI.sendImage("<#MSG_BASE64#>","<#MSG_PHONE#>", "<#MSG_NOMEARQUIVO#>", "<#MSG_CORPO#>"))"),
        {{"MSG_BASE64", q(T::joinBase64(vBase64))},
         {"MSG_PHONE", q(*phone)},
         {"MSG_NOMEARQUIVO", q(QFileInfo{vFileName.trimmed()}.fileName())},
         {"MSG_CORPO", q(vMess)}});
    submit(Run::Delayed, {{script}, true, *phone, {}, false});
}

void CommandCatalogue::SendButtons(const QString& phoneNumber, const QString& titleText,
                                   const QString& buttons, const QString& footerText,
                                   const QString& etapa) {
    Q_UNUSED(footerText)
    const auto phone = sendTarget(phoneNumber, titleText);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(R"(window.WAPI.sendTextMessage2("<#MSG_PHONE#>","<#MSG_TITLE#>",{<#MSG_BUTTONS#>});)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_TITLE", q(titleText)},
         {"MSG_BUTTONS", T::escapeOptions(buttons)}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendListMenu(const QString& phoneNumber, const QString& title,
                                    const QString& subtitle, const QString& description,
                                    const QString& buttonText, const QString& menu,
                                    const QString& etapa) {
    const auto phone = sendTarget(phoneNumber, title);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(R"(window.WAPI.sendListMenu("<#MSG_PHONE#>","<#MSG_TITLE#>","<#MSG_SUBTITLE#>","<#MSG_DESCRIPTION#>","<#MSG_BUTTONTEXT#>",<#MSG_MENU#>);)"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_TITLE", q(title)},
         {"MSG_SUBTITLE", q(subtitle)},
         {"MSG_DESCRIPTION", q(description)},
         {"MSG_BUTTONTEXT", q(buttonText)},
         {"MSG_MENU", menu}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendListMessage(const QString& phoneNumber, const QString& buttonText,
                                       const QString& description, const QString& sections,
                                       const QString& etapa) {
    Q_UNUSED(description)
    const auto phone = sendTarget(phoneNumber, buttonText);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) + tpl(R"(window.WAPI.sendListMessage2("<#MSG_PHONE#>",{<#MSG_MENU#>} );)"),
        {{"MSG_PHONE", q(*phone)}, {"MSG_MENU", sections}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                                         const QString& description, const QString& sections,
                                         const QString& xSeuID) {
    Q_UNUSED(description)
    Q_UNUSED(xSeuID)
    const auto phone = sendTarget(phoneNumber, buttonText);
    if (!phone)
        return;
    const QString script =
        T::fill(tpl(R"(window.WAPI.sendListMessage2Ex("<#MSG_PHONE#>",{<#MSG_MENU#>} );)"),
                {{"MSG_PHONE", q(*phone)}, {"MSG_MENU", T::escapeOptions(sections)}});
    submit(Run::Delayed, {{script}, true, *phone, {}, false});
}

void CommandCatalogue::SendContact(const QString& PNumberPhone, const QString& PNumber,
                                   const QString& PNameContact) {
    Q_UNUSED(PNameContact)
    const auto phone = sendTarget(PNumberPhone, PNumber);
    if (!phone)
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(WPP.chat.sendVCardContactMessage("<#MSG_PHONE_DEST#>", "<#MSG_PHONE#>", {} ))"),
        {{"MSG_PHONE_DEST", q(*phone)}, {"MSG_PHONE", q(PNumber)}});
    submit(Run::Delayed, {{script}, true, {}, {}, false});
}

void CommandCatalogue::SendLinkPreview(const QString& PNumberPhone, const QString& PVideoLink,
                                       const QString& PMessage) {
    if (!available())
        return;
    const auto phone = checkedNumber(PNumberPhone);
    if (!phone || !hasContent(PMessage, *phone) || !hasContent(PVideoLink, *phone))
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(window.WAPI.sendTextMessage2("<#MSG_PHONE#>", "<#MSG_LINK#>", {<#MSG_CORPO#>} );)"),
        {{"MSG_PHONE", q(*phone)}, {"MSG_LINK", q(PVideoLink)}, {"MSG_CORPO", PMessage}});
    submit(Run::Delayed, {{script}, true, *phone, {}, false});
}

void CommandCatalogue::SendLocation(const QString& PNumberPhone, const QString& PLat,
                                    const QString& PLng, const QString& PMessage) {
    if (!available())
        return;
    const auto phone = checkedNumber(PNumberPhone);
    if (!phone || !hasContent(PMessage, *phone) || !hasContent(PLat, *phone) ||
        !hasContent(PLng, *phone))
        return;
    const QString script = T::fill(
        tpl(composing) +
            tpl(R"(window.WAPI.sendLocation("<#MSG_PHONE#>", "<#MSG_LAT#>", "<#MSG_LNG#>", "<#MSG_CORPO#>"))"),
        {{"MSG_PHONE", q(*phone)},
         {"MSG_LAT", q(PLat)},
         {"MSG_LNG", q(PLng)},
         {"MSG_CORPO", q(PMessage)}});
    submit(Run::Delayed, {{script}, true, *phone, {}, false});
}

void CommandCatalogue::SendLocationMessage(const QString& phoneNumber, const QString& options,
                                           const QString& etapa) {
    const auto phone = sendTarget(phoneNumber, options);
    if (!phone)
        return;
    const QString script =
        T::fill(tpl(R"(WPP.chat.sendLocationMessage("<#MSG_PHONE#>",{<#MSG_OPTIONS#>} );)"),
                {{"MSG_PHONE", q(*phone)}, {"MSG_OPTIONS", options}});
    submit(Run::Delayed, {{script}, true, *phone, etapa.isEmpty() ? QString{} : *phone, false});
}

void CommandCatalogue::SendReactionMessage(const QString& UniqueID, const QString& Reaction,
                                           const QString& etapa) {
    Q_UNUSED(etapa)
    if (!available())
        return;
    const QString script =
        T::fill(tpl(R"(WPP.chat.sendReactionToMessage("<#MSG_UNIQUE_ID#>", <#MSG_REACTION#>);)"),
                {{"MSG_UNIQUE_ID", q(UniqueID)}, {"MSG_REACTION", Reaction}});
    submit(Run::Delayed, {{script}, true, {}, {}, false});
}

void CommandCatalogue::markCommand(const char* templ, const QString& phoneNumber,
                                   const QString& duration) {
    const auto phone = sendTarget(phoneNumber, duration);
    if (!phone)
        return;
    const QString script =
        T::fill(tpl(templ), {{"MSG_PHONE", q(*phone)}, {"MSG_DURATION", durationText(duration)}});
    submit(Run::Delayed, {{script}, true, {}, {}, false});
}

void CommandCatalogue::markIsComposing(const QString& phoneNumber, const QString& duration,
                                       const QString& etapa) {
    Q_UNUSED(etapa)
    markCommand(R"(WPP.chat.markIsComposing("<#MSG_PHONE#>", <#MSG_DURATION#>);)", phoneNumber,
                duration);
}

void CommandCatalogue::markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                                           const QString& etapa) {
    Q_UNUSED(etapa)
    markCommand(R"(WPP.chat.markIsRecording("<#MSG_PHONE#>", <#MSG_DURATION#>);)", phoneNumber,
                duration);
}

void CommandCatalogue::statusCommand(const char* templ, const QString& content,
                                     const QString& options) {
    if (!available())
        return;
    const QString script =
        T::fill(tpl(templ), {{"MSG_CONTENT", content}, {"MSG_OPTIONS", options}});
    submit(Run::Delayed, {{script}, true, {}, {}, false});
}

void CommandCatalogue::sendTextStatus(const QString& Content, const QString& Options) {
    statusCommand(R"(WPP.status.sendTextStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", q(Content),
                  Options);
}

void CommandCatalogue::sendImageStatus(const QString& Content, const QString& Options) {
    statusCommand(R"(WPP.status.sendImageStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)",
                  q(T::joinBase64(Content)), Options);
}

void CommandCatalogue::sendVideoStatus(const QString& Content, const QString& Options) {
    statusCommand(R"(WPP.status.sendVideoStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)",
                  q(T::joinBase64(Content)), Options);
}

void CommandCatalogue::sendRawStatus(const QString& Content, const QString& Options) {
    statusCommand(R"(WPP.status.sendRawStatus("<#MSG_CONTENT#>",{<#MSG_OPTIONS#>} );)", q(Content),
                  Options);
}

// ---- Reading and queries -------------------------------------------------------------------

void CommandCatalogue::GetUnReadMessages() {
    if (!available())
        return;
    submit(
        Run::Delayed,
        {{tpl(
             R"(window.WAPI.getUnreadMessages(includeMe="True", includeNotifications="True", use_unread_count="True");)")},
         false});
}

void CommandCatalogue::GetAllChats() {
    markedQuery(&QueryMarks::gettingChats, "window.WAPI.getAllChats();");
}

void CommandCatalogue::GetAllContacts() {
    markedQuery(&QueryMarks::gettingContact, "window.WAPI.getAllContacts();");
}

void CommandCatalogue::GetAllGroups() {
    if (!available())
        return;
    submit(Run::Immediate, {{tpl("window.WAPI.getAllGroups();")}, false});
}

void CommandCatalogue::listGroupContacts(const QString& PIDGroup) {
    if (!available() || !hasContent(PIDGroup, PIDGroup))
        return;
    const QString group = q(PIDGroup);
    submit(Run::Queued,
           {{T::fill(tpl(R"(window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>");)"),
                     {{"GROUP_ID", group}}),
             T::fill(tpl(R"(window.WAPI.getGroupAdmins("<#GROUP_ID#>");)"), {{"GROUP_ID", group}})},
            true});
}

void CommandCatalogue::ReadMessages(const QString& vID) {
    if (!available())
        return;
    if (m_config.AutoDelete()) {
        deleteConversation(vID);
        return;
    }
    submit(Run::Immediate, {{markRead(vID)}, false});
}

void CommandCatalogue::deleteConversation(const QString& PNumberPhone) {
    if (!available())
        return;
    submit(Run::Immediate, {{}, false, {}, PNumberPhone, false});
}

void CommandCatalogue::getMessage(const QString& vNumber, const QString& vOptions) {
    if (!available())
        return;
    const auto phone = checkedNumber(vNumber);
    if (!phone)
        return;
    submit(Run::Queued,
           {{T::fill(tpl(R"(window.WAPI.getMessages("<#MSG_PHONE#>",{<#MSG_OPTIONS#>} ); )"),
                     {{"MSG_PHONE", q(*phone)}, {"MSG_OPTIONS", vOptions}})},
            true});
}

void CommandCatalogue::getMessageById(const QString& UniqueIDs, const QString& etapa) {
    Q_UNUSED(etapa)
    if (!available())
        return;
    submit(Run::Delayed, {{T::fill(tpl(R"(window.WAPI.getMessageById2("<#MSGKEY#>");)"),
                                   {{"MSGKEY", q(UniqueIDs)}})},
                          false});
}

void CommandCatalogue::CheckIsValidNumber(const QString& PNumberPhone) {
    numberQuery(
        R"(window.WAPI.isValidNumber("<#MSG_PHONE#>").then(result => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(result))).catch(error => SetConsoleMessage("GetCheckIsValidNumber", JSON.stringify(error)));)",
        "MSG_PHONE", PNumberPhone);
}

void CommandCatalogue::NewCheckIsValidNumber(const QString& PNumberPhone) {
    numberQuery(R"(window.WAPI.checkNumberStatus("<#PHONE#>");)", "PHONE", PNumberPhone);
}

void CommandCatalogue::CheckNumberExists(const QString& PNumberPhone) {
    numberQuery(R"(window.WAPI.CheckNumberExists("<#MSG_PHONE#>");)", "MSG_PHONE", PNumberPhone);
}

void CommandCatalogue::getLastSeen(const QString& vNumber) {
    numberQuery(R"(window.WAPI.getLastSeen("<#MSG_PHONE#>");)", "MSG_PHONE", vNumber);
}

void CommandCatalogue::GetBatteryStatus() {
    if (available())
        submit(Run::Immediate, {{tpl("window.WAPI.getBatteryLevel();")}, false});
}

void CommandCatalogue::GetMe() {
    if (available())
        submit(Run::Immediate, {{tpl("window.WAPI.getMe();")}, true});
}

void CommandCatalogue::GetStatusContact(const QString& PNumber) {
    if (!available())
        return;
    const auto phone = checkedNumber(PNumber);
    if (!phone)
        return;
    submit(
        Run::Immediate,
        {{T::fill(tpl(R"(window.WAPI.getStatus("<#PHONE#>");)"), {{"PHONE", q(*phone)}})}, true});
}

void CommandCatalogue::getProfilePicThumb(const QString& AProfilePicThumbURL) {
    if (!available())
        return;
    submit(Run::Immediate, {{T::fill(tpl(R"(window.WAPI.teste("<#PROFILE_PICTHUMB_URL#>");)"),
                                     {{"PROFILE_PICTHUMB_URL", q(AProfilePicThumbURL)}})},
                            false});
}

void CommandCatalogue::CheckIsConnected() {
    if (available())
        submit(Run::Immediate, {{tpl("window.WAPI.isConnected();")}, false});
}

void CommandCatalogue::CheckDelivered() {
    if (available())
        submit(Run::Delayed, {{tpl("window.WAPI.getDelivered();")}, false});
}

void CommandCatalogue::isBeta() {
    if (available())
        submit(Run::Immediate, {{tpl("window.WAPI.isBeta();")}, false});
}

void CommandCatalogue::GetProductCatalog() {
    if (available())
        submit(Run::Immediate, {{tpl("window.WAPI.ProductCatalog();")}, false});
}

// ---- Chats, groups and profile ---------------------------------------------------------------

void CommandCatalogue::chatCommand(const char* templ, const QString& chatId) {
    if (!available() || !hasContent(chatId, chatId))
        return;
    const auto id = checkedNumber(chatId);
    if (!id)
        return;
    submit(Run::Queued, {{T::fill(tpl(templ), {{"CTT_NAME", q(*id)}})}, true});
}

void CommandCatalogue::ArquivarChat(const QString& PIDContato) {
    chatCommand(R"(WPP.chat.archive("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::DesarquivarChat(const QString& PIDContato) {
    chatCommand(R"(WPP.chat.unarchive("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::ArquivarTodosOsChats() {
    if (available())
        submit(Run::Queued, {{tpl("archiveAllChats()")}, true});
}

void CommandCatalogue::DeletarTodosOsChats() {
    if (available())
        submit(Run::Delayed, {{tpl("deleteAllChats()")}, true});
}

void CommandCatalogue::FixarChat(const QString& PIDContato) {
    chatCommand(R"(WPP.chat.pin("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::DesfixarChat(const QString& PIDContato) {
    chatCommand(R"(WPP.chat.unpin("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::BloquearContato(const QString& PIDContato) {
    chatCommand(R"(WPP.blocklist.blockContact("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::DesbloquearContato(const QString& PIDContato) {
    chatCommand(R"(WPP.blocklist.unblockContact("<#CTT_NAME#>");)", PIDContato);
}

void CommandCatalogue::CleanALLChat(const QString& PNumber) {
    if (!available())
        return;
    const auto phone = checkedNumber(PNumber);
    if (!phone)
        return;
    submit(Run::Immediate,
           {{T::fill(tpl(R"(WPP.chat.clear("<#PHONE#>");)"), {{"PHONE", q(*phone)}})}, true});
}

void CommandCatalogue::createGroup(const QString& PGroupName, const QString& PParticipantNumber) {
    if (!available() || !hasContent(PGroupName, PGroupName))
        return;
    const auto participant = checkedNumber(PParticipantNumber);
    if (!participant)
        return;
    submit(
        Run::Delayed,
        {{T::fill(
             tpl(R"(WPP.group.create("<#GROUP_NAME#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)"),
             {{"GROUP_NAME", q(PGroupName)}, {"PARTICIPANT_NUMBER", q(*participant)}})},
         true});
}

void CommandCatalogue::runGroupRefresh(const QString& templ, const QString& group,
                                       const QString& number) {
    if (!available())
        return;
    const auto participant = checkedNumber(number);
    if (!participant)
        return;
    submit(Run::Queued,
           {{T::fill(templ, {{"GROUP_ID", q(group)}, {"PARTICIPANT_NUMBER", q(*participant)}})},
            true});
}

void CommandCatalogue::GroupAddParticipant(const QString& PIDGroup, const QString& PNumber) {
    runGroupRefresh(
        tpl(R"(WPP.group.addParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>"); }, 3000);)"),
        PIDGroup, PNumber);
}

void CommandCatalogue::GroupRemoveParticipant(const QString& PIDGroup, const QString& PNumber) {
    runGroupRefresh(
        tpl(R"(WPP.group.removeParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupParticipantIDs("<#GROUP_ID#>"); }, 3000);)"),
        PIDGroup, PNumber);
}

void CommandCatalogue::GroupPromoteParticipant(const QString& PIDGroup, const QString& PNumber) {
    runGroupRefresh(
        tpl(R"(WPP.group.promoteParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupAdmins("<#GROUP_ID#>"); }, 3000);)"),
        PIDGroup, PNumber);
}

void CommandCatalogue::GroupDemoteParticipant(const QString& PIDGroup, const QString& PNumber) {
    runGroupRefresh(
        tpl(R"(WPP.group.demoteParticipants("<#GROUP_ID#>", "<#PARTICIPANT_NUMBER#>");setTimeout(function(){ window.WAPI.getGroupAdmins("<#GROUP_ID#>"); }, 3000);)"),
        PIDGroup, PNumber);
}

void CommandCatalogue::groupCommand(const char* templ, const QString& group) {
    if (!available() || !hasContent(group, group))
        return;
    submit(Run::Queued,
           {{T::fill(tpl(templ), {{"GROUP_ID", q(group)}, {"GROUP_LINK", q(group)}})}, true});
}

void CommandCatalogue::GroupLeave(const QString& PIDGroup) {
    groupCommand(R"(window.WAPI.leaveGroup("<#GROUP_ID#>");)", PIDGroup);
}

void CommandCatalogue::GroupDelete(const QString& PIDGroup) {
    groupCommand(
        R"(window.WAPI.deleteConversation("<#GROUP_ID#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)",
        PIDGroup);
}

void CommandCatalogue::GroupJoinViaLink(const QString& PLinkGroup) {
    groupCommand(
        R"(window.WAPI.joinGroupViaLink("<#GROUP_LINK#>");setTimeout(function(){ window.WAPI.getAllGroups(); }, 3000);)",
        PLinkGroup);
}

void CommandCatalogue::GroupMsgAdminOnly(const QString& PIDGroup) {
    groupCommand(R"(WPP.group.setProperty("<#GROUP_ID#>", 'announcement', true);)", PIDGroup);
}

void CommandCatalogue::GroupMsgAll(const QString& PIDGroup) {
    groupCommand(R"(WPP.group.setProperty("<#GROUP_ID#>", 'announcement', false);)", PIDGroup);
}

void CommandCatalogue::GroupCreatePool(const QString& PIDGroup, const QString& PDescription,
                                       const QString& PPoolOptions) {
    if (!available())
        return;
    submit(
        Run::Queued,
        {{T::fill(
             tpl(R"(WPP.chat.sendCreatePollMessage("<#GROUP_ID#>","<#MSG_CONTENT#>",<#POOL_OPTIONS#>);)"),
             {{"GROUP_ID", q(PIDGroup)},
              {"MSG_CONTENT", q(PDescription)},
              {"POOL_OPTIONS", PPoolOptions}})},
         true});
}

void CommandCatalogue::GetGroupInviteLink(const QString& PIDGroup) {
    if (!available() || !hasContent(PIDGroup, PIDGroup))
        return;
    submit(Run::Immediate, {{T::fill(tpl(R"(window.WAPI.getGroupInviteLink("<#GROUP_ID#>");)"),
                                     {{"GROUP_ID", q(PIDGroup)}})},
                            true});
}

void CommandCatalogue::GroupRemoveInviteLink(const QString& PIDGroup) {
    groupCommand(R"(window.WAPI.revokeGroupInviteLink("<#GROUP_ID#>");)", PIDGroup);
}

void CommandCatalogue::SetGroupPicture(const QString& PIDGroup, const QString& PFileName) {
    if (!available() || !hasContent(PIDGroup, PIDGroup) || !hasContent(PFileName, PIDGroup))
        return;
    const auto data = fileData(QStringLiteral("SetGroupPicture: "), PFileName, PIDGroup);
    if (!data)
        return;
    submit(Run::Immediate,
           {{T::fill(tpl(R"(WPP.group.setIcon("<#GROUP_ID#>","<#BASE_64#>");)"),
                     {{"GROUP_ID", q(PIDGroup)}, {"BASE_64", q(T::joinBase64(*data))}})},
            false});
}

void CommandCatalogue::SetProfileName(const QString& vName) {
    if (!available())
        return;
    submit(Run::Immediate,
           {{T::fill(tpl(R"(window.WAPI.setMyName("<#NEW_NAME#>");)"), {{"NEW_NAME", q(vName)}})},
            true});
}

void CommandCatalogue::SetStatus(const QString& vStatus) {
    if (!available())
        return;
    submit(Run::Immediate, {{T::fill(tpl(R"(window.WAPI.setMyStatus("<#NEW_STATUS#>");)"),
                                     {{"NEW_STATUS", q(vStatus)}})},
                            true});
}

void CommandCatalogue::SetProfilePicture(const QString& vFileName) {
    if (!available())
        return;
    const auto data = fileData(QStringLiteral("SetProfilePicture: "), vFileName, vFileName);
    if (!data)
        return;
    submit(Run::Immediate, {{T::fill(tpl(R"(WPP.profile.setMyProfilePicture("<#BASE_64#>"))"),
                                     {{"BASE_64", q(T::joinBase64(*data))}})},
                            true});
}

void CommandCatalogue::rejectCall(const QString& id) {
    if (!available())
        return;
    submit(Run::Delayed,
           {{T::fill(tpl(R"(WPP.call.rejectCall("<#MSG_ID#>");)"), {{"MSG_ID", q(id)}})}, true});
}

void CommandCatalogue::setKeepAlive(bool Ativo) {
    if (!available())
        return;
    submit(Run::Delayed,
           {{T::fill(tpl("WPP.conn.setKeepAlive(<#ATIVO#>);"),
                     {{"ATIVO", Ativo ? QStringLiteral("true") : QStringLiteral("false")}})},
            true});
}

void CommandCatalogue::Logout() {
    if (available())
        submit(Run::Queued, {{tpl("localStorage.clear(); location.reload();")}, true});
}

} // namespace tulipax
