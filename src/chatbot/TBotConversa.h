#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace tulipax {

class Clock;
class Timer;
class TBotConversa;

enum class TTipoUsuario { tpCliente, tpAdm };
enum class TSituacaoConversa {
    saIndefinido,
    saNova,
    saEmAtendimento,
    saEmEspera,
    saInativa,
    saFinalizada
};

using TNotifyConversa = std::function<void(TBotConversa& Conversa)>;

// One contact's conversation with the bot in the managed mode: who it is, what was said
// last on each side, its state, and the inactivity countdown that ends it.
class TBotConversa final : public QObject {
    Q_OBJECT
public:
    // The owner (the manager) destroys it; the countdown runs on `clock`.
    TBotConversa(Clock& clock, QObject* AOwner);
    ~TBotConversa() override;

    TTipoUsuario TipoUsuario() const { return m_tipoUsuario; }
    void setTipoUsuario(TTipoUsuario value) { m_tipoUsuario = value; }
    TSituacaoConversa Situacao() const { return m_situacao; }
    // Raises OnSituacaoAlterada after every real change; the countdown runs only while the
    // contact is being attended.
    void setSituacao(TSituacaoConversa value);
    QString ID() const { return m_id; }
    void setID(const QString& value) { m_id = value; }
    QString Telefone() const { return m_telefone; }
    void setTelefone(const QString& value) { m_telefone = value; }
    double IDMensagem() const { return m_idMensagem; }
    void setIDMensagem(double value) { m_idMensagem = value; }
    QString Nome() const { return m_nome; }
    void setNome(const QString& value) { m_nome = value; }
    int Etapa() const { return m_etapa; }
    void setEtapa(int value) { m_etapa = value; }
    QString Pergunta() const { return m_pergunta; }
    void setPergunta(const QString& value) { m_pergunta = value; }
    QString Resposta() const { return m_resposta; }
    void setResposta(const QString& value) { m_resposta = value; }
    QString type() const { return m_type; }
    void setType(const QString& value) { m_type = value; }
    int TempoInatividade() const { return m_tempoInatividade; }
    void setTempoInatividade(int msec);
    // Takes one of the places the limit of simultaneous conversations counts: served within
    // the limit, not waiting, nor an administrator let in over it.
    bool holdsPlace() const { return m_holdsPlace; }
    void setHoldsPlace(bool value) { m_holdsPlace = value; }

    TNotifyConversa OnSituacaoAlterada;
    TNotifyConversa OnRespostaRecebida;

    // Starts the countdown again from the full time while the conversation is new or attended.
    void ReiniciarTimer();
    // The countdown is running.
    bool timerActive() const;
    // Silences a conversation that left the manager's list: no tick and no notification can
    // reach it while it waits to be released.
    void retire();

private:
    // A zero time means no countdown at all, as a timer without an interval never ticks.
    void startTimer();
    void onTimer();

    Timer* m_timer{};
    TTipoUsuario m_tipoUsuario{TTipoUsuario::tpCliente};
    TSituacaoConversa m_situacao{TSituacaoConversa::saIndefinido};
    QString m_id;
    QString m_telefone;
    double m_idMensagem{};
    QString m_nome;
    int m_etapa{};
    QString m_pergunta;
    QString m_resposta;
    QString m_type;
    int m_tempoInatividade{};
    bool m_holdsPlace{};
};

} // namespace tulipax
