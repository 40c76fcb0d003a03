#include "chatbot/ChatbotIntake.h"

#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotFailure.h"
#include "chatbot/ChatbotStore.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/TBotManager.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/Clock.h"

#include <QCoreApplication>

namespace tulipax {
namespace {

const QString managedMode = QStringLiteral("1");
const QString plainOptions = QStringLiteral("createChat: true");
const QString voiceNoteType = QStringLiteral("ptt");

} // namespace

ChatbotIntake::ChatbotIntake(ChatbotEngine& engine, ChatbotStore& store, TBotManager& manager,
                             KeywordEngine& keywords, Clock& clock)
    : m_engine{engine}
    , m_store{store}
    , m_manager{manager}
    , m_keywords{keywords}
    , m_clock{clock} {}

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
    if (managed && on) {
        m_manager.AdministrarChatList(m_engine, chats);
        return;
    }
    if (!on)
        return;
    for (const auto& chat : chats.Result) {
        if (!chat || chat->IsGroup)
            continue;
        for (const auto& message : chat->Messages) {
            if (message)
                answerDirectly(*chat, *message);
        }
    }
}

// One message's failure does not cost the messages after it their answer.
void ChatbotIntake::answerDirectly(const TChatClass& chat, const TMessagesClass& message) {
    try {
        directMessage(chat, message);
    } catch (const std::exception& error) {
        logChatbotFailure(QStringLiteral("responder a mensagem de %1").arg(chat.Id), error);
    }
}

void ChatbotIntake::directMessage(const TChatClass& chat, const TMessagesClass& message) {
    // A message without its sender cannot be told apart from the account's own.
    if (!message.Sender) {
        qWarning("Chatbot: mensagem sem remetente na conversa %s ignorada.",
                 qUtf8Printable(chat.Id));
        return;
    }
    if (message.Sender->IsMe)
        return;
    m_engine.ReadMessages(chat.Id);
    if (!m_editorTicked || !m_editorTicked())
        return;
    m_store.recordReceived(chat.Id, m_clock.now());
    if (message.Type.trimmed() == voiceNoteType) {
        const FeatureSwitch refusal = m_store.feature(QStringLiteral("RecusaAudio"));
        if (refusal.habilita)
            m_engine.SendTextMessageEx(chat.Id, refusal.mensagem, plainOptions, {});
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
    m_engine.SendTextMessageEx(call.Sender, rejection.mensagem, plainOptions, {});
    QCoreApplication::processEvents();
}

} // namespace tulipax
