#include "attendance/AttendanceDesk.h"

#include "attendance/AttendanceEngine.h"
#include "platform/Clock.h"

#include <stdexcept>

namespace tulipax {
namespace {

const QString kPlainOptions = QStringLiteral("createChat: true");
const QString kWithButtonsId = QStringLiteral("123");

// The list's own button text, description and section: only this text reaches the page.
const QString kRatingSections = QStringLiteral(
    R"(buttonText:"Clique aqui para avaliar",description:"Avalie nosso atendimento",)"
    R"(sections:[{ title: "Opções de avaliação", rows: [{ rowId: "idOtimo", title: "Ótimo", )"
    R"(description: ""},{ title: "Regular", description: "" },{ title: "Ruim", )"
    R"(description: "" },]}])");

} // namespace

AttendanceDesk::AttendanceDesk(AttendanceRequests& requests, AttendanceEngine* engine, Clock& clock)
    : m_requests{requests}
    , m_engine{engine}
    , m_clock{clock} {}

QString AttendanceDesk::greeting(const QString& nome) {
    return QStringLiteral("Olá ") + nome + QStringLiteral(", tudo bem?");
}

QString AttendanceDesk::inactivityMessage(const QString& nome) {
    return nome + QStringLiteral(", seu atendimento foi finalizado por inatividade. Caso "
                                 "necessite, solicite um novo atendimento. Obrigado");
}

QString AttendanceDesk::closingOptions(const QStringList& rotulos) {
    return QStringLiteral("useTemplateButtons: undefined,createChat: true,buttons:[") +
           rotulos.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void AttendanceDesk::greet(const AttendanceRequest& request) {
    sendPlain(request.numeroTelefone, greeting(request.nome));
    if (engine().TestConnect())
        engine().setFormQrCodeShowing(true);
}

void AttendanceDesk::finish(const AttendanceRequest& request) {
    sendClosingMessage(request.numeroTelefone);
    m_clock.waitResponsive(kRatingPauseMsecs);
    sendRatingList(request.numeroTelefone);
    m_requests.close(request.codigo);
}

void AttendanceDesk::closeForInactivity(const AttendanceRequest& request) {
    sendPlain(request.numeroTelefone, inactivityMessage(request.nome));
    m_requests.close(request.codigo);
}

void AttendanceDesk::closeSilently(const AttendanceRequest& request) {
    m_requests.close(request.codigo);
}

AttendanceEngine& AttendanceDesk::engine() {
    if (!m_engine)
        throw std::runtime_error{"O componente do WhatsApp Web não está disponível nesta "
                                 "execução; nenhuma mensagem foi enviada."};
    return *m_engine;
}

void AttendanceDesk::sendPlain(const QString& phoneNumber, const QString& content) {
    engine().SendTextMessageEx(phoneNumber, content, kPlainOptions, {});
}

void AttendanceDesk::sendClosingMessage(const QString& phoneNumber) {
    const QStringList rotulos = m_requests.closingButtons();
    const QString content = m_requests.closingMessage();
    if (rotulos.isEmpty())
        return sendPlain(phoneNumber, content);
    engine().SendTextMessageEx(phoneNumber, content, closingOptions(rotulos), kWithButtonsId);
}

void AttendanceDesk::sendRatingList(const QString& phoneNumber) {
    engine().SendListMessageEx(phoneNumber, QStringLiteral(R"(buttonText:"Opcoes")"),
                               QStringLiteral(R"(description:"Avalie nosso atendimento")"),
                               kRatingSections, kWithButtonsId);
}

} // namespace tulipax
