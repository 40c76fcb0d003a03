/*
 * Runs one conversation's state and its inactivity countdown. The timer comes from the clock with
 * this object as its parent, and its timeout sets saInativa through setSituacao, which stops the
 * timer and notifies OnSituacaoAlterada. retire() clears both callbacks so that nothing more is
 * raised.
 */
#include "chatbot/TBotConversa.h"

#include "platform/Clock.h"

namespace tulipax {

TBotConversa::TBotConversa(Clock& clock, QObject* AOwner)
    : QObject{AOwner}
    , m_timer{clock.createTimer(this)} {
    connect(m_timer, &Timer::timeout, this, &TBotConversa::onTimer);
}

TBotConversa::~TBotConversa() = default;

void TBotConversa::setSituacao(TSituacaoConversa value) {
    // Setting the same state again does nothing: no notification, and the countdown is not
    // restarted.
    if (value == m_situacao)
        return;
    m_situacao = value;
    if (value == TSituacaoConversa::saEmAtendimento) {
        if (!m_timer->isActive())
            startTimer();
    } else {
        m_timer->stop();
    }
    if (OnSituacaoAlterada)
        OnSituacaoAlterada(*this);
}

void TBotConversa::setTempoInatividade(int msec) {
    m_tempoInatividade = msec;
    m_timer->setInterval(msec);
}

void TBotConversa::ReiniciarTimer() {
    // A waiting, inactive or finished conversation keeps its timer stopped.
    if (m_situacao != TSituacaoConversa::saNova && m_situacao != TSituacaoConversa::saEmAtendimento)
        return;
    m_timer->stop();
    startTimer();
}

bool TBotConversa::timerActive() const {
    return m_timer->isActive();
}

void TBotConversa::retire() {
    m_timer->stop();
    OnSituacaoAlterada = nullptr;
    OnRespostaRecebida = nullptr;
}

void TBotConversa::startTimer() {
    if (m_tempoInatividade > 0)
        m_timer->start();
}

// Going through setSituacao stops the timer and tells the manager that the conversation ended.
void TBotConversa::onTimer() {
    setSituacao(TSituacaoConversa::saInativa);
}

} // namespace tulipax
