// Process entry: browser runtime, single instance, database, windows, message loop.
#include "app/FormAtivaSMS.h"
#include "app/FrmListaAtendimentoChatBot.h"
#include "app/MainWindowEngine.h"
#include "app/StartupDatabase.h"
#include "app/TForm1.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "engine/Vodezir.h"
#include "engine/VodezirMainWindowEngine.h"
#include "engine/protocol/ResponseModel.h"
#include "engine/runtime/TCEFConfig.h"
#include "platform/AppEndpoints.h"
#include "platform/DataRoot.h"
#include "platform/Dialogs.h"
#include "platform/RandomSource.h"
#include "platform/RealClock.h"
#include "platform/SingleInstance.h"
#include "platform/SystemDesktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// A second start hands over to the running instance, which comes to the front.
int refuseSecondInstance(const tulipax::SingleInstance& instance) {
    tulipax::WidgetDialogs dialogs;
    dialogs.message(QStringLiteral("Este programa já está aberto!"), QStringLiteral("Atenção"));
    instance.signalRunningInstance();
    return 0;
}

void bringToFront(QWidget* window) {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

// The engine's events that the main window answers itself.
void connectEngineEvents(tulipax::Vodezir& engine, tulipax::TForm1& window) {
    using tulipax::Vodezir;
    QObject::connect(&engine, &Vodezir::OnGetMyNumber, &window, &tulipax::TForm1::OnGetMyNumber);
    QObject::connect(&engine, &Vodezir::OnDisconnectedBrute, &window,
                     &tulipax::TForm1::OnDisconnectedBrute);
    QObject::connect(&engine, &Vodezir::OnWPPMonitorCrash, &window,
                     [&window](QObject*, tulipax::TWppCrash* crash, bool monitorJsCrash) {
                         // The report is only read when the page itself reported.
                         const bool mainLoaded = !monitorJsCrash && crash && crash->MainLoaded;
                         const bool authenticated =
                             !monitorJsCrash && crash && crash->Authenticated;
                         window.OnWPPMonitorCrash(mainLoaded, authenticated, monitorJsCrash);
                     });
    QObject::connect(&engine, &Vodezir::OnGetBatteryLevel, &window,
                     [&window, &engine] { window.OnGetBatteryLevel(engine.BatteryLevel()); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Tulipax"));
    // The browser runtime reads its settings and sets the browser's switches before the
    // application object exists; the switches are read when the application starts.
    tulipax::RealClock clock;
    tulipax::TCEFConfig runtime{clock, tulipax::DataRoot::path()};
    if (!runtime.StartMainProcess()) {
        std::fputs("Tulipax: o navegador embutido não pôde ser iniciado.\n", stderr);
        return 1;
    }
    QApplication app{argc, argv};
    QApplication::setApplicationDisplayName(QStringLiteral("Tulipax"));
    // Standard dialog buttons ("Sim", "Não", "Cancelar") in the language of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_pt_BR"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    tulipax::SingleInstance instance{QStringLiteral("Tulipax")};
    if (!instance.acquire())
        return refuseSecondInstance(instance);

    tulipax::SystemRandom random;
    tulipax::WidgetDialogs dialogs;
    tulipax::SystemDesktop desktop;
    const tulipax::PlatformServices platform{&clock, &random, &dialogs, &desktop};
    const tulipax::AppEndpoints endpoints = tulipax::AppEndpoints::fromEnvironment();

    const std::unique_ptr<tulipax::Database> db = tulipax::openStartupDatabase(dialogs);
    if (!db)
        return 1;

    // Created once at start and shown on demand, before the main window as they always were.
    const auto modem = std::make_unique<tulipax::FormAtivaSMS>();
    const auto attendance = std::make_unique<tulipax::FrmListaAtendimentoChatBot>(*db);
    // The window is destroyed before the engine, and the engine before the application.
    tulipax::Vodezir engine{platform};
    tulipax::VodezirMainWindowEngine::applyDesignSettings(engine,
                                                          tulipax::TCEFConfig::defaultScriptUrl());
    tulipax::VodezirMainWindowEngine engineForWindow{engine};
    const auto window =
        std::make_unique<tulipax::TForm1>(platform, *db, endpoints, &engineForWindow,
                                          tulipax::SideWindows{modem.get(), attendance.get()});
    connectEngineEvents(engine, *window);
    dialogs.setParentWidget(window.get());
    QObject::connect(&instance, &tulipax::SingleInstance::raiseRequested, window.get(),
                     [&window] { bringToFront(window.get()); });

    tulipax::SelfRepair{*db, dialogs, endpoints.defaultNoticeNumber}.configsGeral();
    window->show();
    return QApplication::exec();
}
