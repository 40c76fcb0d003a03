#pragma once

#include "attendance/AttendanceRequests.h"
#include "messaging/NumberedMenu.h"

#include <QString>

namespace tulipax {

class AttendanceEngine;
class Clock;
class NumberedReplies;

// What the attendant's four actions send and store: greeting a customer, finishing with
// the closing message and the rating list, closing for inactivity, closing without a word.
// Each acts on the request it is given, never on whatever row is current when it ends, so
// a list reloaded during the pause before the rating list cannot close someone else's
// request.
class AttendanceDesk final {
public:
    // The rating list follows the closing message after this pause, so it arrives second.
    static constexpr int kRatingPauseMsecs = 3000;

    // `engine` null: the program runs without a WhatsApp session, and every action that would
    // send refuses with a message instead of closing a request nobody was told about. All
    // references must outlive the desk.
    AttendanceDesk(AttendanceRequests& requests, AttendanceEngine* engine, Clock& clock);

    // Why "Finalizar" is refused while the closing message is blank: the customer would be
    // sent a rating list out of nowhere.
    inline static const QString kClosingMessageMissing =
        QStringLiteral("Preencha a mensagem de finalização em Configurações › Chatbot");

    static QString greeting(const QString& nome);
    static QString inactivityMessage(const QString& nome);
    static QString closingOptions(const QStringList& rotulos);

    // Where the options of a closing sent as numbered text are remembered, so the chatbot
    // reads the customer's number as the button or rating chosen. Null: not remembered.
    void setNumberedReplies(NumberedReplies* replies) { m_numbered = replies; }

    void greet(const AttendanceRequest& request);
    // kClosingMessageMissing when the request cannot be finished now, else empty.
    QString finishRefusal();
    // Refuses like finishRefusal (throws, nothing sent, the request stays open) should the
    // closing message have been emptied since.
    void finish(const AttendanceRequest& request);
    void closeForInactivity(const AttendanceRequest& request);
    void closeSilently(const AttendanceRequest& request);

private:
    AttendanceEngine& engine();
    void sendPlain(const QString& phoneNumber, const QString& content);
    // Returns the number the rating list's options start at.
    int sendClosingMessage(const QString& phoneNumber, const QString& content, bool numbered);
    void sendRatingList(const QString& phoneNumber, bool numbered, int firstNumber);
    void sendNumbered(const QString& phoneNumber, const NumberedText& menu, bool continues);

    AttendanceRequests& m_requests;
    AttendanceEngine* m_engine;
    Clock& m_clock;
    NumberedReplies* m_numbered{};
};

} // namespace tulipax
