#include "chatbot/KeywordEngine.h"

#include "chatbot/ChatbotEngine.h"
#include "chatbot/ChatbotStore.h"
#include "engine/protocol/FilePayload.h"
#include "messaging/BlankReply.h"
#include "messaging/ButtonMenuSender.h"
#include "messaging/ButtonOptions.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"

#include <QFile>
#include <QStringList>

#include <utility>

namespace tulipax {
namespace {

const QString voiceNoteOptions = QStringLiteral("type: \"audio\", isPtt: true");
const QString alertCaption = QStringLiteral("Solicitação de atendimento");
const QStringList gradeIdentifiers{QStringLiteral("ÓTIMO"), QStringLiteral("REGULAR"),
                                   QStringLiteral("RUIM")};
const QString exitIdentifier = QStringLiteral("SAIR");

} // namespace

KeywordEngine::KeywordEngine(ChatbotEngine& engine, ChatbotStore& store, ButtonMenuSender& menus,
                             Clock& clock, Desktop& desktop, QString soundFile)
    : m_engine{engine}
    , m_store{store}
    , m_menus{menus}
    , m_clock{clock}
    , m_desktop{desktop}
    , m_soundFile{std::move(soundFile)} {}

bool KeywordEngine::startWordMatches(const QString& word, const QString& wantedKey) {
    const QString key = startWordKey(word);
    return !key.isEmpty() && key == wantedKey;
}

bool KeywordEngine::VerificaPalavraChave(const QString& pMensagem, const QString& pSessao,
                                         const QString& pTelefone, const QString& pContato) {
    Q_UNUSED(pSessao)
    m_consultaAudio = voiceNoteOptions;
    const Contact to{pTelefone, pContato};
    const bool started = stage1(pMensagem, to);
    const bool answered = stage2(pMensagem, to);
    return started || answered;
}

// Several equal start words each answer the text again, but the main menu's file goes once
// per received message: a contact is never sent the same file twice for one "oi". A blank
// start word matches nothing: it would answer the menu to every image and voice note, whose
// body is empty.
bool KeywordEngine::stage1(const QString& pMensagem, const Contact& to) {
    bool matched = false;
    bool rootFileSent = false;
    const QString wanted = startWordKey(pMensagem);
    for (const QString& word : m_store.startWords()) {
        if (!startWordMatches(word, wanted))
            continue;
        const ReplyEntry root = m_store.rootEntry();
        m_mensagem = root.Mensagem;
        if (root.SolicitaAtendimento)
            requestAttendance(to, AlertText::Long);
        if (!root.EnviaArquivo)
            sendPlain(root, to);
        else if (!std::exchange(rootFileSent, true))
            sendFile(root, to);
        matched = true;
    }
    return matched;
}

bool KeywordEngine::stage2(const QString& pMensagem, const Contact& to) {
    const QString wanted = identifierKey(pMensagem);
    const auto sameWord = [&wanted](const QString& identificacao) {
        return identifierKey(identificacao) == wanted;
    };
    bool matched = false;
    for (const ReplyEntry& entry : m_store.replies(sameWord)) {
        recordChoice(entry, to);
        answer(entry, to);
        matched = true;
    }
    return matched;
}

void KeywordEngine::answer(const ReplyEntry& entry, const Contact& to) {
    m_mensagem = entry.Mensagem;
    if (entry.EnviaArquivo) {
        if (entry.SolicitaAtendimento)
            requestAttendance(to, AlertText::Long);
        sendFile(entry, to);
        return;
    }
    if (entry.SolicitaAtendimento)
        requestAttendance(to, AlertText::Short);
    sendText(entry, to);
}

void KeywordEngine::sendText(const ReplyEntry& entry, const Contact& to) {
    const QStringList rotulos = m_store.buttons(entry.Identificacao);
    if (rotulos.isEmpty()) {
        sendPlain(entry, to);
        return;
    }
    m_varBotoes = ButtonOptions::join(rotulos);
    m_consultaBotao = ButtonOptions::options(m_varBotoes, ButtonOptions::styleFor(m_tipoAparelho));
    m_menus.send(to.telefone, m_mensagem, m_consultaBotao, rotulos);
}

// An entry left without a text sends nothing; a grade or an exit it stands for is still
// recorded by the caller.
void KeywordEngine::sendPlain(const ReplyEntry& entry, const Contact& to) {
    if (blankReply(m_mensagem, entry.Identificacao, to.telefone))
        return;
    m_engine.SendTextMessageEx(to.telefone, m_mensagem, ButtonOptions::plainText, {});
}

// A file entry never carries buttons: the text travels as the file's caption.
void KeywordEngine::sendFile(const ReplyEntry& entry, const Contact& to) {
    if (entry.AudioGravado) {
        sendVoiceNote(entry, to);
        return;
    }
    m_engine.SendFileMessageEx(to.telefone, entry.CaminhoArquivo, ButtonOptions::withButtonsId,
                               m_mensagem, false);
}

// An unreadable recording sends nothing at all: announcing a recording that never comes
// would leave the contact waiting.
void KeywordEngine::sendVoiceNote(const ReplyEntry& entry, const Contact& to) {
    QFile file{entry.CaminhoArquivo};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("%s", qUtf8Printable(QStringLiteral("Chatbot: o áudio gravado %1 da resposta "
                                                     "\"%2\" não pôde ser lido (%3); nada foi "
                                                     "enviado.")
                                          .arg(entry.CaminhoArquivo, entry.Identificacao,
                                               file.errorString())));
        return;
    }
    const QString data = FilePayload::base64Lines(file.readAll());
    m_engine.setKeepAlive(true);
    m_engine.markmarkIsRecording(to.telefone, entry.TempoAudio, {});
    m_engine.SendFileMessageEx(to.telefone, data, m_consultaAudio, ButtonOptions::withButtonsId);
}

// Written before the entry's answer goes out: a refused write then sends nothing, and the
// message taken up again later is not answered twice.
void KeywordEngine::recordChoice(const ReplyEntry& entry, const Contact& to) {
    const QString identifier = entry.Identificacao.trimmed();
    if (gradeIdentifiers.contains(identifier))
        m_store.recordRating(to.telefone, to.contato, entry.Identificacao, m_clock.now());
    if (identifier == exitIdentifier)
        m_store.recordDoNotSend(to.telefone);
}

// The request is stored before the alert, so the list the alert opens holds it, and a
// refused write leaves no alert behind.
void KeywordEngine::requestAttendance(const Contact& from, AlertText text) {
    m_store.recordRequest(from.contato, from.telefone, m_clock.now());
    m_desktop.playSound(m_soundFile);
    const QString separator = text == AlertText::Long
                                  ? QStringLiteral(" Solicitou atendimento com o número ")
                                  : QStringLiteral(" / ");
    m_desktop.showAlert(alertCaption,
                        from.contato + separator + from.telefone +
                            QStringLiteral(".  Deseja abrir agora?."),
                        [onClick = m_onAlertClicked] {
                            if (onClick)
                                onClick();
                        });
}

} // namespace tulipax
