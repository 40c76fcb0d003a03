#pragma once

#include <functional>

namespace tulipax {

class ChatbotEngine;
class ChatbotStore;
class Clock;
class KeywordEngine;
class TBotManager;
class TChatClass;
class TChatList;
class TIncomingiCall;
class TMessagesClass;

// The engine's reports of unread chats and incoming calls. Unread chats go to the manager
// (managed mode) or straight to the keyword engine, message by message (direct mode); calls
// are rejected with a text when that feature is on. Each handler is a boundary: a database
// or engine failure is logged and the next event is served.
class ChatbotIntake final {
public:
    ChatbotIntake(ChatbotEngine& engine, ChatbotStore& store, TBotManager& manager,
                  KeywordEngine& keywords, Clock& clock);

    // The chatbot editor's "Habilitar Chatbot?" box; unticked until it is given.
    void setEditorTicked(std::function<bool()> ticked) { m_editorTicked = std::move(ticked); }

    void OnGetUnReadMessages(const TChatList& chats);
    void OnGetIncomingiCall(const TIncomingiCall& call);

    // How long the call rings before it is rejected.
    static constexpr int rejectAfterMsec = 2000;

private:
    void intake(const TChatList& chats);
    void answerDirectly(const TChatClass& chat, const TMessagesClass& message);
    void directMessage(const TChatClass& chat, const TMessagesClass& message);
    void rejectCall(const TIncomingiCall& call);

    ChatbotEngine& m_engine;
    ChatbotStore& m_store;
    TBotManager& m_manager;
    KeywordEngine& m_keywords;
    Clock& m_clock;
    std::function<bool()> m_editorTicked;
};

} // namespace tulipax
