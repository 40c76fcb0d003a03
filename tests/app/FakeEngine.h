/*
 * Stands in for the window's engine boundary. Each command the window issues becomes one text line
 * in calls, and each outgoing message becomes one '|'-joined line in sent. Queries answer from the
 * public fields connected, connecting, qrShowing and myNumber, which tests set directly between
 * steps. Unread reports reach the window only when a test calls reportUnread, which passes them to
 * the handlers registered through subscribeInbox. Auth with raise set emits the error signal
 * itself when not connected, so the window's handling of a refusal can be tested.
 */
#pragma once

#include "app/MainWindowEngine.h"

#include <QList>
#include <QPointer>
#include <QStringList>

namespace tulipax::testing {

// Records every call the window makes, one line each, and answers from its fields. The
// events are the boundary's signals: a test emits them as the engine would. The page's
// reports of unread chats go to the inbox's subscribers that are still alive.
class FakeEngine final : public MainWindowEngine {
public:
    // The call handler is dropped. Unread handlers are kept in subscription order and never
    // removed.
    void subscribeInbox(QObject* context, UnreadHandler unread, CallHandler) override {
        subscribers.append({context, std::move(unread)});
    }
    void reportUnread(const TChatList& chats) {
        // The QPointer becomes null once its context is destroyed, so handlers of windows that an
        // earlier open() replaced are skipped rather than called on a dead object.
        for (const Subscriber& subscriber : std::as_const(subscribers))
            if (subscriber.context)
                subscriber.unread(chats);
    }
    bool TestConnect() override {
        calls << QStringLiteral("TestConnect");
        return connected;
    }
    bool Connecting() const override { return connecting; }
    bool Auth(bool raise) override {
        // The bool formats as 1 or 0, giving lines such as "Auth 1" that the tests compare
        // against.
        calls << QStringLiteral("Auth %1").arg(raise);
        // Only a raising call reports the refusal. Auth(false) just answers with connected.
        if (raise && !connected)
            emit OnErroAndWarning(QStringLiteral("Não Conectado ao Servidor de serviço"), {});
        return connected;
    }
    void GetBatteryStatus() override { calls << QStringLiteral("GetBatteryStatus"); }
    void SendTextMessageEx(const QString& chatId, const QString& text, const QString& options,
                           const QString& seuId) override {
        // Recorded as chatId|text|options|seuId. An empty id leaves a trailing '|', as the support
        // test expects.
        sent << QStringList{chatId, text, options, seuId}.join(QLatin1Char('|'));
    }
    void SendListMessageEx(const QString& phoneNumber, const QString& buttonText,
                           const QString& description, const QString& sections,
                           const QString& xSeuID) override {
        sent << QStringList{phoneNumber, buttonText, description, sections, xSeuID}.join(
            QLatin1Char('|'));
    }
    void ShutDown(bool warning) override { calls << QStringLiteral("ShutDown %1").arg(warning); }
    void Logout() override { calls << QStringLiteral("Logout"); }
    void Disconnect() override { calls << QStringLiteral("Disconnect"); }
    void useHttpQrCode() override { calls << QStringLiteral("useHttpQrCode"); }
    void FormQrCodeStart(bool viewForm) override {
        calls << QStringLiteral("FormQrCodeStart %1").arg(viewForm);
    }
    bool FormQrCodeShowing() const override { return qrShowing; }
    void setFormQrCodeShowing(bool showing) override {
        calls << QStringLiteral("setFormQrCodeShowing %1").arg(showing);
        qrShowing = showing;
    }
    void StartQrCodeHttp(bool viewForm) override {
        calls << QStringLiteral("StartQrCodeHttp %1").arg(viewForm);
    }
    QString MyNumber() const override { return myNumber; }
    void RebootWPP() override { calls << QStringLiteral("RebootWPP"); }
    void ReadMessages(const QString& vID) override {
        calls << QStringLiteral("ReadMessages ") + vID;
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage, bool) override {
        // The trailing bool is ignored and not recorded.
        sent << QStringList{phoneNumber, PFileName, xSeuID, pMessage}.join(QLatin1Char('|'));
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                           const QString& Options, const QString& xSeuID) override {
        // Only the first 40 characters of the base64 content are kept, so the recorded line stays
        // short.
        sent << QStringList{phoneNumber, pBase64.left(40), Options, xSeuID}.join(QLatin1Char('|'));
    }
    void markmarkIsRecording(const QString& phoneNumber, const QString&, const QString&) override {
        calls << QStringLiteral("markmarkIsRecording ") + phoneNumber;
    }
    void setKeepAlive(bool Ativo) override {
        calls << QStringLiteral("setKeepAlive %1").arg(Ativo);
    }
    void rejectCall(const QString& id) override { calls << QStringLiteral("rejectCall ") + id; }
    void Send(const QString& PNumberPhone, const QString& PMessage,
              const QString& PEtapa) override {
        calls << QStringLiteral("Send %1|%2|%3").arg(PNumberPhone, PMessage, PEtapa);
    }
    void SendFile(const QString& PNumberPhone, const QString& PFileName,
                  const QString& PMessage) override {
        calls << QStringLiteral("SendFile %1|%2|%3").arg(PNumberPhone, PFileName, PMessage);
    }
    // Runs done at once, so code waiting for queued commands continues within the same call.
    void whenCommandsRun(std::function<void()> done) override { done(); }
    void GetAllChats() override { calls << QStringLiteral("GetAllChats"); }
    void GetAllContacts() override { calls << QStringLiteral("GetAllContacts"); }
    void GetAllGroups() override { calls << QStringLiteral("GetAllGroups"); }
    void listGroupContacts(const QString& PIDGroup) override {
        calls << QStringLiteral("listGroupContacts ") + PIDGroup;
    }

    // Calls other than the poll's connection test, which runs every few seconds.
    QStringList actions() const {
        // Every TestConnect line is removed. How many polls ran depends on how far a test moved
        // the clock, so tests compare actions() to stay independent of it.
        QStringList result = calls;
        result.removeAll(QStringLiteral("TestConnect"));
        return result;
    }

    // Starts false, so a new window sees the engine off-line until a test sets it.
    bool connected{};
    bool connecting{};
    bool qrShowing{};
    QString myNumber{QStringLiteral("5511987654321")};
    QStringList calls;
    QStringList sent;
    struct Subscriber {
        QPointer<QObject> context;
        UnreadHandler unread;
    };
    // Grows with each window a test opens. Dead entries stay and are filtered by reportUnread.
    QList<Subscriber> subscribers;
};

} // namespace tulipax::testing
