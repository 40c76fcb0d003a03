#pragma once

#include "chatbot/TBotConversa.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace tulipax {

class ButtonMenuSender;
class ChatbotEngine;
class ChatbotStore;
class Clock;
class KeywordEngine;

// The managed mode's turn: what to answer a conversation by its state and the text the
// contact sent (exit, voice note, main menu, finish, the keyword stages, the notices), and
// the small senders the turn uses. Every sender addresses the conversation of the running
// turn, ConversaAtual.
class ConversationFlow final {
public:
    ConversationFlow(ChatbotEngine& engine, ChatbotStore& store, ButtonMenuSender& menus,
                     KeywordEngine& keywords, Clock& clock);

    // A turn as a boundary of its own: a failing turn is logged and ends there; the manager
    // and the other conversations go on.
    void GestorInteracao(TBotConversa& Conversa);
    // The manager's OnInteracao: the same turn, whose database or engine failure reaches the
    // manager, which then leaves the message to be taken up again.
    void answerTurn(TBotConversa& Conversa);

    // A text that is blank after trimming goes nowhere without a file to carry it (logged).
    void EnviarMensagem(bool Botao, int AEtapa, const QString& ATexto, const QString& AAnexo);
    void EnviarMenu_Principal();
    void EnviarAvisoInativo();
    void EnviarAvisoFinalizada();
    void EnviarAvisoArquivoInvalido();
    // The exit text, then the conversation ends.
    void EnviaListaSaida();

    TBotConversa* ConversaAtual() const { return m_conversaAtual; }
    QString ConsultaBotao() const { return m_consultaBotao; }
    QString VarBotoes() const { return m_varBotoes; }

    // The pause between a file and the text with its buttons, so they arrive in that order.
    static constexpr int fileThenButtonsMsec = 1500;

private:
    void attend(TBotConversa& Conversa);
    // EnviarMensagem; `reply` names the entry the text comes from for the log of a blank one.
    void send(bool Botao, int AEtapa, const QString& ATexto, const QString& AAnexo,
              const QString& reply);

    ChatbotEngine& m_engine;
    ChatbotStore& m_store;
    ButtonMenuSender& m_menus;
    KeywordEngine& m_keywords;
    Clock& m_clock;
    QPointer<TBotConversa> m_conversaAtual;
    QString m_consultaBotao;
    QString m_varBotoes;
    // The stored buttons ConsultaBotao was built from, for the menu as numbered text.
    QStringList m_rotulos;
};

} // namespace tulipax
