// The simulator's HTTP side: request framing and the control interface used by demos.
#include "sim/SimServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

namespace tulipax::sim {
namespace {

// parseHttpRequest returns true only once a request is whole, and sets bad for input that can
// never become a valid request.
TEST(HttpRequestParsing, FramesRequestsByHeadersAndContentLength) {
    struct Case {
        const char* raw;
        bool complete;
        bool bad;
        const char* body;
    };
    // Headers not yet closed by a blank line are incomplete, as is a body shorter than its
    // Content-Length. The header name matches in any case, and bytes past the length stay out of
    // the body. A negative or oversized length and a first line that is no request line are bad.
    const Case cases[] = {
        {"GET /sim/events?after=3 HTTP/1.1\r\nHost: x\r\n", false, false, ""},
        {"GET /sim/events?after=3 HTTP/1.1\r\nHost: x\r\n\r\n", true, false, ""},
        {"POST /sim/sent HTTP/1.1\r\nContent-Length: 5\r\n\r\nabc", false, false, ""},
        {"POST /sim/sent HTTP/1.1\r\ncontent-length: 5\r\n\r\nabcdeXYZ", true, false, "abcde"},
        {"POST /sim/sent HTTP/1.1\r\nContent-Length: -1\r\n\r\n", false, true, ""},
        {"POST /sim/sent HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n", false, true, ""},
        {"GARBAGE\r\n\r\n", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        HttpRequest request;
        bool bad = false;
        EXPECT_EQ(parseHttpRequest(c.raw, request, bad), c.complete);
        EXPECT_EQ(bad, c.bad);
        if (c.complete) {
            EXPECT_EQ(request.body, QByteArray{c.body});
        }
    }
    HttpRequest request;
    bool bad = false;
    // The path excludes the query; %40 is decoded to "@" only when read FullyDecoded, giving
    // "55@11".
    ASSERT_TRUE(parseHttpRequest("GET /sim/avatar?id=55%4011 HTTP/1.1\r\n\r\n", request, bad));
    EXPECT_EQ(request.path, "/sim/avatar");
    EXPECT_EQ(request.query.queryItemValue("id", QUrl::FullyDecoded), "55@11");
}

class ControlInterface : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port; url() then gives the address to call.
    void SetUp() override { ASSERT_TRUE(server.listen(0)); }

    // Sends any method with a JSON content type and spins the Qt event loop for up to five
    // seconds. It returns the status code and the parsed body, a null document when the body is
    // not JSON.
    std::pair<int, QJsonDocument> call(const QByteArray& method, const QString& path,
                                       const QByteArray& body = {}) {
        QNetworkRequest request{server.url().resolved(QUrl{path})};
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply{network.sendCustomRequest(request, method, body)};
        EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson(reply->readAll())};
    }

    SimServer server;
    QNetworkAccessManager network;
};

TEST_F(ControlInterface, ControlsBecomePageEventsAndReportsFillTheOutbox) {
    EXPECT_EQ(call("POST", "control/scan").first, 200);
    // The number carries +, spaces and a dash; the message event below shows it as digits followed
    // by "@c.us".
    const auto [status, written] =
        call("POST", "control/message",
             R"({"number":"+55 11 98888-1111","pushName":"Ana","text":"oi"})");
    EXPECT_EQ(status, 200);
    EXPECT_EQ(call("POST", "control/call", R"({"number":"5511988881111","kind":"video"})").first,
              200);

    // after=0 asks for every event so far; the three controls appear in the order sent.
    const QJsonArray events =
        call("GET", "sim/events?after=0").second.object().value("events").toArray();
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].toObject().value("kind"), "scan");
    const QJsonObject message = events[1].toObject().value("message").toObject();
    EXPECT_EQ(message.value("from"), "5511988881111@c.us");
    EXPECT_EQ(message.value("body"), "oi");
    // The id returned by the message control is the id of the message event.
    EXPECT_EQ(message.value("id"), written.object().value("id"));
    EXPECT_TRUE(events[2].toObject().value("call").toObject().value("isVideo").toBool());
    // With three events stored, after=3 returns none, so after counts events already seen.
    EXPECT_TRUE(
        call("GET", "sim/events?after=3").second.object().value("events").toArray().isEmpty());

    // A ptt report with isPtt lands in the outbox as a voice note keeping its file name.
    call("POST", "sim/sent",
         R"({"to":"5511988881111@c.us","type":"ptt","isPtt":true,"filename":"a.mp3"})");
    const QJsonArray outbox = call("GET", "control/outbox").second.array();
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_TRUE(server.outbox().constFirst().isVoiceNote);
    EXPECT_EQ(server.outbox().constFirst().fileName, "a.mp3");
}

TEST_F(ControlInterface, RejectsIncompleteControlsAndUnknownPaths) {
    // A message without a number, an empty call, an unknown control, GET on a POST control and a
    // sent report without a recipient are each refused. None of them logs in or fills the outbox.
    EXPECT_EQ(call("POST", "control/message", R"({"text":"sem número"})").first, 400);
    EXPECT_EQ(call("POST", "control/call", "{}").first, 400);
    EXPECT_EQ(call("POST", "control/nope").first, 404);
    EXPECT_EQ(call("GET", "control/scan").first, 405);
    EXPECT_EQ(call("POST", "sim/sent", R"({"type":"chat"})").first, 400);
    EXPECT_EQ(call("GET", "nothing-here").first, 404);
    EXPECT_FALSE(server.loggedIn());
    EXPECT_TRUE(server.outbox().isEmpty());
}

TEST_F(ControlInterface, WaitingEventRequestIsAnsweredWhenSomethingHappens) {
    QNetworkRequest request{server.url().resolved(QUrl{"sim/events?wait=1&after=0"})};
    std::unique_ptr<QNetworkReply> reply{network.get(request)};
    // With wait=1 and nothing to report, the reply stays open past 300 ms; it is answered once
    // contactWrites adds a message.
    EXPECT_FALSE(QTest::qWaitFor([&] { return reply->isFinished(); }, 300));
    server.contactWrites("5511988881111", "Ana", "chegou");
    ASSERT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
    const QJsonArray events =
        QJsonDocument::fromJson(reply->readAll()).object().value("events").toArray();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].toObject().value("message").toObject().value("body"), "chegou");
}

TEST_F(ControlInterface, ServesThePageAndTheScriptLibrary) {
    QNetworkRequest request{server.url().resolved(QUrl{"js.abr"})};
    std::unique_ptr<QNetworkReply> reply{network.get(request)};
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply->isFinished(); }, 5000));
    const QByteArray script = reply->readAll();
    EXPECT_TRUE(script.startsWith("//Version_JS;"));
    // The script served at js.abr starts with its version marker and is expected to run at least
    // 1400 lines.
    EXPECT_GE(script.count('\n'), 1400);
}

} // namespace
} // namespace tulipax::sim
