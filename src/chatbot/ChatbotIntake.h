#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

namespace tulipax {

class ChatbotEngine;
class ChatbotStore;
class Clock;
class KeywordEngine;
class NumberedReplies;
class TBotManager;
class TChatClass;
class TChatList;
class TIncomingiCall;
class TMessagesClass;

// The engine's reports of unread chats and incoming calls. Unread chats go to the manager
// (managed mode) or straight to the keyword engine, message by message (direct mode); calls
// are rejected with a text when that feature is on. Each handler is a boundary: a database
// or engine failure is logged and the next event is served. A chat is marked read only once
// its turn went through, so a chat whose turn failed is taken up again at its next report.
//
// The mode is decided when a report arrives, but its chats are answered one per turn of the
// event loop, in arrival order, so a report of many chats never freezes the window for the
// time of all their answers. A chat is answered from a copy of what the chatbot reads of it,
// as the engine's report is gone by then. A typed number that names an option of the numbered
// menu last sent to the chat is answered as that option, pressed or chosen.
class ChatbotIntake final {
public:
    ChatbotIntake(ChatbotEngine& engine, ChatbotStore& store, TBotManager& manager,
                  KeywordEngine& keywords, const NumberedReplies& numbered, Clock& clock);
    ~ChatbotIntake();
    ChatbotIntake(const ChatbotIntake&) = delete;
    ChatbotIntake& operator=(const ChatbotIntake&) = delete;

    // The chatbot editor's "Habilitar Chatbot?" box; unticked until it is given.
    void setEditorTicked(std::function<bool()> ticked) { m_editorTicked = std::move(ticked); }
    // Whether this desk answers at all: desks sharing one database leave the customers to the
    // one that holds the chatbot's lease, whatever the shared switch says. Unset: it answers.
    void setAnswersHere(std::function<bool()> answers) { m_answersHere = std::move(answers); }

    void OnGetUnReadMessages(const TChatList& chats);
    void OnGetIncomingiCall(const TIncomingiCall& call);

    // Chats received and not yet answered.
    int pendingChats() const { return static_cast<int>(m_pending.size()); }

    // How long the call rings before it is rejected.
    static constexpr int rejectAfterMsec = 2000;

private:
    struct PendingChat {
        std::unique_ptr<TChatList> chat; // one chat, as the manager takes lists
        bool managed{};
    };

    void intake(const TChatList& chats);
    void enqueue(const TChatClass& chat, bool managed);
    bool isPending(const QString& chatId, const QString& messageId) const;
    void answerNext();
    void readNumberedChoices(TChatClass& chat) const;
    void answerChat(const PendingChat& pending);
    void answerDirectly(const TChatClass& chat);
    void directChat(const TChatClass& chat);
    static QList<const TMessagesClass*> customerMessages(const TChatClass& chat);
    void directMessage(const TChatClass& chat, const TMessagesClass& message);
    void rejectCall(const TIncomingiCall& call);

    ChatbotEngine& m_engine;
    ChatbotStore& m_store;
    TBotManager& m_manager;
    KeywordEngine& m_keywords;
    const NumberedReplies& m_numbered;
    Clock& m_clock;
    std::function<bool()> m_editorTicked;
    std::function<bool()> m_answersHere;
    std::deque<PendingChat> m_pending;
    // Per chat left unread by a failure, the ids of its messages already answered.
    QHash<QString, QSet<QString>> m_answeredUnread;
    // Scopes the deferred answers: none runs once the intake is gone.
    QObject m_alive;
};

} // namespace tulipax
