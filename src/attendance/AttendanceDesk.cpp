/*
 * Sends what the attendant's actions say to a customer through the engine, and closes their
 * requests in the store. Finishing sends the closing message, waits, then sends the rating list.
 * Both go either as the engine's interactive buttons and list or as numbered plain text. In
 * numbered mode the rating numbers continue after the closing buttons' numbers, and both sets of
 * choices are remembered for that phone number. Every send goes through engine(), which throws
 * when no engine was given. A request is closed only after its sends return, so a failed send
 * leaves it open.
 */
#include "attendance/AttendanceDesk.h"

#include "attendance/AttendanceEngine.h"
#include "messaging/ButtonOptions.h"
#include "messaging/NumberedReplies.h"
#include "platform/Clock.h"

#include <stdexcept>

namespace tulipax {
namespace {

// The list's own button text, description and section: only this text reaches the page.
const QString kRatingSections = QStringLiteral(
    R"(buttonText:"Clique aqui para avaliar",description:"Avalie nosso atendimento",)"
    R"(sections:[{ title: "Opções de avaliação", rows: [{ rowId: "idOtimo", title: "Ótimo", )"
    R"(description: ""},{ title: "Regular", description: "" },{ title: "Ruim", )"
    R"(description: "" },]}])");

// The same list as data, for the numbered text.
const QString kRatingDescription = QStringLiteral("Avalie nosso atendimento");
// Must offer the same three choices as kRatingSections, so that the numbered and interactive modes
// let the customer rate alike.
const QList<ListSection> kRatingRows{{QStringLiteral("Opções de avaliação"),
                                      {{QStringLiteral("idOtimo"), QStringLiteral("Ótimo"), {}},
                                       {{}, QStringLiteral("Regular"), {}},
                                       {{}, QStringLiteral("Ruim"), {}}}}};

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

// Labels are inserted as stored, joined by ", ", with no quoting added here.
QString AttendanceDesk::closingOptions(const QStringList& rotulos) {
    return QStringLiteral("useTemplateButtons: undefined,createChat: true,buttons:[") +
           rotulos.join(QStringLiteral(", ")) + QLatin1Char(']');
}

void AttendanceDesk::greet(const AttendanceRequest& request) {
    sendPlain(request.numeroTelefone, greeting(request.nome));
    // The engine's browser window is brought on screen only when the connection test passes.
    if (engine().TestConnect())
        engine().setFormQrCodeShowing(true);
}

QString AttendanceDesk::finishRefusal() {
    // A closing message of only spaces counts as missing; finish repeats this same test before
    // sending anything.
    return m_requests.closingMessage().trimmed().isEmpty() ? kClosingMessageMissing : QString{};
}

// Numbered, the rating rows go on from the closing buttons' numbers: both messages stay
// answerable, and no number means two things.
void AttendanceDesk::finish(const AttendanceRequest& request) {
    const QString content = m_requests.closingMessage();
    if (content.trimmed().isEmpty())
        throw std::runtime_error{kClosingMessageMissing.toStdString()};
    const bool numbered = m_requests.numberedMenus();
    // The returned number is where the rating rows start: for example, two numbered closing
    // buttons give 3.
    const int ratingFrom = sendClosingMessage(request.numeroTelefone, content, numbered);
    // The pause keeps the rating list from arriving before the closing message.
    m_clock.waitResponsive(kRatingPauseMsecs);
    sendRatingList(request.numeroTelefone, numbered, ratingFrom);
    // Reached only if both sends returned; a throw from either one leaves the request open.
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
    // The throw stops every sending action before its request is closed.
    if (!m_engine)
        throw std::runtime_error{"O componente do WhatsApp Web não está disponível nesta "
                                 "execução; nenhuma mensagem foi enviada."};
    return *m_engine;
}

void AttendanceDesk::sendPlain(const QString& phoneNumber, const QString& content) {
    engine().SendTextMessageEx(phoneNumber, content, ButtonOptions::plainText, {});
}

int AttendanceDesk::sendClosingMessage(const QString& phoneNumber, const QString& content,
                                       bool numbered) {
    const QStringList rotulos = m_requests.closingButtons();
    if (rotulos.isEmpty()) {
        sendPlain(phoneNumber, content);
    } else if (numbered) {
        sendNumbered(phoneNumber, numberedButtons(content, parseButtons(rotulos)), false);
    } else {
        engine().SendTextMessageEx(phoneNumber, content, closingOptions(rotulos),
                                   ButtonOptions::withButtonsId);
    }
    // Worked example: numbered with labels A and B returns 1 + 2 = 3. With no labels, or in
    // interactive mode, it returns 1.
    return 1 + static_cast<int>(numbered ? rotulos.size() : 0);
}

void AttendanceDesk::sendRatingList(const QString& phoneNumber, bool numbered, int firstNumber) {
    if (numbered) {
        // A first number above 1 means the closing buttons already hold the lower numbers, so the
        // choices are extended rather than replaced.
        sendNumbered(phoneNumber, numberedList(kRatingDescription, kRatingRows, firstNumber),
                     firstNumber > 1);
        return;
    }
    engine().SendListMessageEx(phoneNumber, QStringLiteral(R"(buttonText:"Opcoes")"),
                               QStringLiteral(R"(description:"Avalie nosso atendimento")"),
                               kRatingSections, ButtonOptions::withButtonsId);
    // Interactive mode drops whatever numbered choices were remembered for this number.
    if (m_numbered)
        m_numbered->forget(phoneNumber);
}

void AttendanceDesk::sendNumbered(const QString& phoneNumber, const NumberedText& menu,
                                  bool continues) {
    sendPlain(phoneNumber, menu.text);
    // With no NumberedReplies set, the text is still sent but nothing is remembered.
    if (!m_numbered)
        return;
    if (continues)
        m_numbered->extend(phoneNumber, menu.choices);
    else
        m_numbered->remember(phoneNumber, menu.choices);
}

} // namespace tulipax
