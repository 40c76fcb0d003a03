/*
 * Plays the phone and the contacts for a browser page. It keeps linked devices as token/page
 * pairs, the pages showing a code, a log of numbered events, and the outbox and actions the page
 * reports. Control calls and simulated contacts add events with pushEvent. The page fetches or
 * long-polls /sim/events and receives them in seq order. Every request reaches route, which splits
 * it between control endpoints, held event polls and page endpoints.
 */
#include "sim/SimServer.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace tulipax::sim {

namespace {

// Invalid JSON or a non-object gives an empty object, so later lookups read empty strings, e.g.
// acceptSent then answers 400.
QJsonObject parseObject(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

QByteArray toJson(const QJsonObject& object) {
    return QJsonDocument{object}.toJson(QJsonDocument::Compact);
}

QByteArray toJson(const QJsonArray& array) {
    return QJsonDocument{array}.toJson(QJsonDocument::Compact);
}

// Any other name, including an empty one, gives a voice call.
CallKind callKindFrom(const QString& name) {
    if (name == "video")
        return CallKind::Video;
    if (name == "group")
        return CallKind::Group;
    return CallKind::Voice;
}

// Long enough to keep idle polling cheap, short enough that a page never waits on a
// connection the browser has given up on.
constexpr int holdMs = 10000;

// Without the bundled resource the account starts as an empty object.
QJsonObject defaultAccount() {
    QFile file{":/sim/page/account.json"};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseObject(file.readAll());
}

} // namespace

SimServer::SimServer(QObject* parent)
    : QObject{parent}
    , m_http{[this](const HttpRequest& request, const HttpServer::Reply& reply) {
        route(request, reply);
    }}
    , m_account{defaultAccount()} {}

SimServer::~SimServer() = default;

bool SimServer::listen(quint16 port) {
    return m_http.listen(port);
}

quint16 SimServer::port() const {
    return m_http.port();
}

QUrl SimServer::url() const {
    return QUrl{QStringLiteral("http://127.0.0.1:%1/").arg(port())};
}

void SimServer::setAccount(const QJsonObject& account) {
    m_account = account;
}

QJsonObject SimServer::account() const {
    return m_account;
}

void SimServer::setScriptFile(const QString& path) {
    m_scriptFile = path;
}

// The page that showed a code most recently is linked first. With no code page and no device, the
// scan still links a device with no page. The token is the current time in milliseconds in base 36
// plus the shared counter, e.g. "…-5" after four earlier ids.
void SimServer::scanQr() {
    // With no code on any page the phone has nothing new to scan once a device is linked.
    if (m_codePages.isEmpty() && !m_devices.isEmpty())
        return;
    const QString page = m_codePages.isEmpty() ? QString{} : m_codePages.takeLast();
    m_sessionToken = QString::number(QDateTime::currentMSecsSinceEpoch(), 36) + "-" +
                     QString::number(++m_idCounter);
    m_devices.append({m_sessionToken, page});
    QJsonObject scan{{"kind", "scan"}, {"token", m_sessionToken}};
    if (!page.isEmpty())
        scan.insert("page", page);
    pushEvent(scan);
}

void SimServer::phoneLogsOut() {
    m_devices.clear();
    m_codePages.clear();
    m_sessionToken.clear();
    pushEvent({{"kind", "logout"}});
}

// A page ended its own session (its storage was cleared); the other linked pages keep theirs.
// An ending that names no session ends them all.
void SimServer::endSession(const QString& token) {
    // An empty token removes every device.
    m_devices.removeIf(
        [&](const auto& device) { return token.isEmpty() || device.first == token; });
    if (m_devices.isEmpty())
        m_sessionToken.clear();
}

// Devices not yet tied to a page are left out, and a page linked twice is listed once.
QStringList SimServer::linkedPages() const {
    QStringList pages;
    for (const auto& [token, page] : m_devices)
        if (!page.isEmpty() && !pages.contains(page))
            pages << page;
    return pages;
}

void SimServer::contactWrites(const QString& number, const QString& pushName, const QString& text) {
    deliver({{"number", number}, {"pushName", pushName}, {"type", "chat"}, {"body", text}});
}

void SimServer::contactSendsVoiceNote(const QString& number, const QString& pushName) {
    deliver({{"number", number},
             {"pushName", pushName},
             {"type", "ptt"},
             {"mimetype", "audio/ogg; codecs=opus"},
             {"duration", 4}});
}

void SimServer::contactPressesButton(const QString& number, const QString& pushName,
                                     const QString& buttonId, const QString& label) {
    deliver({{"number", number},
             {"pushName", pushName},
             {"type", "buttons_response"},
             {"body", label},
             {"selectedButtonId", buttonId}});
}

void SimServer::contactChoosesListRow(const QString& number, const QString& pushName,
                                      const QString& rowId, const QString& title) {
    deliver({{"number", number},
             {"pushName", pushName},
             {"type", "list_response"},
             {"body", title},
             {"listResponse",
              QJsonObject{{"title", title},
                          {"listType", 1},
                          {"singleSelectReply", QJsonObject{{"selectedRowId", rowId}}}}}});
}

void SimServer::contactWritesInGroup(const QString& groupId, const QString& number,
                                     const QString& pushName, const QString& text) {
    // The "group" key makes deliver use the group id as the chat, while "from" stays the contact.
    deliver({{"number", number},
             {"pushName", pushName},
             {"group", groupId},
             {"type", "chat"},
             {"body", text}});
}

QString SimServer::contactCalls(const QString& number, CallKind kind) {
    // The counter is zero-padded to six decimal digits, e.g. 42 gives "CALL000042". It is the same
    // counter used by deliver and by tokens.
    const QString id = QStringLiteral("CALL%1").arg(++m_idCounter, 6, 10, QLatin1Char('0'));
    pushEvent({{"kind", "call"},
               {"call", QJsonObject{{"id", id},
                                    {"peerJid", chatIdOf(number)},
                                    {"isVideo", kind == CallKind::Video},
                                    {"isGroup", kind == CallKind::Group},
                                    {"offerTime", nextTimestamp()}}}});
    return id;
}

QString SimServer::deliver(const QJsonObject& incoming) {
    QJsonObject message = incoming;
    const QString from = chatIdOf(incoming.value("number").toString());
    const QString chat = incoming.contains("group") ? incoming.value("group").toString() : from;
    const QString key = QStringLiteral("SIM%1").arg(++m_idCounter, 8, 16, QLatin1Char('0'));
    message.insert("id", QStringLiteral("false_%1_%2").arg(chat, key.toUpper()));
    message.insert("from", from);
    message.insert("chatId", chat);
    message.insert("t", nextTimestamp());
    // The raw number is dropped because "from" now carries it as a chat id.
    message.remove("number");
    pushEvent({{"kind", "message"}, {"message", message}});
    return message.value("id").toString();
}

void SimServer::freezePage() {
    pushEvent({{"kind", "freeze"}});
}

void SimServer::resumePage() {
    pushEvent({{"kind", "resume"}});
}

void SimServer::holdSendsAfter(int count) {
    pushEvent({{"kind", "hold-sends"}, {"after", count}});
}

void SimServer::releaseSends() {
    pushEvent({{"kind", "release-sends"}});
}

// The event log, seq, counters, account and script file survive a reset. The "reset" event tells
// the page to clear its own state.
void SimServer::reset() {
    m_devices.clear();
    m_codePages.clear();
    m_sessionToken.clear();
    m_outbox.clear();
    m_actions = {};
    pushEvent({{"kind", "reset"}});
}

bool SimServer::loggedIn() const {
    return !m_devices.isEmpty();
}

QList<SentMessage> SimServer::outbox() const {
    return m_outbox;
}

// Reported actions are cleared together with the sent messages.
void SimServer::clearOutbox() {
    m_outbox.clear();
    m_actions = {};
}

QJsonArray SimServer::actions() const {
    return m_actions;
}

// Each event gets the next seq, so pages can ask for everything after the last one they saw. Every
// held poll is answered at once.
void SimServer::pushEvent(QJsonObject event) {
    event.insert("seq", ++m_lastSeq);
    m_events.append(event);
    // The page only ever needs the recent past; a long demo must not grow without bound.
    while (m_events.size() > 5000)
        m_events.removeFirst();
    releaseWaiters();
}

// Long polling: the page's request for events waits here until something happens, so the
// page hears of it at once even when the browser slows the timers of a hidden page.
void SimServer::holdForEvents(qint64 seq, const HttpServer::Reply& reply) {
    // The id lets the timer find its own waiter. If pushEvent already answered it, the search
    // finds nothing and no second reply is sent.
    const quint64 id = ++m_waiterCounter;
    m_waiters.append({seq, reply, id});
    QTimer::singleShot(holdMs, this, [this, id] {
        for (qsizetype i = 0; i < m_waiters.size(); ++i) {
            if (m_waiters[i].id == id) {
                const Waiter waiter = m_waiters.takeAt(i);
                waiter.reply(eventsAfter(waiter.seq));
                return;
            }
        }
    });
}

void SimServer::releaseWaiters() {
    // The list is emptied before replying, so a poll held during these replies waits for the next
    // event.
    const QList<Waiter> waiters = std::exchange(m_waiters, {});
    for (const Waiter& waiter : waiters)
        waiter.reply(eventsAfter(waiter.seq));
}

// Strictly increasing seconds: two messages in the same second still get distinct time
// stamps, which is what a receiver that drops repeats by time stamp relies on.
qint64 SimServer::nextTimestamp() {
    // Two calls in second 100 give 100 and 101. If the clock then reads 100 again, the next value
    // is 102.
    m_lastTimestamp = std::max(QDateTime::currentSecsSinceEpoch(), m_lastTimestamp + 1);
    return m_lastTimestamp;
}

QString SimServer::chatIdOf(const QString& number) const {
    if (number.contains('@'))
        return number;
    QString digits;
    for (const QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits + "@c.us";
}

void SimServer::route(const HttpRequest& request, const HttpServer::Reply& reply) {
    // A poll is held only when nothing newer exists. Otherwise, or without "wait", routePage
    // answers at once.
    if (request.path == "/sim/events" && request.query.hasQueryItem("wait")) {
        const qint64 seq = request.query.queryItemValue("after").toLongLong();
        if (seq >= m_lastSeq)
            return holdForEvents(seq, reply);
    }
    if (request.path.startsWith("/control/"))
        return reply(routeControl(request, parseObject(request.body)));
    reply(routePage(request));
}

HttpResponse SimServer::routePage(const HttpRequest& request) {
    const QString& p = request.path;
    if (p == "/" || p == "/index.html")
        return resource(":/sim/page/index.html", "text/html; charset=utf-8");
    if (p == "/simweb.js")
        return resource(":/sim/page/simweb.js", "text/javascript; charset=utf-8");
    if (p == "/simweb.css")
        return resource(":/sim/page/simweb.css", "text/css; charset=utf-8");
    if (p == "/js.abr")
        return scriptLibrary();
    if (p == "/sim/session")
        return sessionState(request.query.queryItemValue("token", QUrl::FullyDecoded));
    if (p == "/sim/account")
        return HttpResponse::json(toJson(m_account));
    if (p == "/sim/events")
        return eventsAfter(request.query.queryItemValue("after").toLongLong());
    if (p == "/sim/avatar")
        return avatar(request.query.queryItemValue("id"));
    // The paths above answer any method; those below need POST.
    if (request.method != "POST")
        return HttpResponse::text("not found\n", 404);
    if (p == "/sim/sent")
        return acceptSent(request.body);
    if (p == "/sim/action")
        return acceptAction(request.body);
    const QJsonObject body = parseObject(request.body);
    if (p == "/sim/session-ended") {
        endSession(body.value("token").toString());
        return HttpResponse::json("{}");
    }
    const QString page = body.value("page").toString();
    // Removing and re-appending moves the page to the end, which scanQr takes first.
    if (p == "/sim/code-shown") {
        m_codePages.removeAll(page);
        m_codePages.append(page);
        return HttpResponse::json("{}");
    }
    // A page that took a scan naming no page: it shows no code any more.
    if (p == "/sim/linked") {
        // The device whose token the page reports takes this page, which makes it show up in
        // linkedPages.
        m_codePages.removeAll(page);
        for (auto& device : m_devices)
            if (device.first == body.value("token").toString())
                device.second = page;
        return HttpResponse::json("{}");
    }
    return HttpResponse::text("not found\n", 404);
}

HttpResponse SimServer::routeControl(const HttpRequest& request, const QJsonObject& body) {
    // The rest of the path is the command name, e.g. "/control/scan" gives "scan".
    const QString name = request.path.mid(QStringLiteral("/control/").size());
    if (name == "outbox") {
        QJsonArray list;
        for (const SentMessage& m : m_outbox)
            list.append(m.toJson());
        return HttpResponse::json(toJson(list));
    }
    if (name == "actions")
        return HttpResponse::json(toJson(m_actions));
    if (name == "state")
        return sessionState();
    if (request.method != "POST")
        return HttpResponse::text("use POST\n", 405);
    const QString number = body.value("number").toString();
    const QString pushName = body.value("pushName").toString();
    if (name == "scan")
        scanQr();
    else if (name == "logout")
        phoneLogsOut();
    else if (name == "freeze")
        freezePage();
    else if (name == "resume")
        resumePage();
    else if (name == "hold-sends")
        holdSendsAfter(body.value("after").toInt());
    else if (name == "release-sends")
        releaseSends();
    else if (name == "reset")
        reset();
    else if (name == "clear-outbox")
        clearOutbox();
    else if (name == "message" || name == "voice" || name == "button" || name == "list") {
        // Contacts are addressed by number, so all four kinds reject a request without one.
        if (number.isEmpty())
            return HttpResponse::json(R"({"error":"number is required"})", 400);
        QJsonObject incoming = body;
        const QHash<QString, QString> types{{"message", "chat"},
                                            {"voice", "ptt"},
                                            {"button", "buttons_response"},
                                            {"list", "list_response"}};
        if (name == "voice")
            contactSendsVoiceNote(number, pushName);
        else if (name == "button")
            contactPressesButton(number, pushName, body.value("buttonId").toString(),
                                 body.value("text").toString());
        else if (name == "list")
            contactChoosesListRow(number, pushName, body.value("rowId").toString(),
                                  body.value("text").toString());
        else {
            // A plain message takes "chat" unless the body names a type, and "text" overrides
            // "body". Other keys pass through, e.g. "group".
            incoming.insert("type", body.value("type").toString(types.value(name)));
            incoming.insert("body", body.value("text").toString(body.value("body").toString()));
            incoming.remove("text");
            return HttpResponse::json(toJson(QJsonObject{{"id", deliver(incoming)}}));
        }
    } else if (name == "call") {
        if (number.isEmpty())
            return HttpResponse::json(R"({"error":"number is required"})", 400);
        const QString id = contactCalls(number, callKindFrom(body.value("kind").toString()));
        return HttpResponse::json(toJson(QJsonObject{{"id", id}}));
    } else
        return HttpResponse::text("unknown control\n", 404);
    // Commands that return no id get this plain answer, including voice, button and list.
    return HttpResponse::json(R"({"ok":true})");
}

// loggedIn is true when any device is linked; linked is true only for the device with this token.
HttpResponse SimServer::sessionState(const QString& token) const {
    const bool linked =
        !token.isEmpty() && std::any_of(m_devices.begin(), m_devices.end(),
                                        [&](const auto& device) { return device.first == token; });
    return HttpResponse::json(toJson(QJsonObject{{"loggedIn", loggedIn()},
                                                 {"linked", linked},
                                                 {"token", m_sessionToken},
                                                 {"lastSeq", m_lastSeq}}));
}

// After the log is trimmed, events older than the oldest kept are gone, so after=0 returns only
// the newest 5000.
HttpResponse SimServer::eventsAfter(qint64 seq) const {
    QJsonArray newer;
    for (const QJsonValue& event : m_events)
        if (event.toObject().value("seq").toInteger() > seq)
            newer.append(event);
    return HttpResponse::json(toJson(QJsonObject{{"events", newer}, {"lastSeq", m_lastSeq}}));
}

HttpResponse SimServer::acceptSent(const QByteArray& body) {
    const QJsonObject report = parseObject(body);
    if (report.value("to").toString().isEmpty())
        return HttpResponse::json(R"({"error":"to is required"})", 400);
    m_outbox.append(SentMessage::fromJson(report));
    // The signal carries the message just appended.
    emit messageSent(m_outbox.constLast());
    return HttpResponse::json(R"({"ok":true})");
}

HttpResponse SimServer::acceptAction(const QByteArray& body) {
    const QJsonObject action = parseObject(body);
    if (action.value("action").toString().isEmpty())
        return HttpResponse::json(R"({"error":"action is required"})", 400);
    m_actions.append(action);
    emit actionReported(action);
    return HttpResponse::json(R"({"ok":true})");
}

// Profile pictures: a plain disc whose colour follows the id, so every contact has a stable
// picture without any image files in the simulator.
HttpResponse SimServer::avatar(const QString& id) const {
    // The first three bytes of the digest give red, green and blue, so the same id always gets the
    // same colour.
    const QByteArray hash = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5);
    QImage image{96, 96, QImage::Format_ARGB32};
    image.fill(Qt::transparent);
    QPainter painter{&image};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor{quint8(hash[0]), quint8(hash[1]), quint8(hash[2])});
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(0, 0, 96, 96);
    painter.end();
    QByteArray png;
    QBuffer buffer{&png};
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {200, "image/png", png};
}

HttpResponse SimServer::resource(const QString& path, const QByteArray& type) const {
    QFile file{path};
    if (!file.open(QIODevice::ReadOnly))
        return HttpResponse::text("not found\n", 404);
    return {200, type, file.readAll()};
}

// An empty path falls back to the bundled library.
HttpResponse SimServer::scriptLibrary() const {
    return resource(m_scriptFile.isEmpty() ? QStringLiteral(":/sim/js.abr") : m_scriptFile,
                    "application/octet-stream");
}

} // namespace tulipax::sim
