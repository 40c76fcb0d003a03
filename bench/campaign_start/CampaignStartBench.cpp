// How long "Enviar" takes to get a large campaign going, and whether the window keeps
// painting meanwhile.
//
// The contacts tab of the composer, as the program builds it, holds an imported list of
// 100,000 rows with three merge tags, the exit list on, over the real database file and
// the real campaign launcher (virtual time, an engine double). The bench clicks "Enviar" and
// measures, on the wall clock, the time to the engine's first call: reading the list off the
// tab, the merge, the journal's begin (every recipient recorded as pending) and the start
// checks all lie on that path. A small widget asks for a repaint every 16 ms, as an animation
// would; the longest gap between two of its paints from the click to the first call shows
// whether the start holds up the window. "Parar" is then pressed from the first call.
//
// Usage: campaign_start_bench <empty folder>.
// Last lines: the longest paint gap, then "campaign_start: <ms> ms (target 1000)".
#include "campaign/CampaignBenchDoubles.h"
#include "campaigns/CampaignJournal.h"
#include "campaigns/CampaignLauncher.h"
#include "campaigns/TemplateStore.h"
#include "campaigns/widgets/ContactsCampaignTab.h"
#include "campaigns/widgets/MessageMemo.h"
#include "campaigns/widgets/RecipientGrid.h"
#include "campaigns/widgets/TagListPanel.h"
#include "data/Database.h"
#include "data/DatabaseInstaller.h"
#include "platform/testing/TestPlatform.h"
#include "spreadsheet/GridBuilder.h"
#include "spreadsheet/SpreadsheetGrid.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace tulipax;

constexpr int kRecipients = 100000;
constexpr double kTargetMs = 1000.0;

QString number(int i) {
    return QStringLiteral("55119%1").arg(i, 8, 10, QLatin1Char('0'));
}

// The imported sheet: number, name, city and coupon, followed by the empty columns the import
// adds for the campaign's working columns.
SpreadsheetGrid importedList() {
    SpreadsheetGrid sheet{kRecipients + 1, 4 + GridBuilder::kExtraColumns};
    const QStringList titles{QStringLiteral("Numero"), QStringLiteral("Nome"),
                             QStringLiteral("Cidade"), QStringLiteral("Cupom")};
    for (int c = 0; c < titles.size(); ++c)
        sheet.setCell(0, c, titles[c]);
    static const QString cities[] = {QStringLiteral("Recife"), QStringLiteral("Curitiba"),
                                     QStringLiteral("Belém"), QStringLiteral("Natal")};
    for (int i = 1; i <= kRecipients; ++i) {
        sheet.setCell(i, 0, number(i));
        sheet.setCell(i, 1, QStringLiteral("Cliente %1").arg(i));
        sheet.setCell(i, 2, cities[i % 4]);
        sheet.setCell(i, 3, QStringLiteral("C%1").arg(i * 7, 6, 10, QLatin1Char('0')));
    }
    return sheet;
}

void addTag(ContactsCampaignTab& tab, const QString& name) {
    tab.tagList()->nameField()->setText(name);
    tab.tagList()->tagArquivo()->setChecked(false);
    tab.tagList()->criarTag()->click();
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int run(const QString& folder) {
    auto db = bench::installCampaignDatabase(folder);
    if (!db) {
        std::fprintf(stderr, "campaign_start: could not install the database in %s\n",
                     qPrintable(folder));
        return 1;
    }
    TestPlatform platform;
    bench::CountingEngine engine;
    QObject window;
    CampaignLauncher launcher{*db,   engine, platform.clock, platform.random, platform.dialogs,
                              window};
    QStringList failures;
    const ActionRunner runAction = [&failures](const QString& what,
                                               const std::function<void()>& action) {
        try {
            action();
            return true;
        } catch (const std::exception& e) {
            failures << what + QStringLiteral(": ") + QString::fromUtf8(e.what());
            return false;
        }
    };
    TemplateStore store{*db};
    CampaignJournal journal{*db, platform.clock};
    const ComposerServices services{platform.dialogs, runAction, launcher,
                                    [] { return SessionState{}; }, &journal};
    ContactsCampaignTab tab{
        services, TemplateDialogServices{store, platform.dialogs, platform.clock, runAction}};
    tab.resize(900, 600);
    tab.show();
    tab.grid()->load(importedList());
    tab.memo()->setPlainText(QStringLiteral("Olá #nome#!\nTemos novidades em #cidade# para "
                                            "você.\nSeu cupom: #cupom#\nAté logo!"));
    for (const char* tag : {"#nome#", "#cidade#", "#cupom#"})
        addTag(tab, QString::fromLatin1(tag));

    bench::PaintProbe probe;
    probe.show();
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, &probe, [&probe] { probe.update(); });
    repaint.start(16);
    settle(300);

    QElapsedTimer wall;
    qint64 firstCallMs = -1;
    engine.onFirstCall = [&] {
        firstCallMs = wall.elapsed();
        probe.freeze();
        launcher.stopCampaigns();
    };
    probe.reset();
    wall.start();
    tab.enviar()->click();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (firstCallMs >= 0 && !launcher.running())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    repaint.stop();

    for (const QString& failure : std::as_const(failures))
        std::fprintf(stderr, "%s\n", qUtf8Printable(failure));
    std::printf("recipients: %d, engine calls before the stop took hold: %ld\n", kRecipients,
                engine.calls);
    std::printf("longest paint gap from \"Enviar\" to the first send: %lld ms (target 50)\n",
                static_cast<long long>(probe.longestGapMs()));
    std::printf("campaign_start: %lld ms (target %.0f)\n", static_cast<long long>(firstCallMs),
                kTargetMs);
    return firstCallMs >= 0 && failures.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::folderBenchMain<QApplication>(argc, argv, "campaign_start_bench", run);
}
