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

} // namespace
} // namespace tulipax::sim::testing
