/*
 * Builds the chatbot's parts in member order, each taking references to the parts built before it,
 * so the member order in the header cannot change. Settings are pushed into the keyword engine and
 * the manager after construction, and the manager's interaction callback hands each conversation's
 * turn to the flow. The manager is a raw pointer with the chatbot as its parent, and the
 * destructor deletes it before any owned member is destroyed.
 */
#include "chatbot/Chatbot.h"

#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotInbox.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/ChatbotStore.h"
#include "chatbot/ConversationFlow.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/TBotManager.h"
#include "messaging/ButtonMenuSender.h"
#include "messaging/NumberedReplies.h"
#include "platform/PlatformServices.h"

#include <utility>

namespace tulipax {

Chatbot::Chatbot(ChatbotEngine& engine, Database& db, const PlatformServices& platform,
                 const ChatbotSettings& settings, QObject* parent)
    : QObject{parent}
    , m_store{std::make_unique<ChatbotStore>(db)}
    , m_numbered{std::make_unique<NumberedReplies>()}
    , m_menus{std::make_unique<ButtonMenuSender>(engine, *m_store, *m_numbered)}
    , m_keywords{std::make_unique<KeywordEngine>(engine, *m_store, *m_menus, *platform.clock,
                                                 *platform.desktop, settings.soundFile)}
    , m_flow{std::make_unique<ConversationFlow>(engine, *m_store, *m_menus, *m_keywords,
                                                *platform.clock)}
    , m_gestor{new TBotManager{*platform.clock, this}}
    , m_intake{std::make_unique<ChatbotIntake>(engine, *m_store, *m_gestor, *m_keywords,
                                               *m_numbered, *platform.clock)} {
    m_keywords->setTipoAparelho(settings.phoneType);
    m_gestor->setSenhaADM(settings.adminPassPhrase);
    m_gestor->setSimutaneios(settings.simultaneous);
    m_gestor->setTempoInatividade(settings.inactivityMsec);
    // Captures the flow's raw pointer, which stays valid only while m_flow lives.
    m_gestor->OnInteracao = [flow = m_flow.get()](TBotConversa& c) { flow->answerTurn(c); };
}

void Chatbot::subscribe(ChatbotInbox& inbox) {
    ChatbotIntake* intake = m_intake.get();
    // Both handlers capture the intake's raw pointer, and `this` as context limits the
    // subscription to the chatbot's lifetime, as the inbox contract promises.
    inbox.subscribeInbox(
        this, [intake](const TChatList& chats) { intake->OnGetUnReadMessages(chats); },
        [intake](const TIncomingiCall& call) { intake->OnGetIncomingiCall(call); });
}

// The manager goes first: its conversations' turns point into the flow.
Chatbot::~Chatbot() {
    delete std::exchange(m_gestor, nullptr);
}

} // namespace tulipax
