/*
 * Builds the shared setup for the chatbot tests. Inbox assembles unread-chat reports shaped as the
 * engine sends them, and ChatbotFixture, on top of the installed-database fixture, empties the
 * reply, start-word and button tables. Its helpers write configuration, feature, reply and button
 * rows, and format the command lines the recording engine is expected to log. start() builds the
 * Chatbot over the fixture's engine, database and platform services, and settle() and answerTo()
 * drive it through the virtual clock. bot stays null until start() is called, so answerTo() needs
 * start() first.
 */
#pragma once

#include "RecordingEngine.h"
#include "chatbot/Chatbot.h"
#include "chatbot/ChatbotIntake.h"
#include "chatbot/ConversationFlow.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/TBotManager.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/testing/TestPlatform.h"
#include "support/BackendDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tulipax::testing {

// Chat ids of three contacts; each also serves as sender id, because msg() copies the chat id into
// the sender.
inline const QString ana = QStringLiteral("5511911110001@c.us");
inline const QString bia = QStringLiteral("5511911110002@c.us");
inline const QString caio = QStringLiteral("5511911110003@c.us");
inline const QString passPhrase = QStringLiteral("QWERTYUIOPASDFGH");

// A batch of unread chats as the engine reports it; each message's sender is its chat.
class Inbox final {
public:
    // Appends a new chat; later msg() and id() calls apply to this last chat, so a chat must be
    // added before any message.
    Inbox& chat(const QString& id, bool isGroup = false) {
        auto made = std::make_unique<TChatClass>();
        made->Id = id;
        made->IsGroup = isGroup;
        m_list.Result.push_back(std::move(made));
        return *this;
    }
    // Precondition: chat() was called first, since back() on an empty list is undefined. For ana,
    // left(13) gives "5511911110001" and right(4) gives "0001", so the push name is "Nome 0001".
    Inbox& msg(const QString& body, double t, const QString& type = QStringLiteral("chat"),
               bool isMe = false) {
        TChatClass& last = *m_list.Result.back();
        auto message = std::make_unique<TMessagesClass>();
        message->Body = body;
        message->T = t;
        message->Type = type;
        message->Sender = std::make_unique<TSenderClass>();
        message->Sender->Id = last.Id;
        message->Sender->IsMe = isMe;
        message->Sender->Pushname = QStringLiteral("Nome ") + last.Id.left(13).right(4);
        last.Messages.push_back(std::move(message));
        return *this;
    }
    // The engine's id of the last message; a chat stays in the reports until it is read.
    Inbox& id(const QString& messageId) {
        // Sets the id of the last message of the last chat, so it needs a preceding msg().
        m_list.Result.back()->Messages.back()->Id = messageId;
        return *this;
    }
    // Returns a reference into this Inbox; Inbox{}.chat(...).list() passed straight to a call
    // stays valid only for that full expression.
    const TChatList& list() const { return m_list; }

private:
    TChatList m_list;
};

// An installed database in a temporary data root with an empty reply table and no start
// words, the chatbot on a recording engine, and virtual time.
class ChatbotFixture : public InstalledOnEitherBackend {
protected:
    // Returns early when the backend fixture is not ready, leaving the tables untouched.
    void SetUp() override {
        InstalledOnEitherBackend::SetUp();
        if (!ready())
            return;
        sql(QStringLiteral("delete from tab_chatbot"));
        sql(QStringLiteral("delete from tab_chatbotmsg"));
        sql(QStringLiteral("delete from tab_auxbotoes"));
    }

    // Replaces any previous bot. By default it allows 1200 simultaneous conversations and 600000
    // ms (ten minutes) of inactivity. Tests set editorTicked before calling this.
    Chatbot& start(int simultaneous = 1200, int inactivityMsec = 600000,
                   const QString& phoneType = QStringLiteral("Android")) {
        bot =
            std::make_unique<Chatbot>(engine, *db, platform.services(),
                                      ChatbotSettings{passPhrase, inactivityMsec, simultaneous,
                                                      phoneType, QStringLiteral("/data/MSN.mp3")});
        // Each alert click counts into attendanceListOpened, which tests can check.
        bot->keywords().setOnAlertClicked([this] { ++attendanceListOpened; });
        bot->intake().setEditorTicked(editorTicked);
        return *bot;
    }

