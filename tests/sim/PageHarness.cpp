/*
 * Runs the simulator page in a Qt WebEngine page for tests: it loads the server's URL, counts
 * title changes until login has gone far enough, injects the script library and starts its
 * monitors, then lets tests poll page state and read console answers. Every wait spins the event
 * loop through QTest::qWaitFor with a cap. Console output is kept in order, and answer searches
 * start from a mark() index so that earlier output is ignored.
 */
#include "PageHarness.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <QWebEngineProfile>

namespace tulipax::sim::testing {

namespace {
constexpr int pageLoadCapMs = 20000;
} // namespace

void ConsolePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message,
                                           int, const QString&) {
    // Level, line and source are dropped; mark() is an index into this list, kept in arrival
    // order.
    lines.append(message);
}

PageHarness::PageHarness()
    : PageHarness{m_ownServer} {
    m_ownServer.listen(0);
}

PageHarness::PageHarness(SimServer& server)
    : m_server{&server}
    , m_profile{std::make_unique<QWebEngineProfile>()}
    , m_page{std::make_unique<ConsolePage>(m_profile.get())} {
    // A page without a view counts as hidden, and the browser then holds its timers back
    // (the simulator's delivery mark, due 50 ms after a send, came seconds late).
    m_page->setVisible(true);
    // Counted for loginAndInject; with the page as context, the connection ends with it.
    QObject::connect(m_page.get(), &QWebEnginePage::titleChanged, m_page.get(),
                     [this] { ++m_titleChanges; });
}

// The page must go before its profile, and both before the application object.
PageHarness::~PageHarness() {
    m_page.reset();
    m_profile.reset();
}

bool PageHarness::open() {
    m_page->load(m_server->url());
    return waitForPhase("qr", pageLoadCapMs);
}

bool PageHarness::loginAndInject(int monitorSeconds, int crashSeconds) {
    const int before = m_titleChanges;
    m_server->scanQr();
    // Counts from before the scan, so title changes during open() don't count toward the four.
    if (!waitFor([&] { return m_titleChanges - before >= 4; }, pageLoadCapMs))
        return false;
    run(QStringLiteral("WPPConfig = {poweredBy: \"Orvalho\"}; ") + scriptLibrary());
    run(QStringLiteral("startMonitor(intervalSeconds=%1)").arg(monitorSeconds));
    run(QStringLiteral("startMonitorWPPCrash(intervalSeconds=%1)").arg(crashSeconds));
    return waitForPhase("main", pageLoadCapMs);
}

QVariant PageHarness::evaluate(const QString& script, int timeoutMs) {
    // Shared, because a result that comes after the cap must still have somewhere to go.
    auto result = std::make_shared<std::optional<QVariant>>();
    m_page->runJavaScript(script, [result](const QVariant& v) { *result = v; });
    waitFor([&] { return result->has_value(); }, timeoutMs);
    // On timeout this is an invalid QVariant, whose string is empty.
    return result->value_or(QVariant{});
}

bool PageHarness::waitForPhase(const QString& phase, int timeoutMs) {
    // Each poll gets 250 ms; a result lost during navigation only fails that poll, and the outer
    // wait tries again.
    return waitFor(
        [&] { return evaluate("window.SimWeb ? SimWeb.phase() : ''", 250).toString() == phase; },
        timeoutMs);
}

void PageHarness::run(const QString& script) {
    m_page->runJavaScript(script);
}

bool PageHarness::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(condition, timeoutMs);
}

std::optional<Answer> PageHarness::waitForAnswer(const QString& name, qsizetype from,
                                                 int timeoutMs) {
    std::optional<Answer> found;
    waitFor(
        [&] {
            // Rescans from `from` on every poll and keeps the first matching line.
            for (qsizetype i = from; i < m_page->lines.size() && !found; ++i) {
                const auto answer = parseAnswer(m_page->lines[i]);
                if (answer && answer->name == name)
                    found = answer;
            }
            return found.has_value();
        },
        timeoutMs);
    return found;
}

std::optional<Answer> PageHarness::parseAnswer(const QString& line) {
    const QJsonObject envelope = QJsonDocument::fromJson(line.toUtf8()).object();
    // Non-JSON lines parse to an empty object and are dropped here.
    if (!envelope.contains("name"))
        return std::nullopt;
    const QJsonValue result = envelope.value("result");
    // Non-string results become compact JSON of their object; a missing result gives {}.
    const QString payload =
        result.isString()
            ? result.toString()
            : QString::fromUtf8(QJsonDocument{result.toObject()}.toJson(QJsonDocument::Compact));
    return Answer{envelope.value("name").toString(), payload, line};
}

QString PageHarness::scriptLibrary() {
    QFile file{qEnvironmentVariable("TULIPAX_SOURCE_DIR") + "/resources/js.abr"};
    // The source-tree copy comes first, then the built-in resource; if neither opens, the text is
    // empty.
    if (!file.open(QIODevice::ReadOnly)) {
        file.setFileName(":/sim/js.abr");
        file.open(QIODevice::ReadOnly);
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace tulipax::sim::testing
