#include "chatbot/ChatbotIntake.h"

#include "chatbot/ButtonOptions.h"
#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotFailure.h"
#include "chatbot/ChatbotStore.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/NumberedReplies.h"
#include "chatbot/TBotManager.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/Clock.h"

#include <QCoreApplication>

namespace tulipax {
namespace {

const QString managedMode = QStringLiteral("1");
const QString voiceNoteType = QStringLiteral("ptt");

std::unique_ptr<TMessagesClass> copyOf(const TMessagesClass& message) {
    auto copy = std::make_unique<TMessagesClass>();
    copy->Id = message.Id;
    copy->Body = message.Body;
    copy->Type = message.Type;
    copy->T = message.T;
    if (const TSenderClass* sender = message.Sender.get()) {
        copy->Sender = std::make_unique<TSenderClass>();
        copy->Sender->Id = sender->Id;
        copy->Sender->IsMe = sender->IsMe;
        copy->Sender->Pushname = sender->Pushname;
        copy->Sender->FormattedName = sender->FormattedName;
    }
    return copy;
}

} // namespace

ChatbotIntake::ChatbotIntake(ChatbotEngine& engine, ChatbotStore& store, TBotManager& manager,
                             KeywordEngine& keywords, const NumberedReplies& numbered, Clock& clock)
    : m_engine{engine}
    , m_store{store}
    , m_manager{manager}
    , m_keywords{keywords}
    , m_numbered{numbered}
    , m_clock{clock} {}

ChatbotIntake::~ChatbotIntake() = default;

void ChatbotIntake::OnGetUnReadMessages(const TChatList& chats) {
    try {
        intake(chats);
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("atender as mensagens recebidas"), error);
    }
}

void ChatbotIntake::intake(const TChatList& chats) {
    const bool managed = m_store.chatbotMode() == managedMode;
    const bool on = m_store.chatbotOn();
    if (!on || (m_answersHere && !m_answersHere()))
        return;
    const bool wasIdle = m_pending.empty();
    for (const auto& chat : chats.Result) {
        // Groups are never answered, in either mode.
        if (chat && !chat->IsGroup)
            enqueue(*chat, managed);
    }
    if (wasIdle && !m_pending.empty())
        m_clock.callLater(0, &m_alive, [this] { answerNext(); });
}

// The copy holds what the manager and the direct mode read of a chat. A message still
// waiting from an earlier report (the engine reports a chat until it is marked read) is not
// queued twice; the managed mode takes only a chat's first message, so only that is kept.
void ChatbotIntake::enqueue(const TChatClass& chat, bool managed) {
    auto copy = std::make_unique<TChatClass>();
    copy->Id = chat.Id;
    bool repeated = false;
    for (const auto& message : chat.Messages) {
        if (message && !message->Id.isEmpty() && isPending(chat.Id, message->Id)) {
            repeated = true;
            if (managed)
                break;
            continue;
        }
        copy->Messages.push_back(message ? copyOf(*message) : nullptr);
        if (managed)
            break;
    }
    if (repeated && copy->Messages.empty())
        return;
    auto list = std::make_unique<TChatList>();
    list->Result.push_back(std::move(copy));
    m_pending.push_back({std::move(list), managed});
}

bool ChatbotIntake::isPending(const QString& chatId, const QString& messageId) const {
    for (const PendingChat& pending : m_pending) {
        const TChatClass& chat = *pending.chat->Result.front();
        if (chat.Id != chatId)
            continue;
        for (const auto& message : chat.Messages) {
            if (message && message->Id == messageId)
                return true;
        }
    }
    return false;
}

// The chat stays at the head of the queue while it is answered, so a report raised during
// its answer (a responsive wait processes events) recognises its messages as pending.
void ChatbotIntake::answerNext() {
    if (m_pending.empty())
        return;
    try {
        answerChat(m_pending.front());
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("atender as mensagens recebidas"), error);
    }
    m_pending.pop_front();
    if (!m_pending.empty())
        m_clock.callLater(0, &m_alive, [this] { answerNext(); });
}

