// Process entry: browser runtime, single instance, database, windows, message loop.
#include "app/BrowserRuntime.h"
#include "app/FormAtivaSMS.h"
#include "app/FrmListaAtendimentoChatBot.h"
#include "app/MainWindowEngine.h"
#include "app/StartupDatabase.h"
#include "app/TForm1.h"
#include "data/Database.h"
#include "data/SelfRepair.h"
#include "platform/AppEndpoints.h"
#include "platform/Dialogs.h"
#include "platform/RandomSource.h"
#include "platform/RealClock.h"
#include "platform/SingleInstance.h"
#include "platform/SystemDesktop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Tulipax"));
    // The runtime decides before the application object exists, as its helper processes
    // start from this same executable.
    if (!tulipax::startBrowserRuntime())
        return 0;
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

    tulipax::RealClock clock;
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
    // The WhatsApp Web engine connects here once it exists; the window runs without it.
    tulipax::MainWindowEngine* engine = nullptr;
    const auto window = std::make_unique<tulipax::TForm1>(
        platform, *db, endpoints, engine, tulipax::SideWindows{modem.get(), attendance.get()});
    dialogs.setParentWidget(window.get());
    QObject::connect(&instance, &tulipax::SingleInstance::raiseRequested, window.get(),
                     [&window] { bringToFront(window.get()); });

    tulipax::SelfRepair{*db, dialogs, endpoints.defaultNoticeNumber}.configsGeral();
    window->show();
    return QApplication::exec();
}