    void sql(const QString& statement, const SqlParams& params = {}) {
        db->execute(statement, params);
    }
    // Deleting before inserting leaves at most one row per setting name.
    void setConfig(const QString& name, const QString& value) {
        sql(QStringLiteral("delete from tab_configsGeral where TipoConfig = :SName"),
            {{QStringLiteral("SName"), name}});
        sql(QStringLiteral("insert into tab_configsGeral (TipoConfig, Config) values (:SName, "
                           ":SValue)"),
            {{QStringLiteral("SName"), name}, {QStringLiteral("SValue"), value}});
    }
    void setChatbotOn(bool on) {
        // Updates every row of tab_chatbotAtivo; with no row there, the switch does not change.
        sql(QStringLiteral("update tab_chatbotAtivo set Ligado = :BOn"),
            {{QStringLiteral("BOn"), on}});
    }
    // Same delete-then-insert pattern, so one row per feature remains.
    void setFeature(const QString& recurso, bool on, const QString& text) {
        sql(QStringLiteral("delete from tab_habilitarecursos where recurso = :SRecurso"),
            {{QStringLiteral("SRecurso"), recurso}});
        sql(QStringLiteral("insert into tab_habilitarecursos (recurso, habilita, mensagem) "
                           "values (:SRecurso, :BOn, :SText)"),
            {{QStringLiteral("SRecurso"), recurso},
             {QStringLiteral("BOn"), on},
             {QStringLiteral("SText"), text}});
    }

    // Defaults describe a plain text reply: no file, no attendance request, no recorded audio,
    // audio time "0".
    struct Entry {
        QString id;
        QString text;
        QString file{};
        bool attendance{};
        bool audio{};
        QString audioTime{QStringLiteral("0")};
    };
    void addEntry(const Entry& entry) {
        sql(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem, EnviaArquivo, "
                           "CaminhoArquivo, SolicitaAtendimento, AudioGravado, TempoAudio) values "
                           "(:SId, :SMsg, :BFile, :SPath, :BAt, :BAudio, :STime)"),
            {{QStringLiteral("SId"), entry.id},
             {QStringLiteral("SMsg"), entry.text},
             {QStringLiteral("BFile"), !entry.file.isEmpty()},
             {QStringLiteral("SPath"), entry.file},
             {QStringLiteral("BAt"), entry.attendance},
             {QStringLiteral("BAudio"), entry.audio},
             {QStringLiteral("STime"), entry.audioTime}});
    }
    void addButton(const QString& entryId, const QString& label) {
        sql(QStringLiteral("insert into tab_auxbotoes (IdentificaBotao, Rotulo) values (:SId, "
                           ":SRotulo)"),
            {{QStringLiteral("SId"), entryId},
             {QStringLiteral("SRotulo"),
              QStringLiteral("{id: \"%1\", text:  \"%1\"}").arg(label)}});
    }
    void addStartWord(const QString& word) {
        sql(QStringLiteral("insert into tab_chatbotmsg (MsgsInicio) values (:SWord)"),
            {{QStringLiteral("SWord"), word}});
    }
    int rows(const QString& query) { return db->select(query).count(); }
    ResultSet select(const QString& query) { return db->select(query); }

    QString text(const QString& to, const QString& content,
                 const QString& options = QStringLiteral("createChat: true"),
                 const QString& seuId = {}) const {
        return QStringLiteral("text %1|%2|%3|%4").arg(to, content, options, seuId);
    }
    QString buttonsText(const QString& to, const QString& content, const QString& varBotoes,
                        bool template_ = false) const {
        const QString head = template_ ? QStringLiteral("useTemplateButtons: true")
                                       : QStringLiteral("useTemplateButtons: undefined");
        // The options become "useTemplateButtons: undefined,createChat: true,buttons:[...]" with
        // the message id "123".
        return text(to, content,
                    head + QStringLiteral(",createChat: true,buttons:[") + varBotoes +
                        QStringLiteral("]"),
                    QStringLiteral("123"));
    }
    static QString button(const QString& label) {
        return QStringLiteral("{id: \"%1\", text:  \"%1\"}").arg(label);
    }

    // Delivers the deferred release of ended conversations.
    void settle() { platform.clock.advance(0); }

    // What Ana got in answer to `body`, written a moment after her previous message; read
    // marks left out.
    QStringList answerTo(const QString& body) {
        // Cleared first, so only this answer's calls are returned.
        engine.clear();
        // Stamps go 1, 2, 3…, so each message is later than Ana's previous one.
        bot->intake().OnGetUnReadMessages(Inbox{}.chat(ana).msg(body, ++m_anaStamp).list());
        settle();
        return engine.sends();
    }

    TestPlatform platform;
    // Built from platform.clock, so platform must stay declared above it.
    RecordingEngine engine{platform.clock};
    std::unique_ptr<Chatbot> bot;
    bool editorTicked{true};
    int attendanceListOpened{};

private:
    // Starts at zero, so the first answerTo() message is stamped 1.
    double m_anaStamp{};
};

} // namespace tulipax::testing
