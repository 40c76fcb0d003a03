#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace tulipax {

class ButtonMenuSender;
class ChatbotEngine;
class ChatbotInbox;
class ChatbotIntake;
class ChatbotStore;
class ConversationFlow;
class Database;
class KeywordEngine;
class NumberedReplies;
class TBotManager;
struct PlatformServices;

// The deployment and settings values the chatbot starts with.
struct ChatbotSettings {
    QString adminPassPhrase;    // AppEndpoints::adminPassPhrase
    int inactivityMsec{600000}; // the setting Tempo
    int simultaneous{1200};     // conversations served before new contacts wait
    QString phoneType;          // the setting Telefone: "Android" or "iPhone"
    QString soundFile;          // the attendance request's sound, DataRoot::soundFile()
};

// The chatbot as the main window owns it: the conversation manager (Gestor), the keyword
// engine, the conversation flow and the intake of the engine's events, wired together on one
// engine, one database connection and the platform seams, all of which must outlive it. It
// takes the engine's reports straight from the engine boundary it subscribes to.
class Chatbot final : public QObject {
    Q_OBJECT
public:
    Chatbot(ChatbotEngine& engine, Database& db, const PlatformServices& platform,
            const ChatbotSettings& settings, QObject* parent = nullptr);
    ~Chatbot() override;

    TBotManager& Gestor() const { return *m_gestor; }
    KeywordEngine& keywords() const { return *m_keywords; }
    ConversationFlow& flow() const { return *m_flow; }
    ChatbotIntake& intake() const { return *m_intake; }
    ChatbotStore& store() const { return *m_store; }
    // The numbered menus sent to each chat; the attendance queue's rating list joins them,
    // as its answers come in through this chatbot.
    NumberedReplies& numberedReplies() const { return *m_numbered; }

    // From now on the intake answers the inbox's reports of unread chats and incoming calls,
    // until the chatbot is gone. The intake catches its own failures, as no user stands
    // behind these reports.
    void subscribe(ChatbotInbox& inbox);

private:
    std::unique_ptr<ChatbotStore> m_store;
    std::unique_ptr<NumberedReplies> m_numbered;
    std::unique_ptr<ButtonMenuSender> m_menus;
    std::unique_ptr<KeywordEngine> m_keywords;
    std::unique_ptr<ConversationFlow> m_flow;
    TBotManager* m_gestor{};
    std::unique_ptr<ChatbotIntake> m_intake;
};

} // namespace tulipax
