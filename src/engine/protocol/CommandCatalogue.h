#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <vector>

namespace tulipax {

class Clock;
class RandomSource;
class ScriptHost;
class VOdezirAdjusteNumber;
class VOdezirConfig;
struct QueryMarks;

namespace commands {
struct Operation;
struct Slot;
enum class Run;
} // namespace commands

// Every action on WhatsApp as a JavaScript snippet run by the browser host. Each operation
// is one row of the catalogue (its template, checks, run mode and host steps); the methods
// below hand their arguments to that row. Checks run on the caller's thread (campaign
// workers call the send operations); the snippet is built and run on the thread this
// object lives on (the window's). Queued operations wait a random pause below
// Config.AutoDelay first, so several pending ones leave in the order their pauses end.
// Failures are reported through errorAndWarning; only FormatIn's refusal of an empty number
// reaches the caller as an EngineException.
class CommandCatalogue final : public QObject {
    Q_OBJECT
public:
    CommandCatalogue(VOdezirAdjusteNumber& numbers, const VOdezirConfig& config, Clock& clock,
                     RandomSource& random, QueryMarks& marks, QObject* parent = nullptr);
    ~CommandCatalogue() override;

    // The host of the current session, or null between sessions. Main thread only.
    void setHost(ScriptHost* host);
    // While the application terminates, every operation returns at once.
    void setTerminating(bool terminating);
    // Calls `done` on this object's thread once every command queued so far has had its turn
    // (at once when none waits), or when this object goes first. Commands queued later do
    // not hold it up. Until then a command only lives in this process: whoever records it as
    // sent waits for this.
    void whenQueueRun(std::function<void()> done);

    // Sending.
    void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                           const QString& options, const QString& xSeuID);
    void SendTextMessage(const QString& phoneNumber, const QString& content, const QString& options,
                         const QString& etapa);
    void SendRawMessage(const QString& phoneNumber, const QString& rawMessage,
                        const QString& options, const QString& etapa);
    void Send(const QString& PNumberPhone, const QString& PMessage, const QString& PEtapa);
    void SendFileMessage(const QString& phoneNumber, const QString& content, const QString& options,
                         const QString& etapa);
    // Data form: `pBase64` is the data address of the file.
    void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                           const QString& Options, const QString& xSeuID);
    // File form: reads the file and chooses the options by its extension.
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage, bool pIsSticker);
    void SendFile(const QString& PNumberPhone, const QString& PFileName, const QString& PMessage);
    void SendBase64(const QString& vBase64, const QString& vNum, const QString& vFileName,
                    const QString& vMess);
    void SendButtons(const QString& phoneNumber, const QString& titleText, const QString& buttons,
                     const QString& footerText, const QString& etapa);
    void SendListMenu(const QString& phoneNumber, const QString& title, const QString& subtitle,
                      const QString& description, const QString& buttonText, const QString& menu,
                      const QString& etapa);
    void SendListMessage(const QString& phoneNumber, const QString& buttonText,
                         const QString& description, const QString& sections, const QString& etapa);
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID);
    void SendContact(const QString& PNumberPhone, const QString& PNumber,
                     const QString& PNameContact);
    void SendLinkPreview(const QString& PNumberPhone, const QString& PVideoLink,
                         const QString& PMessage);
    void SendLocation(const QString& PNumberPhone, const QString& PLat, const QString& PLng,
                      const QString& PMessage);
    void SendLocationMessage(const QString& phoneNumber, const QString& options,
                             const QString& etapa);
    void SendReactionMessage(const QString& UniqueID, const QString& Reaction,
                             const QString& etapa);
    void markIsComposing(const QString& phoneNumber, const QString& duration, const QString& etapa);
    void markmarkIsRecording(const QString& phoneNumber, const QString& duration,
                             const QString& etapa);
    void sendTextStatus(const QString& Content, const QString& Options);
    void sendImageStatus(const QString& Content, const QString& Options);
    void sendVideoStatus(const QString& Content, const QString& Options);
    void sendRawStatus(const QString& Content, const QString& Options);

    // Reading and queries.
    void GetUnReadMessages();
    void GetAllChats();
    void GetAllContacts();
    void GetAllGroups();
    void listGroupContacts(const QString& PIDGroup);
    void ReadMessages(const QString& vID);
    void deleteConversation(const QString& PNumberPhone);
    void getMessage(const QString& vNumber, const QString& vOptions);
    void getMessageById(const QString& UniqueIDs, const QString& etapa);
    void CheckIsValidNumber(const QString& PNumberPhone);
    void NewCheckIsValidNumber(const QString& PNumberPhone);
    void CheckNumberExists(const QString& PNumberPhone);
    void getLastSeen(const QString& vNumber);
    void GetBatteryStatus();
    void GetMe();
    void GetStatusContact(const QString& PNumber);
    void getProfilePicThumb(const QString& AProfilePicThumbURL);
    void CheckIsConnected();
    void CheckDelivered();
    void isBeta();
    void GetProductCatalog();

    // Chats, groups and profile.
    void ArquivarChat(const QString& PIDContato);
    void DesarquivarChat(const QString& PIDContato);
    void ArquivarTodosOsChats();
    void DeletarTodosOsChats();
    void FixarChat(const QString& PIDContato);
    void DesfixarChat(const QString& PIDContato);
    void BloquearContato(const QString& PIDContato);
    void DesbloquearContato(const QString& PIDContato);
    void CleanALLChat(const QString& PNumber);
    void createGroup(const QString& PGroupName, const QString& PParticipantNumber);
    void GroupAddParticipant(const QString& PIDGroup, const QString& PNumber);
    void GroupRemoveParticipant(const QString& PIDGroup, const QString& PNumber);
    void GroupPromoteParticipant(const QString& PIDGroup, const QString& PNumber);
    void GroupDemoteParticipant(const QString& PIDGroup, const QString& PNumber);
    void GroupLeave(const QString& PIDGroup);
    void GroupDelete(const QString& PIDGroup);
    void GroupJoinViaLink(const QString& PLinkGroup);
    void GroupMsgAdminOnly(const QString& PIDGroup);
    void GroupMsgAll(const QString& PIDGroup);
    void GroupCreatePool(const QString& PIDGroup, const QString& PDescription,
                         const QString& PPoolOptions);
    void GetGroupInviteLink(const QString& PIDGroup);
    void GroupRemoveInviteLink(const QString& PIDGroup);
    void SetGroupPicture(const QString& PIDGroup, const QString& PFileName);
    void SetProfileName(const QString& vName);
    void SetStatus(const QString& vStatus);
    void SetProfilePicture(const QString& vFileName);
    void rejectCall(const QString& id);
    void setKeepAlive(bool Ativo);
    void Logout();

