// Shows the engine's login window with a code from the simulator, for a screenshot under a
// virtual display:  xvfb-run -a sh -c 'engine_session_qr_demo & sleep 20; import -window root
// qr.png' The program ends by itself after TULIPAX_DEMO_SECONDS (default 40).
#include "engine/Vodezir.h"
#include "engine/runtime/TCEFConfig.h"
#include "platform/RealClock.h"
#include "platform/testing/TestPlatform.h"
#include "sim/SimServer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char** argv) {
    using namespace tulipax;
    QTemporaryDir home;
    qputenv("TULIPAX_HOME", home.path().toUtf8());
    RealClock clock;
    TCEFConfig runtime{clock, home.path()};
    if (!runtime.StartMainProcess())
        return 1;
    QApplication app{argc, argv};
    sim::SimServer server;
    if (!server.listen(0))
        return 2;
    TestPlatform test;
    PlatformServices platform{&clock, &test.random, &test.dialogs, &test.desktop};
    int result = 0;
    {
        Vodezir engine{platform};
        engine.setStartAddress(server.url().toString());
        engine.setFormQrCodeType(TFormQrCodeType::Ft_Desktop);
        engine.FormQrCodeStart(true);
        const int seconds = qEnvironmentVariableIntValue("TULIPAX_DEMO_SECONDS");
        QTimer::singleShot((seconds > 0 ? seconds : 40) * 1000, &app, &QApplication::quit);
        result = app.exec();
    }
    return result;
}
