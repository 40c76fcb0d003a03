// The cost of running a large contact campaign, its pauses taken in virtual time.
//
// 100,000 recipients with 3 merge tags, an attachment sent with a URL button (so every row
// carries its merged message as the file's title) and the exit list on, against an engine
// double that only counts its calls, and the real database file with 10,000 numbers on the
// do-not-send list (100 of the recipients among them). Everything the campaign costs is on
// the clock: the merge, the worker's connection and lookups, the marshalling of every step
// to the window's thread and the tab's updates there.
//
// Meanwhile a small visible widget asks for a repaint every 16 ms, as an animation would; the
// longest gap between two of its paints shows whether the campaign holds up the window. The
// CPU time is the whole process's (both threads), the repainting included.
//
// The figure is a ratio to the floor measured in the same run (CampaignFloor.h): what no
// campaign that marks each recipient twice in its journal and calls the engine on the
// window's thread can go below on this machine.
//
// Usage: campaign_bench <empty folder>. Last line: "campaign: <x> x floor (target 1.5)".
#include "campaign/CampaignBenchDoubles.h"
#include "campaign/CampaignFloor.h"
#include "campaigns/CampaignLauncher.h"
#include "campaigns/CampaignTab.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tulipax;

constexpr int kRecipients = 100000;
constexpr int kDoNotSend = 10000;
constexpr int kListedRecipientEvery = 1000;
constexpr double kTargetRatio = 1.5;

QString number(int i) {
    return QStringLiteral("55119%1").arg(i, 8, 10, QLatin1Char('0'));
}

class SilentNotice final : public CampaignNotice {
public:
    void showNotice(const QString&) override { ++shown; }
    void closeNotice() override {}
    int shown = 0;
};

// Keeps what a grid keeps: one status text per row.
class BenchTab final : public CampaignTab {
public:
    CampaignInput campaignInput() const override { return input; }
    void campaignStarted(int) override {}
    void writeWorkingColumns(int row, const QString& merged, const QStringList&) override {
        merged7[static_cast<std::size_t>(row)] = merged;
    }
    void showProgress(int, int) override { ++progress; }
    void setStatus(int row, int, const QString& status) override {
        statuses[static_cast<std::size_t>(row)] = status;
    }
    void campaignEnded(CampaignEnd how) override {
        end = how;
        ended = true;
    }
    CampaignNotice& notice() override { return silentNotice; }

    CampaignInput input;
    std::vector<QString> merged7 = std::vector<QString>(kRecipients + 1);
    std::vector<QString> statuses = std::vector<QString>(kRecipients + 1);
    long progress = 0;
    SilentNotice silentNotice;
    bool ended = false;
    CampaignEnd end = CampaignEnd::Refused;
};

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long peakKb() {
    std::ifstream status{"/proc/self/status"};
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

std::unique_ptr<Database> prepareDatabase(const QString& folder) {
    auto db = bench::installCampaignDatabase(folder);
    if (!db)
        return nullptr;
    db->execute(QStringLiteral("begin"));
    for (int i = 0; i < kDoNotSend; ++i) {
        // Every thousandth recipient, then numbers that are not in the campaign.
        const int n = i < kRecipients / kListedRecipientEvery ? (i + 1) * kListedRecipientEvery
                                                              : kRecipients + i;
        db->execute(QStringLiteral("insert into tab_numeronaoenvio (Numero) values (:SNum)"),
                    {{QStringLiteral("SNum"), QString{number(n) + QStringLiteral("@c.us")}}});
    }
    db->execute(QStringLiteral("commit"));
    return db;
}

CampaignInput campaign(const QString& folder) {
    const QString attachment = folder + QStringLiteral("/folheto.png");
    QFile file{attachment};
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(30000, '\x5a'));
    CampaignInput input;
    input.message = QStringLiteral("Olá #nome#!\nTemos novidades em #cidade# para você.\n"
                                   "Seu cupom: #cupom#\nAté logo!");
    input.tags = {{QStringLiteral("#nome#"), false, 0},
                  {QStringLiteral("#cidade#"), false, 1},
                  {QStringLiteral("#cupom#"), false, 2}};
    input.sendAttachment = true;
    input.attachmentPath = attachment;
    input.buttons = {ButtonType::Url, QStringLiteral("Ver ofertas"),
                     QStringLiteral("https://loja.example/ofertas"), false};
    input.grid.reserve(kRecipients + 1);
    QStringList titles{QStringLiteral("Numero"), QStringLiteral("Nome"), QStringLiteral("Cidade"),
                       QStringLiteral("Cupom")};
    titles.resize(14);
    input.grid.append(titles);
    static const QString cities[] = {QStringLiteral("Recife"), QStringLiteral("Curitiba"),
                                     QStringLiteral("Belém"), QStringLiteral("Natal")};
    for (int i = 1; i <= kRecipients; ++i) {
        QStringList row{number(i), QStringLiteral("Cliente %1").arg(i), cities[i % 4],
                        QStringLiteral("C%1").arg(i * 7, 6, 10, QLatin1Char('0'))};
        row.reserve(14);
        for (int c = 0; c < 10; ++c)
            row.append(QString{});
        input.grid.append(row);
    }
    return input;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    if (argc < 2) {
        std::fprintf(stderr, "usage: campaign_bench <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    auto db = prepareDatabase(folder);
    if (!db) {
        std::fprintf(stderr, "campaign: could not install the database in %s\n", argv[1]);
        return 1;
    }
    TestPlatform platform;
    bench::CountingEngine engine;
    QObject window;
    BenchTab tab;
    tab.input = campaign(folder);
    CampaignLauncher launcher{*db,   engine, platform.clock, platform.random, platform.dialogs,
                              window};

    bench::PaintProbe probe;
    probe.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &probe, [&probe] { probe.update(); });
    repaint.start(16);
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    probe.reset();

    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    launcher.startContactCampaign(tab);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (tab.ended && !launcher.running())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    probe.freeze();
    const double cpu = cpuSeconds() - cpuBefore;
    const double wallSeconds = wall.elapsed() / 1000.0;
    repaint.stop();

    const long sent =
        std::count(tab.statuses.begin(), tab.statuses.end(), QStringLiteral("Enviado"));
    const long banned =
        std::count(tab.statuses.begin(), tab.statuses.end(), QStringLiteral("Erro Lista Banido"));
    const double perRecipientUs = cpu * 1e6 / kRecipients;
    std::printf("recipients: %d (%ld sent, %ld on the do-not-send list), engine calls: %ld, "
                "end: %s\n",
                kRecipients, sent, banned, engine.calls,
                tab.end == CampaignEnd::Completed ? "completed" : "not completed");
    std::printf("cpu: %.2f s total over %.2f s wall (both threads), %.2f us per recipient\n", cpu,
                wallSeconds, perRecipientUs);
    std::printf("virtual time: %.1f h of pauses\n", platform.clock.monotonicMsecs() / 3600000.0);
    std::printf("peak memory (VmHWM): %.1f MB (target 200)\n", peakKb() / 1024.0);
    std::printf("longest paint gap: %lld ms (target 50)\n",
                static_cast<long long>(probe.longestGapMs()));
    const bench::Floor floor = bench::measureFloor(folder, window, kRecipients);
    std::printf("floor: %.2f us per recipient (two bare committed updates %.2f, one queued call "
                "to the window's thread and back %.2f)\n",
                floor.total(), floor.marksUs, floor.callUs);
    std::printf("campaign: %.2f x floor (target %.1f)\n", perRecipientUs / floor.total(),
                kTargetRatio);
    return tab.end == CampaignEnd::Completed ? 0 : 1;
}
