#include "chatbot/ConversationFlow.h"

#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotFailure.h"
#include "chatbot/ChatbotStore.h"
#include "chatbot/KeywordEngine.h"
#include "chatbot/WordLists.h"
#include "messaging/BlankReply.h"
#include "messaging/ButtonMenuSender.h"
#include "messaging/ButtonOptions.h"
#include "platform/Clock.h"

namespace tulipax {
namespace {

using S = TSituacaoConversa;

const QString voiceNoteType = QStringLiteral("ptt");

} // namespace

ConversationFlow::ConversationFlow(ChatbotEngine& engine, ChatbotStore& store,
                                   ButtonMenuSender& menus, KeywordEngine& keywords, Clock& clock)
    : m_engine{engine}
    , m_store{store}
    , m_menus{menus}
    , m_keywords{keywords}
    , m_clock{clock} {}

void ConversationFlow::GestorInteracao(TBotConversa& Conversa) {
    answerConversation(Conversa.ID(), [&] { answerTurn(Conversa); });
}

void ConversationFlow::answerTurn(TBotConversa& Conversa) {
    m_conversaAtual = &Conversa;
    if (WordLists::contains(WordLists::exit, Conversa.Resposta())) {
        m_store.recordDoNotSend(Conversa.ID());
        EnviaListaSaida();
        return;
    }
    if (Conversa.type().trimmed() == voiceNoteType) {
        EnviarAvisoArquivoInvalido();
        return;
    }
    switch (Conversa.Situacao()) {
    case S::saNova:
        if (Conversa.TipoUsuario() == TTipoUsuario::tpCliente)
            EnviarMenu_Principal();
        break;
    case S::saEmAtendimento:
        attend(Conversa);
        break;
    case S::saInativa:
        EnviarAvisoInativo();
        break;
    case S::saFinalizada:
        EnviarAvisoFinalizada();
        break;
    case S::saEmEspera:
    case S::saIndefinido:
        break;
    }
}

// The menu resets Resposta, and a nested turn may end this conversation or take
// ConversaAtual over, so the keyword stages work on what the contact sent, taken first.
void ConversationFlow::attend(TBotConversa& Conversa) {
    const QString telefone = Conversa.ID();
    const QString contato = Conversa.Nome();
    const QString resposta = Conversa.Resposta();
    if (WordLists::contains(WordLists::finish, resposta)) {
        EnviarAvisoFinalizada();
        return;
    }
    if (WordLists::contains(WordLists::menu, resposta) &&
        Conversa.TipoUsuario() == TTipoUsuario::tpCliente)
        EnviarMenu_Principal();
    m_keywords.VerificaPalavraChave(resposta, {}, telefone, contato);
}

void ConversationFlow::EnviarMensagem(bool Botao, int AEtapa, const QString& ATexto,
                                      const QString& AAnexo) {
    send(Botao, AEtapa, ATexto, AAnexo, {});
}

// The recipient is fixed before anything is sent: during the pause between a file and its
// buttons another contact's turn may run and take ConversaAtual over.
// The conversation takes the step even when a blank text is not sent: Resposta is emptied
// all the same, so the final turn after an exit does not read the exit word again.
void ConversationFlow::send(bool Botao, int AEtapa, const QString& ATexto, const QString& AAnexo,
                            const QString& reply) {
    if (!m_conversaAtual)
        return;
    m_conversaAtual->setEtapa(AEtapa);
    m_conversaAtual->setPergunta(ATexto);
    m_conversaAtual->setResposta({});
    const QString to = m_conversaAtual->ID();
    const bool withFile = !AAnexo.trimmed().isEmpty();
    if (!withFile) {
        if (Botao)
            m_menus.send(to, ATexto, m_consultaBotao, m_rotulos);
        else if (!blankReply(ATexto, reply, to))
            m_engine.SendTextMessageEx(to, ATexto, ButtonOptions::plainText, {});
        return;
    }
    if (!Botao) {
        m_engine.SendFileMessageEx(to, AAnexo, ButtonOptions::withButtonsId, ATexto, false);
        return;
    }
    const QString options = m_consultaBotao;
    const QStringList rotulos = m_rotulos;
    m_engine.SendFileMessageEx(to, AAnexo, ButtonOptions::withButtonsId, {}, false);
    m_clock.waitResponsive(fileThenButtonsMsec);
    m_menus.send(to, ATexto, options, rotulos);
}

// The menu always uses the plain button style, whatever the phone type.
void ConversationFlow::EnviarMenu_Principal() {
    if (!m_conversaAtual)
        return;
    const ReplyEntry root = m_store.rootEntry();
    m_rotulos = m_store.buttons(root.Identificacao);
    m_varBotoes = ButtonOptions::join(m_rotulos);
    m_consultaBotao = ButtonOptions::options(m_varBotoes, ButtonOptions::Style::Plain);
    m_conversaAtual->setSituacao(S::saEmAtendimento);
    send(!m_rotulos.isEmpty(), 1, root.Mensagem, root.CaminhoArquivo, QStringLiteral("0"));
}

void ConversationFlow::EnviarAvisoInativo() {
    if (!m_conversaAtual)
        return;
    const QString identificacao = m_store.hasOpenRequest(m_conversaAtual->ID())
                                      ? QStringLiteral("INATIVACHATBOTAT")
                                      : QStringLiteral("INATIVACHATBOT");
    send(false, 1, m_store.replyText(identificacao), {}, identificacao);
}

void ConversationFlow::EnviarAvisoFinalizada() {
    if (m_conversaAtual)
        m_conversaAtual->setSituacao(S::saFinalizada);
}

void ConversationFlow::EnviarAvisoArquivoInvalido() {
    const FeatureSwitch refusal = m_store.feature(QStringLiteral("RecusaAudio"));
    if (refusal.habilita)
        send(false, 1, refusal.mensagem, {}, QStringLiteral("RecusaAudio"));
}

void ConversationFlow::EnviaListaSaida() {
    send(false, 1, m_store.exitText(), {}, QStringLiteral("SAIR"));
    if (m_conversaAtual)
        m_conversaAtual->setSituacao(S::saFinalizada);
}

} // namespace tulipax