// Read when the chat's turn comes, not when it arrived: a "1" typed right after "Oi" answers
// the menu that "Oi" is about to be sent.
void ChatbotIntake::readNumberedChoices(TChatClass& chat) const {
    for (const auto& message : chat.Messages) {
        if (message && message->Sender && !message->Sender->IsMe)
            m_numbered.answerAsChoice(chat.Id, *message);
    }
}

void ChatbotIntake::answerChat(const PendingChat& pending) {
    readNumberedChoices(*pending.chat->Result.front());
    if (pending.managed) {
        m_manager.AdministrarChatList(m_engine, *pending.chat);
        return;
    }
    answerDirectly(*pending.chat->Result.front());
}

// A failure ends the chat's turn: it stays unread and the messages from the failed one on
// are taken up again when the page reports it next.
void ChatbotIntake::answerDirectly(const TChatClass& chat) {
    try {
        directChat(chat);
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("responder a mensagem de %1").arg(chat.Id), error);
    }
}

// The chat is marked read only once each of its messages is recorded and answered: marked
// earlier, a message whose record the database refused (locked by another program) would
// never be answered, as the page reports only unread chats. The messages answered before a
// failure are remembered by their id, so taking the chat up again does not repeat them.
void ChatbotIntake::directChat(const TChatClass& chat) {
    const QList<const TMessagesClass*> messages = customerMessages(chat);
    if (messages.isEmpty())
        return;
    if (!m_editorTicked || !m_editorTicked()) {
        m_engine.ReadMessages(chat.Id);
        return;
    }
    for (const TMessagesClass* message : messages) {
        if (!message->Id.isEmpty() && m_answeredUnread.value(chat.Id).contains(message->Id))
            continue;
        directMessage(chat, *message);
        if (!message->Id.isEmpty())
            m_answeredUnread[chat.Id].insert(message->Id);
    }
    m_engine.ReadMessages(chat.Id);
    m_answeredUnread.remove(chat.Id);
}

// A message without its sender cannot be told apart from the account's own.
QList<const TMessagesClass*> ChatbotIntake::customerMessages(const TChatClass& chat) {
    QList<const TMessagesClass*> messages;
    for (const auto& message : chat.Messages) {
        if (!message)
            continue;
        if (!message->Sender)
            qWarning("Chatbot: mensagem sem remetente na conversa %s ignorada.",
                     qUtf8Printable(chat.Id));
        else if (!message->Sender->IsMe)
            messages.append(message.get());
    }
    return messages;
}

void ChatbotIntake::directMessage(const TChatClass& chat, const TMessagesClass& message) {
    m_store.recordReceived(chat.Id, m_clock.now());
    if (message.Type.trimmed() == voiceNoteType) {
        const FeatureSwitch refusal = m_store.feature(QStringLiteral("RecusaAudio"));
        if (refusal.habilita &&
            !blankReply(refusal.mensagem, QStringLiteral("RecusaAudio"), chat.Id))
            m_engine.SendTextMessageEx(chat.Id, refusal.mensagem, ButtonOptions::plainText, {});
    }
    m_keywords.VerificaPalavraChave(message.Body, {}, chat.Id, message.Sender->Pushname);
}

void ChatbotIntake::OnGetIncomingiCall(const TIncomingiCall& call) {
    try {
        rejectCall(call);
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("recusar a ligação de %1").arg(call.Sender), error);
    }
}

void ChatbotIntake::rejectCall(const TIncomingiCall& call) {
    const FeatureSwitch rejection = m_store.feature(QStringLiteral("RecusaLigacao"));
    if (!rejection.habilita)
        return;
    m_clock.waitResponsive(rejectAfterMsec);
    m_engine.rejectCall(call.Id);
    if (!blankReply(rejection.mensagem, QStringLiteral("RecusaLigacao"), call.Sender))
        m_engine.SendTextMessageEx(call.Sender, rejection.mensagem, ButtonOptions::plainText, {});
    QCoreApplication::processEvents();
}

} // namespace tulipax