signals:
    // The engine's OnErroAndWarning: the text and the number or argument concerned.
    void errorAndWarning(const QString& text, const QString& extra);

private:
    struct Snippet;

    bool available() const;
    // Checks and fills the row with `arguments` (in the row's slot order) and submits it.
    void perform(const commands::Operation& operation, std::initializer_list<QString> arguments,
                 const QString& etapa = {});
    // The argument as its slot accepts it (a number completed to a chat id), or nothing
    // when a check refused it; `phone` receives the first chat id met.
    std::optional<QString> checked(const commands::Slot& slot, const QString& value,
                                   QString& phone);
    std::optional<QString> checkedNumber(const QString& number);
    void markedQuery(bool QueryMarks::*mark, const char* templ);
    bool hasContent(const QString& value, const QString& extra);
    std::optional<QString> fileData(const QString& operation, const QString& fileName,
                                    const QString& extra, const QString& pathOperation = {});
    void submit(commands::Run run, Snippet snippet);
    void runOnHost(const std::function<void(ScriptHost&)>& work);
    void queuedCommandRan(quint64 command);

    VOdezirAdjusteNumber& m_numbers;
    const VOdezirConfig& m_config;
    Clock& m_clock;
    RandomSource& m_random;
    QueryMarks& m_marks;
    std::atomic<ScriptHost*> m_host{nullptr};
    std::atomic<bool> m_terminating{false};
    // Commands waiting out their pause, numbered in the order they were queued, and who waits
    // for the ones up to a number to have run; this object's thread only.
    struct QueueWaiter {
        quint64 upTo{};
        std::function<void()> done;
    };
    quint64 m_lastQueued{0};
    std::set<quint64> m_queued;
    std::vector<QueueWaiter> m_whenQueueRun;
};

} // namespace tulipax
