// Process entry: browser runtime, single instance, database, windows, message loop.
#include "app/MainWindow.h"
#include "app/StartPage.h"
#include "app/StartupDatabase.h"
#include "app/VodezirMainWindowEngine.h"
#include "app/browser/TimingMarks.h"
#include "app/browser/WebStartPageBrowser.h"
#include "app/settings/DatabaseSettingsDialog.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "engine/Vodezir.h"
#include "engine/runtime/TCEFConfig.h"
#include "platform/AppEndpoints.h"
#include "platform/BeforeExit.h"
#include "platform/DataRoot.h"
#include "platform/ProcessSafety.h"
#include "platform/RandomSource.h"
#include "platform/RealClock.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/SystemDesktop.h"
#include "platform/widgets/WidgetDialogs.h"
#include "sms/widgets/ModemDialog.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

#ifdef TULIPAX_TEST_AUTOMATION
#include "app/ShortPausesClock.h"
#include "app/TestAutomation.h"
#endif

namespace {

// A second start hands over to the running instance, which comes to the front.
int refuseSecondInstance(const tulipax::SingleInstance& instance) {
    tulipax::WidgetDialogs dialogs;
    dialogs.message(QStringLiteral("Este programa já está aberto!"), QStringLiteral("Atenção"));
    instance.signalRunningInstance();
    return 0;
}

// Standard dialog buttons ("Sim", "Não", "Cancelar") in the language of the program.
void installStandardButtonTexts(QTranslator& qtTexts) {
    if (qtTexts.load(QStringLiteral("qtbase_pt_BR"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
}

void bringToFront(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

// The script library: the configured address, or the copy installed with the program.
QString scriptUrl(const tulipax::AppEndpoints& endpoints) {
    return endpoints.scriptLibraryUrl.isEmpty() ? tulipax::AppEndpoints::installedScriptPath()
                                                : endpoints.scriptLibraryUrl;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything is written: what the program makes is its user's alone, and a write
    // that meets a file-size limit fails like any other instead of killing the process.
    tulipax::ProcessSafety::ownerOnlyNewFiles();
    tulipax::ProcessSafety::ignoreFileSizeSignal();
    QCoreApplication::setApplicationName(QStringLiteral("Tulipax"));
    // Where the data lives and which addresses to use are decided here once and handed down.
    const QString dataRoot = tulipax::DataRoot::path();
    const tulipax::AppEndpoints endpoints = tulipax::AppEndpoints::fromEnvironment();
    // A second start finds out that it is one before the runtime rewrites the settings file
    // of the program already running.
    tulipax::SingleInstance instance{QStringLiteral("Tulipax"), dataRoot};
    if (!instance.lock()) {
        QApplication app{argc, argv};
        QTranslator qtTexts;
        installStandardButtonTexts(qtTexts);
        return refuseSecondInstance(instance);
    }
    // The browser runtime reads its settings and sets the browser's switches before the
    // application object exists; the switches are read when the application starts.
    tulipax::RealClock clock;
    tulipax::TCEFConfig runtime{clock, dataRoot, scriptUrl(endpoints)};
    if (!runtime.StartMainProcess()) {
        std::fputs("Tulipax: o navegador embutido não pôde ser iniciado.\n", stderr);
        return 1;
    }
    QApplication app{argc, argv};
    // Only the start-up benchmark sets this. Made first, so it sees the first paint, and
    // kept to the end of the process, after every browser view has gone.
    const auto timingMarks = tulipax::TimingMarks::fromEnvironment(QUrl{endpoints.whatsAppWebUrl});
    QTranslator qtTexts;
    installStandardButtonTexts(qtTexts);
    instance.listen();

    tulipax::SystemRandom random;
    tulipax::WidgetDialogs dialogs;
    tulipax::SystemDesktop desktop;
    tulipax::Clock* platformClock = &clock;
#ifdef TULIPAX_TEST_AUTOMATION
    // End-to-end runs of several desks take hundreds of attendances through the attendance
    // and engine pauses in minutes; never set in normal use. Timers keep their real pace.
    const double pauseSpeed = qEnvironmentVariable("TULIPAX_TEST_PAUSE_SPEED").toDouble();
    tulipax::ShortPausesClock shortPauses{clock, pauseSpeed};
    if (pauseSpeed > 1.0) {
        std::fprintf(stderr, "Tulipax: pausas %.0f vezes mais curtas (ajuste de teste).\n",
                     pauseSpeed);
        platformClock = &shortPauses;
    }
#endif
    const tulipax::PlatformServices platform{platformClock, &random, &dialogs, &desktop};

    // A desk whose database server cannot be reached mends its setting here, or goes back to
    // the local file, instead of being unable to start.
    const auto editDatabaseSetting = [&dialogs, &dataRoot] {
        tulipax::DatabaseSettingsDialog dialog{tulipax::DatabaseSetting::fileIn(dataRoot),
                                               tulipax::DataRoot::databaseFile(), dialogs};
        dialog.setAppliesNow();
        return dialog.exec() == QDialog::Accepted;
    };
    const std::unique_ptr<tulipax::Database> db =
        tulipax::openStartupDatabase(dialogs, editDatabaseSetting);
    if (!db)
        return 1;
    // Every way out checkpoints the database into BD.mdb before the process ends, so the
    // file alone holds the data when it is copied or backed up.
    const tulipax::BeforeExit closeDatabase{[&db] { db->close(); }};

    // Created once at start and shown on demand, before the main window as they always were.
    // The attendance queue is the window's own: it acts through the window's engine boundary
    // and its user-action guard.
    const auto modem = std::make_unique<tulipax::ModemDialog>(clock, dialogs);
#ifdef TULIPAX_TEST_AUTOMATION
    // End-to-end runs send hours-long campaigns in minutes; never set in normal use. Made
    // before the window, whose campaigns may still be pacing themselves when it goes.
    const double campaignSpeed = qEnvironmentVariable("TULIPAX_TEST_CAMPAIGN_SPEED").toDouble();
    tulipax::RealClock campaignClock{campaignSpeed};
#endif
    // The window is destroyed before the engine, and the engine before the application.
    tulipax::Vodezir engine{platform};
    engine.setStartAddress(endpoints.whatsAppWebUrl);
    engine.setDataRoot(dataRoot);
    tulipax::VodezirMainWindowEngine engineForWindow{engine};
    const auto window = std::make_unique<tulipax::MainWindow>(
        platform, *db, endpoints, dataRoot, &engineForWindow, tulipax::SideWindows{modem.get()});
    // After the window, which then hears of a failed automatic start.
    tulipax::VodezirMainWindowEngine::loadDesignSettings(engine, scriptUrl(endpoints), dataRoot);
    dialogs.setParentWidget(window.get());
    window->startPage()->setBrowserFactory(&tulipax::WebStartPageBrowser::create);
#ifdef TULIPAX_TEST_AUTOMATION
    if (campaignSpeed > 1.0) {
        std::fprintf(stderr, "Tulipax: campanhas %.0f vezes mais rápidas (ajuste de teste).\n",
                     campaignSpeed);
        window->setCampaignClock(campaignClock);
    }
    // Only end-to-end runs set this: their driver reaches the real widgets through it, from
    // the first repair box on. Made after the window, so it goes before the window does.
    std::unique_ptr<tulipax::TestAutomation> automation;
    if (qEnvironmentVariableIsSet("TULIPAX_TEST_AUTOMATION"))
        automation = std::make_unique<tulipax::TestAutomation>(
            window.get(), qEnvironmentVariable("TULIPAX_TEST_AUTOMATION"),
            qEnvironmentVariable("TULIPAX_TEST_SHOTS"));
#endif
    QObject::connect(&instance, &tulipax::SingleInstance::raiseRequested, window.get(),
                     [&window] { bringToFront(window.get()); });

    tulipax::SelfRepair{*db, dialogs, endpoints.defaultNoticeNumber}.configsGeral();
    window->show();
    return QApplication::exec();
}
