#pragma once

#include "campaigns/CampaignEngine.h"
#include "campaigns/CampaignLauncher.h"
#include "campaigns/CampaignTab.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "support/BackendDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tulipax::testing {

// Everything a campaign does that a test orders: engine calls, worker pauses, notices and
// the tab's updates, one line each, from whichever thread made it.
class EventLog final {
public:
    void add(const QString& line) {
        QMutexLocker lock{&m_mutex};
        m_lines << line;
    }
    QStringList lines() const {
        QMutexLocker lock{&m_mutex};
        return m_lines;
    }
    // The lines that start with one of `prefixes`, in order.
    QStringList only(const QStringList& prefixes) const {
        QStringList result;
        for (const QString& line : lines()) {
            for (const QString& prefix : prefixes) {
                if (line.startsWith(prefix)) {
                    result << line;
                    break;
                }
            }
        }
        return result;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// Virtual time whose worker pauses are logged; `onSleep` lets a test act at a given pause.
class LoggingClock final : public Clock {
public:
    LoggingClock(VirtualClock& clock, EventLog& log)
        : m_clock{clock}
        , m_log{log} {}

    QDateTime now() const override { return m_clock.now(); }
    qint64 monotonicMsecs() const override { return m_clock.monotonicMsecs(); }
    Timer* createTimer(QObject* parent) override { return m_clock.createTimer(parent); }
    void callLater(int msec, QObject* context, std::function<void()> action) override {
        m_clock.callLater(msec, context, std::move(action));
    }
    void waitResponsive(int msec) override { m_clock.waitResponsive(msec); }
    // A pause lasts long enough for the window to run what the worker handed it before; the
    // log shows that order. Two turns of the window's loop: the first lets a batch that was
    // running finish and queue its follow-up, the second lets that follow-up run.
    void sleepWorker(int msec) override {
        if (window && QThread::currentThread() != window->thread()) {
            for (int turn = 0; turn < 2; ++turn)
                QMetaObject::invokeMethod(
                    window, [] {}, Qt::BlockingQueuedConnection);
        }
        m_log.add(QStringLiteral("wait %1").arg(msec));
        m_clock.sleepWorker(msec);
        if (onSleep)
            onSleep(msec);
    }

    // Runs on the worker's thread.
    std::function<void(int)> onSleep;
    QObject* window = nullptr;

private:
    VirtualClock& m_clock;
    EventLog& m_log;
};

// The engine double: logs every call; refuses the chat ids in `refuse` and the texts in
// `refuseContent` through its error tally, as the engine does with a number or a text it
// cannot use, and throws for those in `fail`. A refusal raised while the caller does not
// report refusals itself is logged as the window's error box would show it.
class RecordingCampaignEngine final : public CampaignEngine {
public:
    explicit RecordingCampaignEngine(EventLog& log)
        : m_log{log} {}

    void SendTextMessageEx(const QString& phoneNumber, const QString& content,
                           const QString& options, const QString& xSeuID) override {
        record(phoneNumber,
               QStringLiteral("text %1|%2|%3|%4").arg(phoneNumber, content, options, xSeuID),
               content);
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& PFileName,
                           const QString& xSeuID, const QString& pMessage,
                           bool pIsSticker) override {
        record(phoneNumber, QStringLiteral("file %1|%2|%3|%4|%5")
                                .arg(phoneNumber, PFileName, xSeuID, pMessage,
                                     pIsSticker ? QStringLiteral("sticker") : QStringLiteral("-")));
    }
    void SendFileMessageEx(const QString& phoneNumber, const QString& pBase64,
                           const QString& Options, const QString& xSeuID) override {
        record(phoneNumber,
               QStringLiteral("data %1|%2|%3|%4").arg(phoneNumber, pBase64, Options, xSeuID));
    }
    void Send(const QString& PNumberPhone, const QString& PMessage,
              const QString& PEtapa) override {
        record(PNumberPhone, QStringLiteral("send %1|%2|%3").arg(PNumberPhone, PMessage, PEtapa),
               PMessage);
    }
    void SendFile(const QString& PNumberPhone, const QString& PFileName,
                  const QString& PMessage) override {
        record(PNumberPhone,
               QStringLiteral("sendfile %1|%2|%3").arg(PNumberPhone, PFileName, PMessage));
    }
    EngineErrorTally errorEvents() const override { return m_tally; }
    void setCallerReportsRefusals(bool on) override { m_callerReports = on; }
    // Runs the commands at once, unless `holdCommands`: then they wait for
    // releaseCommands(), as the real engine's wait out their pause.
    void whenCommandsRun(std::function<void()> done) override {
        if (!holdCommands) {
            done();
            return;
        }
        m_held.push_back(std::move(done));
        if (onHold)
            onHold();
    }
    bool holding() const { return !m_held.empty(); }
    void releaseCommands() {
        for (const std::function<void()>& done : std::exchange(m_held, {}))
            done();
    }

    QSet<QString> refuse;
    QSet<QString> refuseContent;
    QSet<QString> fail;
    bool holdCommands = false;
    // Called once a row's commands are held, on the window's thread.
    std::function<void()> onHold;
    // Error events of others (the chatbot) that arrive between calls.
    void raiseUnrelatedError(const QString& text) {
        ++m_tally.count;
        m_tally.last = text;
    }

private:
    std::vector<std::function<void()>> m_held;

    void record(const QString& to, const QString& line, const QString& content = {}) {
        if (fail.contains(to))
            throw std::runtime_error("falha do motor");
        m_log.add(line);
        if (refuse.contains(to))
            raise(QStringLiteral("Número inválido"));
        else if (refuseContent.contains(content))
            raise(QStringLiteral("Conteúdo recusado"));
    }
    void raise(const QString& text) {
        ++m_tally.count;
        m_tally.last = text;
        if (!m_callerReports)
            m_log.add(QStringLiteral("error box ") + text);
    }

    EventLog& m_log;
    EngineErrorTally m_tally;
    bool m_callerReports = false;
};

class RecordingNotice final : public CampaignNotice {
public:
    explicit RecordingNotice(EventLog& log)
        : m_log{log} {}
    void showNotice(const QString& text) override {
        m_log.add(QStringLiteral("notice ") + text);
        shown << text;
    }
    void closeNotice() override { m_log.add(QStringLiteral("notice closed")); }

    QStringList shown;

private:
    EventLog& m_log;
};

// A composer tab as the worker sees it, on the test's (window) thread.
class FakeTab final : public CampaignTab {
public:
    explicit FakeTab(EventLog& log, QString name = QStringLiteral("tab"))
        : m_log{log}
        , m_name{std::move(name)} {}

    CampaignInput campaignInput() const override { return input; }
    void campaignStarted(int statusColumn) override {
        started = statusColumn;
        m_log.add(m_name + QStringLiteral(" started %1").arg(statusColumn));
    }
    void writeWorkingColumns(int row, const QString& merged,
                             const QStringList& tagValues) override {
        workingColumns[row] = {merged, tagValues};
        m_log.add(m_name + QStringLiteral(" merged %1").arg(row));
    }
    void showProgress(int row, int total) override {
        m_log.add(m_name + QStringLiteral(" progress %1 de %2").arg(row).arg(total));
    }
    void setStatus(int row, int statusColumn, const QString& status) override {
        statuses[row] = status;
        m_log.add(m_name +
                  QStringLiteral(" status %1 %2 %3").arg(row).arg(statusColumn).arg(status));
    }
    void campaignEnded(CampaignEnd end) override { ended = end; }
    void showRecipients(const QList<QStringList>& grid) override { shownRecipients = grid; }
    CampaignNotice& notice() override { return m_notice; }
    QStringList noticesShown() const { return m_notice.shown; }

    CampaignInput input;
    QList<QStringList> shownRecipients;
    std::optional<int> started;
    QMap<int, std::pair<QString, QStringList>> workingColumns;
    QMap<int, QString> statuses;
    std::optional<CampaignEnd> ended;

private:
    EventLog& m_log;
    QString m_name;
    RecordingNotice m_notice{m_log};
};

inline QList<QStringList> gridOf(const QStringList& numbers, int width = 4) {
    QList<QStringList> grid{QStringList{QStringLiteral("Numero")}};
    for (const QString& number : numbers)
        grid << QStringList{number};
    for (QStringList& row : grid) {
        while (row.size() < width)
            row << QString{};
    }
    return grid;
}

// The backends a campaign runs on in these suites.
inline auto campaignBackends() {
    return bothBackends();
}

// An installed database (the local file or the tests' server), the exit list off, the opt-out text
// "Responda SAIR", a launcher over a recording engine, and virtual time.
class CampaignFixture : public InstalledOnEitherBackend {
protected:
    void SetUp() override {
        InstalledOnEitherBackend::SetUp();
        if (!ready())
            return;
        db->execute(
            QStringLiteral("delete from tab_chatbot where Identificacao = 'IDENTIFICAMSG'"));
        db->execute(QStringLiteral("insert into tab_chatbot (Identificacao, Mensagem) values "
                                   "('IDENTIFICAMSG', 'Responda SAIR')"));
        setExitList(false, false);
        clock.window = &window;
        launcher = std::make_unique<CampaignLauncher>(*db, engine, clock, platform.random,
                                                      platform.dialogs, window);
    }
    void TearDown() override { launcher.reset(); }

    void setExitList(bool lista, bool botao) {
        db->execute(QStringLiteral("delete from tab_habilitasaida"));
        for (const auto& [codigo, on] : {std::pair{1, lista}, std::pair{2, botao}})
            db->execute(QStringLiteral("insert into tab_habilitasaida (Codigo, Ligado) values "
                                       "(:ICodigo, :BLigado)"),
                        {{QStringLiteral("ICodigo"), codigo}, {QStringLiteral("BLigado"), on}});
    }
    void doNotSend(const QString& numero) {
        db->execute(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (:SNum)"),
                    {{QStringLiteral("SNum"), numero}});
    }

    // Serves the workers' calls until every tab given has ended.
    void runUntilEnded(std::initializer_list<const FakeTab*> tabs) {
        QElapsedTimer guard;
        guard.start();
        const auto allEnded = [&] {
            return std::all_of(tabs.begin(), tabs.end(),
                               [](const FakeTab* t) { return t->ended.has_value(); });
        };
        while (!(allEnded() && !launcher->running())) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            ASSERT_LT(guard.elapsed(), 30000) << "a campaign did not end";
        }
        QCoreApplication::processEvents();
    }
    void runContacts(FakeTab& tab) {
        launcher->startContactCampaign(tab);
        runUntilEnded({&tab});
    }
    void runGroups(FakeTab& tab) {
        launcher->startGroupCampaign(tab);
        runUntilEnded({&tab});
    }

    TestPlatform platform;
    EventLog log;
    LoggingClock clock{platform.clock, log};
    RecordingCampaignEngine engine{log};
    QObject window;
    std::unique_ptr<CampaignLauncher> launcher;
};

} // namespace tulipax::testing
