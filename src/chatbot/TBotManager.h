#pragma once

#include "chatbot/TBotConversa.h"

#include <QList>
#include <QObject>
#include <QString>

namespace tulipax {

class ChatbotEngine;
class Clock;
class TChatClass;
class TChatList;
class TMessagesClass;

// The managed mode's conversations: one per contact, served at once or queued behind the
// limit, ended by inactivity or by the flow, each turn handed to OnInteracao. It sends
// nothing itself but the read mark.
//
// A conversation that ends is taken out of Conversas at once but released only after every
// turn and notification running at that moment has returned, because the turn that ended it
// (or the countdown tick that did) is still on the stack.
class TBotManager final : public QObject {
    Q_OBJECT
public:
    explicit TBotManager(Clock& clock, QObject* AOwner = nullptr);
    ~TBotManager() override;

    QString SenhaADM() const { return m_senhaADM; }
    void setSenhaADM(const QString& value) { m_senhaADM = value; }
    int Simutaneios() const { return m_simutaneios; }
    void setSimutaneios(int value) { m_simutaneios = value; }
    int TempoInatividade() const { return m_tempoInatividade; }
    void setTempoInatividade(int msec) { m_tempoInatividade = msec; }
    // Live conversations in order of arrival; the manager owns them.
    const QList<TBotConversa*>& Conversas() const { return m_conversas; }
    // The turn. It may throw (a database failure): the manager decides whether the message
    // is taken again or the failure only logged.
    TNotifyConversa OnInteracao;

    // One batch of unread chats: groups and the account's own messages are passed over,
    // each chat's first message is taken and the chat marked read once its turn went
    // through. A failed turn is logged and its chat left unread, to be taken up again.
    void AdministrarChatList(ChatbotEngine& AInject, const TChatList& AChats);
    // Throws what the turn threw, with the message left untaken.
    void ProcessarResposta(const TMessagesClass& AMessagem);
    TBotConversa* BuscarConversa(const QString& AID) const;
    TBotConversa* NovaConversa(const TMessagesClass& AMessage);
    TBotConversa* BuscarConversaEmEspera() const;
    TBotConversa* AtenderProximoEmEspera();
    // Raises OnInteracao, whose failures reach the caller.
    void ProcessarInteracao(TBotConversa& Conversa);
    void ConversaSituacaoAlterada(TBotConversa& Conversa);

    // Ended conversations not yet released.
    int retiredCount() const { return m_retired.size(); }

private:
    class Busy;

    void takeChat(ChatbotEngine& AInject, const TChatClass& chat);
    void raiseTurn(TBotConversa& Conversa);
    void remove(TBotConversa& Conversa);
    void releaseLater();
    void releaseRetired();

    Clock& m_clock;
    QString m_senhaADM;
    int m_simutaneios{1};
    int m_tempoInatividade{};
    QList<TBotConversa*> m_conversas;
    QList<TBotConversa*> m_retired;
    int m_busy{};
};

} // namespace tulipax
