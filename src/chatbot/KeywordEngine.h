#pragma once

#include <QString>

#include <functional>

namespace tulipax {

class ButtonMenuSender;
class ChatbotEngine;
class ChatbotStore;
class Clock;
class Desktop;
struct ReplyEntry;

// Answers one received text from the reply table: the start words answer the main menu,
// every entry whose identifier matches answers its own text, buttons, file or voice note,
// may queue the contact for a person, and records a grade or an exit. No memory between
// calls: the tables are read afresh so the editor's changes apply to the next message.
class KeywordEngine final {
public:
    // `soundFile` is the notification sound of an attendance request; `menus` sends the
    // entries that carry buttons.
    KeywordEngine(ChatbotEngine& engine, ChatbotStore& store, ButtonMenuSender& menus, Clock& clock,
                  Desktop& desktop, QString soundFile);

    // True when a start word or an identifier matched. `pSessao` is not used.
    bool VerificaPalavraChave(const QString& pMensagem, const QString& pSessao,
                              const QString& pTelefone, const QString& pContato);

    // The two stages' comparisons, for whoever must know what a text would be answered by:
    // a start word and a text match when their start-word keys are equal (both trimmed, case
    // kept) and not empty, an identifier and a text when their identifier keys are (upper
    // case, blanks kept).
    static QString startWordKey(const QString& text) { return text.trimmed(); }
    // A stored start word answers a text whose start-word key is `wantedKey`; a blank word
    // answers nothing.
    static bool startWordMatches(const QString& word, const QString& wantedKey);
    static QString identifierKey(const QString& text) { return text.toUpper(); }

    // "Android" or "iPhone", from the setting Telefone.
    void setTipoAparelho(const QString& value) { m_tipoAparelho = value; }
    QString TipoAparelho() const { return m_tipoAparelho; }
    // Runs when the user clicks the alert of an attendance request (the request list opens).
    void setOnAlertClicked(std::function<void()> onClick) { m_onAlertClicked = std::move(onClick); }

    QString mensagem() const { return m_mensagem; }
    QString VarBotoes() const { return m_varBotoes; }
    QString ConsultaBotao() const { return m_consultaBotao; }
    QString ConsultaAudio() const { return m_consultaAudio; }

private:
    struct Contact {
        QString telefone;
        QString contato;
    };
    enum class AlertText { Long, Short };

    bool stage1(const QString& pMensagem, const Contact& to);
    bool stage2(const QString& pMensagem, const Contact& to);
    void answer(const ReplyEntry& entry, const Contact& to);
    void sendText(const ReplyEntry& entry, const Contact& to);
    void sendPlain(const ReplyEntry& entry, const Contact& to);
    void sendFile(const ReplyEntry& entry, const Contact& to);
    void sendVoiceNote(const ReplyEntry& entry, const Contact& to);
    void recordChoice(const ReplyEntry& entry, const Contact& to);
    // Procedure R: sound, desktop alert and a row in the attendance queue.
    void requestAttendance(const Contact& from, AlertText text);

    ChatbotEngine& m_engine;
    ChatbotStore& m_store;
    ButtonMenuSender& m_menus;
    Clock& m_clock;
    Desktop& m_desktop;
    QString m_soundFile;
    std::function<void()> m_onAlertClicked;
    QString m_tipoAparelho;
    QString m_mensagem;
    QString m_varBotoes;
    QString m_consultaBotao;
    QString m_consultaAudio;
};

} // namespace tulipax
