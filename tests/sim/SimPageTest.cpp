// The simulator page on its own: the login code, the title changes, the session lifecycle.
#include "PageHarness.h"

#include <gtest/gtest.h>

namespace tulipax::sim::testing {
namespace {

constexpr int capMs = 10000;

// The engine's own capture script (the desktop variant, whose data address starts at a
// fixed position of the console line).
const QString captureScript = QStringLiteral(
    R"(var AQrCode = document.getElementsByTagName("canvas")[0].toDataURL("image/png");)"
    R"(console.log(JSON.stringify({"name":"getQrCode","result":{AQrCode}}));)");

TEST(SimPage, LoginCodeTitlesAndSessionLifecycle) {
    PageHarness h;
    ASSERT_TRUE(h.open());

    qsizetype from = h.mark();
    h.run(captureScript);
    const auto code = h.waitForAnswer("getQrCode", from, capMs);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->line.mid(41, 4), "data");
    const QString base64 = code->line.section("base64,", 1).section('"', 0, 0);
    EXPECT_GE(base64.size(), 2999) << "too short to count as a drawn code";
    // The login screen must not look like a login to a watcher that counts title changes.
    EXPECT_LE(h.titleChanges(), 3);

    const int beforeScan = h.titleChanges();
    h.server().scanQr();
    ASSERT_TRUE(h.waitForPhase("main", capMs));
    EXPECT_GE(h.titleChanges() - beforeScan, 4);
    EXPECT_TRUE(h.server().loggedIn());

    // A reload keeps the session (the page remembers it), as the engine's reboot expects.
    h.page().triggerAction(QWebEnginePage::Reload);
    ASSERT_TRUE(h.waitForPhase("main", capMs));

    // The engine's logout command forgets the session on both sides.
    h.run("localStorage.clear(); location.reload();");
    ASSERT_TRUE(h.waitForPhase("qr", capMs));
    EXPECT_TRUE(h.waitFor([&] { return !h.server().loggedIn(); }, capMs));
}

TEST(SimPage, ResetReturnsToTheLoginCodeAndEmptiesTheOutbox) {
    PageHarness h;
    ASSERT_TRUE(h.open());
    h.server().scanQr();
    ASSERT_TRUE(h.waitForPhase("main", capMs));
    h.run(R"(SimWeb.send("5511988881111@c.us", {type: "chat", body: "oi"});)");
    ASSERT_TRUE(h.waitFor([&] { return h.server().outbox().size() == 1; }, capMs));

    h.server().reset();
    EXPECT_TRUE(h.server().outbox().isEmpty());
    EXPECT_FALSE(h.server().loggedIn());
    EXPECT_TRUE(h.waitForPhase("qr", capMs));
}

// Two programs on one account, each page a linked device: a scan links the page that shows
// the code without unlinking the other, every page hears each customer once from its own
// cursor, both pages' sends land in the one outbox marked with their sender, and a page that
// logs out ends only its own session.
TEST(SimPage, TwoLinkedPagesShareTheAccount) {
    PageHarness first;
    PageHarness second{first.server()};
    SimServer& server = first.server();
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(first.waitFor([&] { return server.codeShown(); }, capMs));
    server.scanQr();
    ASSERT_TRUE(first.waitForPhase("main", capMs));
    EXPECT_FALSE(server.codeShown());

    ASSERT_TRUE(second.open());
    ASSERT_TRUE(first.waitFor([&] { return server.codeShown(); }, capMs));
    server.scanQr();
    ASSERT_TRUE(second.waitForPhase("main", capMs));
    EXPECT_EQ(first.evaluate("SimWeb.phase()").toString(), "main");
    const auto pageOf = [](PageHarness& h) {
        return h.evaluate("sessionStorage.getItem('simweb-page')").toString();
    };
    const QString firstPage = pageOf(first);
    const QString secondPage = pageOf(second);
    ASSERT_NE(firstPage, secondPage);
    EXPECT_EQ(server.linkedPages(), (QStringList{firstPage, secondPage}));

    server.contactWrites("5511988881111", "Ana", "oi");
    server.contactWrites("5511988881111", "Ana", "tem alguém?");
    const QString unread = QStringLiteral("SimWeb.chat('5511988881111@c.us').unreadCount");
    for (PageHarness* h : {&first, &second})
        EXPECT_TRUE(h->waitFor([&] { return h->evaluate(unread, 250).toInt() == 2; }, capMs))
            << h->evaluate(unread).toInt();

    first.run(R"(SimWeb.send("5511988881111@c.us", {type: "chat", body: "de um"});)");
    second.run(R"(SimWeb.send("5511988881111@c.us", {type: "chat", body: "do outro"});)");
    ASSERT_TRUE(first.waitFor([&] { return server.outbox().size() == 2; }, capMs));
    QHash<QString, QString> senderOf;
    for (const SentMessage& m : server.outbox())
        senderOf.insert(m.text, m.page);
    EXPECT_EQ(senderOf.value("de um"), firstPage);
    EXPECT_EQ(senderOf.value("do outro"), secondPage);
    EXPECT_NE(server.outbox()[0].id, server.outbox()[1].id);

    second.run("localStorage.clear(); location.reload();");
    ASSERT_TRUE(second.waitForPhase("qr", capMs));
    EXPECT_TRUE(
        first.waitFor([&] { return server.linkedPages() == QStringList{firstPage}; }, capMs));
    EXPECT_TRUE(server.loggedIn());
    EXPECT_EQ(first.evaluate("SimWeb.phase()").toString(), "main");
}

} // namespace
} // namespace tulipax::sim::testing
