#pragma once

#include "sim/SimServer.h"

#include <QJsonObject>
#include <QStringList>
#include <QVariant>
#include <QWebEnginePage>

#include <memory>
#include <optional>

class QWebEngineProfile;

namespace tulipax::sim::testing {

// A page that keeps every console line, the way the engine's browser host receives them.
class ConsolePage final : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList lines;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;
};

// One console answer: the envelope's name and its payload as text (an object payload is
// turned into compact JSON text).
struct Answer {
    QString name;
    QString payload;
    QString line;
};

// The simulator with one page on its own off-the-record profile, plus the steps the engine
// takes: open the page, let the phone scan, inject the script library after the fourth
// title change, start the monitors. Waits are for real page events, each with a cap.
class PageHarness final {
public:
    PageHarness();
    // A second page of `server`'s account, on a profile of its own, as another program's
    // browser is: a linked device.
    explicit PageHarness(SimServer& server);
    ~PageHarness();

    SimServer& server() { return *m_server; }
    ConsolePage& page() { return *m_page; }
    int titleChanges() const { return m_titleChanges; }

    // Loads the page and waits for the login code. False when it never appears.
    bool open();
    // Phone scans; the script goes in as the engine injects it once the title changed four
    // times; then the monitors start with the given intervals (seconds).
    bool loginAndInject(int monitorSeconds, int crashSeconds);

    // A page that is navigating drops the result, so polls use a short cap and retry.
    QVariant evaluate(const QString& script, int timeoutMs = 2000);
    // Waits until the page's model is in this phase (loading, qr, syncing, main).
    bool waitForPhase(const QString& phase, int timeoutMs = 20000);
    void run(const QString& script);
    qsizetype mark() const { return m_page->lines.size(); }
    // The first answer named `name` written after `from`, waiting up to timeoutMs.
    std::optional<Answer> waitForAnswer(const QString& name, qsizetype from, int timeoutMs);
    bool waitFor(const std::function<bool()>& condition, int timeoutMs);

    static QString scriptLibrary();
    static std::optional<Answer> parseAnswer(const QString& line);

private:
    SimServer m_ownServer;
    SimServer* m_server;
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<ConsolePage> m_page;
    int m_titleChanges{0};
};

} // namespace tulipax::sim::testing
