// tulipax-sim: serves the web-client simulator until interrupted.
#include "sim/SimServer.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    // Profile pictures are painted with QPainter, which needs a GUI application object;
    // the offscreen platform keeps the simulator usable on machines without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app{argc, argv};
    QCommandLineParser parser;
    parser.setApplicationDescription("Web-client simulator for Tulipax tests and demos.");
    parser.addHelpOption();
    parser.addOption({{"p", "port"}, "Port on 127.0.0.1 (0 = any free port).", "port", "0"});
    parser.addOption(
        {"script", "Serve this file as /js.abr instead of the built-in copy.", "file"});
    parser.process(app);

    tulipax::sim::SimServer server;
    if (parser.isSet("script"))
        server.setScriptFile(parser.value("script"));
    QTextStream out{stdout};
    if (!server.listen(static_cast<quint16>(parser.value("port").toUInt()))) {
        QTextStream{stderr} << "tulipax-sim: cannot listen on port " << parser.value("port")
                            << "\n";
        return 1;
    }
    out << "tulipax-sim listening on " << server.url().toString() << Qt::endl;
    return app.exec();
}
