// The runtime is configured first thing in the program entry, before the application
// object exists: Chromium reads its switches from the environment only once. This runs
// that order for real, without the shared test main (which creates the application first).
#include "engine/runtime/TCEFConfig.h"
#include "platform/RealClock.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("TULIPAX_HOME", home.path().toUtf8());
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    tulipax::RealClock clock;
    tulipax::TCEFConfig runtime{clock, home.path()};
    if (!runtime.StartMainProcess() || tulipax::GlobalCEFApp() != &runtime) {
        std::fputs("the runtime did not start before the application object\n", stderr);
        return 1;
    }
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--disable-features=NetworkService,OutOfBlinkCors") ||
        !QFileInfo::exists(home.filePath("ConfVOdezir.ini"))) {
        std::fputs("switches or settings file missing\n", stderr);
        return 1;
    }
    QApplication app{argc, argv};
    return runtime.runtimeInitialized() ? 0 : 1;
}
