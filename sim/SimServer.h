#pragma once

#include "sim/HttpServer.h"
#include "sim/SentMessage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace tulipax::sim {

enum class CallKind { Voice, Video, Group };

// Plays the web client of the messaging service on 127.0.0.1 for tests and demos.
//
// The server holds what the phone side knows: whether the phone scanned the code, the
// account the page shows after login, the events the page has not fetched yet (a contact
// writes, a call rings, the phone logs out), and everything the page reports back (sent
// messages, other actions). The page itself (sim/page) keeps the live model and polls
// /sim/events; every control operation below is also reachable as POST /control/<name>.
//
// Several pages can be linked devices of the one account at once (one per program, each in
// its own browser): each scan links the page that shows the code, every page hears every
// event from its own cursor, and what any of them sends lands in the one outbox, marked with
// the sending page (SentMessage::page).
class SimServer final : public QObject {
    Q_OBJECT
public:
    explicit SimServer(QObject* parent = nullptr);
    ~SimServer() override;

    // 0 picks any free port. Returns false when the port cannot be bound.
    bool listen(quint16 port = 0);
    quint16 port() const;
    QUrl url() const; // http://127.0.0.1:PORT/

    // The account the page loads at login (own number, contacts, groups, chats, battery).
    // Defaults to the fixture in sim/page/account.json; takes effect at the next login.
    void setAccount(const QJsonObject& account);
    QJsonObject account() const;
    // Serves this file as /js.abr instead of the copy compiled into the simulator.
    void setScriptFile(const QString& path);

    // Phone side. The phone scans the code of the page that showed one last and links that
    // page; with no page showing a code, any page that later shows one takes the scan.
    void scanQr();
    void phoneLogsOut();
    void contactWrites(const QString& number, const QString& pushName, const QString& text);
    void contactSendsVoiceNote(const QString& number, const QString& pushName);
    void contactPressesButton(const QString& number, const QString& pushName,
                              const QString& buttonId, const QString& label);
    void contactChoosesListRow(const QString& number, const QString& pushName, const QString& rowId,
                               const QString& title);
    void contactWritesInGroup(const QString& groupId, const QString& number,
                              const QString& pushName, const QString& text);
    // Returns the call id the page will show (and that a rejection names).
    QString contactCalls(const QString& number, CallKind kind);
    // Any incoming message: number, pushName, type (chat, ptt, ...), body and optional extras.
    QString deliver(const QJsonObject& incoming);

    // Page health: a frozen page keeps its session but its framework stops answering.
    void freezePage();
    void resumePage();
    // The page completes `count` more sends and then holds every later one unanswered (the
    // rest of the page keeps answering) until releaseSends().
    void holdSendsAfter(int count);
    void releaseSends();
    // Forgets the session, the outbox and the actions; the page reloads to the login code.
    void reset();

    // At least one page is linked.
    bool loggedIn() const;
    // A page has loaded and waits for the phone's events: only then can the phone scan the
    // code it shows (a scan before that is a session the fresh page does not hold).
    bool pageListening() const { return !m_waiters.isEmpty(); }
    // A page shows the login code and no scan has linked it yet; what a second desk's login
    // waits for, since the first desk's page is listening all along.
    bool codeShown() const { return !m_codePages.isEmpty(); }
    // The pages linked now, in the order they were linked (the ids SentMessage::page names).
    QStringList linkedPages() const;
    QList<SentMessage> outbox() const;
    void clearOutbox();
    QJsonArray actions() const; // mark read, reject call, block, group changes, presence ...

signals:
    void messageSent(const tulipax::sim::SentMessage& message);
    void actionReported(const QJsonObject& action);

private:
    void route(const HttpRequest& request, const HttpServer::Reply& reply);
    void holdForEvents(qint64 seq, const HttpServer::Reply& reply);
    void releaseWaiters();
    HttpResponse routeControl(const HttpRequest& request, const QJsonObject& body);
    HttpResponse routePage(const HttpRequest& request);
    HttpResponse sessionState(const QString& token = {}) const;
    void endSession(const QString& token);
    HttpResponse eventsAfter(qint64 seq) const;
    struct Waiter {
        qint64 seq;
        HttpServer::Reply reply;
        quint64 id;
    };
    HttpResponse acceptSent(const QByteArray& body);
    HttpResponse acceptAction(const QByteArray& body);
    HttpResponse avatar(const QString& id) const;
    HttpResponse resource(const QString& path, const QByteArray& type) const;
    HttpResponse scriptLibrary() const;
    void pushEvent(QJsonObject event);
    qint64 nextTimestamp();
    QString chatIdOf(const QString& number) const;

    HttpServer m_http;
    QJsonObject m_account;
    QString m_scriptFile;
    QJsonArray m_events;
    qint64 m_lastSeq{0};
    qint64 m_lastTimestamp{0};
    int m_idCounter{0};
    // Linked devices: session token → the page it was handed to (empty when no page was
    // named), in linking order.
    QList<std::pair<QString, QString>> m_devices;
    QString m_sessionToken;  // the last one handed out
    QStringList m_codePages; // pages showing the login code, the latest last
    QList<SentMessage> m_outbox;
    QJsonArray m_actions;
    QList<Waiter> m_waiters;
    quint64 m_waiterCounter{0};
};

} // namespace tulipax::sim
