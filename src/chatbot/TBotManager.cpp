#include "chatbot/TBotManager.h"

#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotFailure.h"
#include "engine/protocol/ResponseModel.h"
#include "platform/Clock.h"

#include <QtGlobal>

#include <utility>

namespace tulipax {

// Marks a call that may raise turns; retired conversations wait until the outermost one
// has returned.
class TBotManager::Busy final {
public:
    explicit Busy(TBotManager& manager)
        : m_manager{manager} {
        ++m_manager.m_busy;
    }
    ~Busy() {
        if (--m_manager.m_busy == 0 && !m_manager.m_retired.isEmpty())
            m_manager.releaseLater();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TBotManager& m_manager;
};

TBotManager::TBotManager(Clock& clock, QObject* AOwner)
    : QObject{AOwner}
    , m_clock{clock} {}

// Every conversation, live or retired, is a child and goes with the manager.
TBotManager::~TBotManager() = default;

void TBotManager::AdministrarChatList(ChatbotEngine& AInject, const TChatList& AChats) {
    const Busy busy{*this};
    for (const auto& chat : AChats.Result) {
        if (!chat || chat->IsGroup)
            continue;
        try {
            takeChat(AInject, *chat);
        } catch (const std::exception& error) {
            logChatbotFailure(QStringLiteral("responder a conversa de %1").arg(chat->Id), error);
        }
    }
}

// The chat is marked read only once its message's turn has gone through: a turn that failed
// (a write the database refused) leaves the chat unread, so the page reports it again and
// the message is taken up then instead of being lost.
void TBotManager::takeChat(ChatbotEngine& AInject, const TChatClass& chat) {
    const TMessagesClass* message = chat.Messages.empty() ? nullptr : chat.Messages.front().get();
    // A message without its sender cannot be told apart from the account's own.
    if (message && !message->Sender)
        qWarning("Chatbot: mensagem sem remetente na conversa %s ignorada.",
                 qUtf8Printable(chat.Id));
    else if (message && !message->Sender->IsMe)
        ProcessarResposta(*message);
    AInject.ReadMessages(chat.Id);
}

// A failed turn forgets the message's time stamp, so the same message reported again is
// taken again rather than dropped as already seen.
void TBotManager::ProcessarResposta(const TMessagesClass& AMessagem) {
    const Busy busy{*this};
    const QString sender = AMessagem.Sender ? AMessagem.Sender->Id : QString{};
    TBotConversa* Conversa = BuscarConversa(sender);
    if (!Conversa)
        Conversa = NovaConversa(AMessagem);
    const double previous = Conversa->IDMensagem();
    if (previous == AMessagem.T)
        return;
    Conversa->setIDMensagem(AMessagem.T);
    Conversa->setResposta(AMessagem.Body);
    Conversa->setType(AMessagem.Type);
    Conversa->ReiniciarTimer();
    try {
        ProcessarInteracao(*Conversa);
    } catch (...) {
        // Still alive: a conversation that ended is released only after the outermost call.
        Conversa->setIDMensagem(previous);
        throw;
    }
}

TBotConversa* TBotManager::BuscarConversa(const QString& AID) const {
    for (TBotConversa* conversa : m_conversas) {
        if (conversa->ID() == AID)
            return conversa;
    }
    return nullptr;
}

TBotConversa* TBotManager::NovaConversa(const TMessagesClass& AMessage) {
    const bool room = m_conversas.size() < m_simutaneios;
    auto* Conversa = new TBotConversa{m_clock, this};
    Conversa->setTipoUsuario(AMessage.Body == m_senhaADM ? TTipoUsuario::tpAdm
                                                         : TTipoUsuario::tpCliente);
    Conversa->setTempoInatividade(m_tempoInatividade);
    const TSenderClass* sender = AMessage.Sender.get();
    const QString id = sender ? sender->Id : QString{};
    Conversa->setID(id);
    const qsizetype at = id.indexOf(QLatin1Char('@'));
    Conversa->setTelefone(at < 0 ? QString{} : id.left(at));
    if (sender)
        Conversa->setNome(sender->Pushname.isEmpty() ? sender->FormattedName : sender->Pushname);
    Conversa->OnSituacaoAlterada = [this](TBotConversa& c) { ConversaSituacaoAlterada(c); };
    Conversa->OnRespostaRecebida = [this](TBotConversa& c) { ProcessarInteracao(c); };
    m_conversas.append(Conversa);
    Conversa->setHoldsPlace(room);
    const bool served = room || Conversa->TipoUsuario() == TTipoUsuario::tpAdm;
    Conversa->setSituacao(served ? TSituacaoConversa::saNova : TSituacaoConversa::saEmEspera);
    return Conversa;
}

TBotConversa* TBotManager::BuscarConversaEmEspera() const {
    for (TBotConversa* conversa : m_conversas) {
        if (conversa->Situacao() == TSituacaoConversa::saEmEspera)
            return conversa;
    }
    return nullptr;
}

TBotConversa* TBotManager::AtenderProximoEmEspera() {
    TBotConversa* Conversa = BuscarConversaEmEspera();
    if (!Conversa)
        return nullptr;
    Conversa->setHoldsPlace(true);
    Conversa->setSituacao(TSituacaoConversa::saNova);
    Conversa->ReiniciarTimer();
    raiseTurn(*Conversa);
    return Conversa;
}

void TBotManager::ProcessarInteracao(TBotConversa& Conversa) {
    if (OnInteracao)
        OnInteracao(Conversa);
}

// Only an end that frees a place serves the next waiting contact. A waiting contact who
// leaves held none, nor did an administrator let in over the limit: serving someone in
// their stead would run more conversations than the limit allows.
void TBotManager::ConversaSituacaoAlterada(TBotConversa& Conversa) {
    const TSituacaoConversa situacao = Conversa.Situacao();
    if (situacao != TSituacaoConversa::saInativa && situacao != TSituacaoConversa::saFinalizada)
        return;
    const Busy busy{*this};
    const bool freesPlace = Conversa.holdsPlace();
    raiseTurn(Conversa);
    remove(Conversa);
    if (freesPlace)
        AtenderProximoEmEspera();
}

// The turns no received message waits for (an end, a waiting contact served): a failure is
// logged there, and the ending or serving goes on.
void TBotManager::raiseTurn(TBotConversa& Conversa) {
    answerConversation(Conversa.ID(), [&] { ProcessarInteracao(Conversa); });
}

void TBotManager::remove(TBotConversa& Conversa) {
    if (!m_conversas.removeOne(&Conversa))
        return;
    Conversa.retire();
    m_retired.append(&Conversa);
}

// Released from the event loop, once the tick or turn that ended them has unwound.
void TBotManager::releaseLater() {
    m_clock.callLater(0, this, [this] { releaseRetired(); });
}

void TBotManager::releaseRetired() {
    if (m_busy > 0)
        return;
    const QList<TBotConversa*> retired = std::exchange(m_retired, {});
    qDeleteAll(retired);
}

} // namespace tulipax
