// A fake GSM modem on a pseudo-terminal, for demos of the SMS page:
//   tulipax-fake-modem [--fail NUMBER:CODE]... [--refuse COMMAND]... [--silent]
// prints the device to choose as the modem's port, then one line per message "sent".
#include "sim/modem/FakeModem.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app{argc, argv};
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption fail{QStringLiteral("fail"),
                                  QStringLiteral("Sends to NUMBER end in +CMS ERROR: CODE."),
                                  QStringLiteral("NUMBER:CODE")};
    const QCommandLineOption refuse{QStringLiteral("refuse"),
                                    QStringLiteral("Answer ERROR to this command."),
                                    QStringLiteral("COMMAND")};
    const QCommandLineOption silent{QStringLiteral("silent"),
                                    QStringLiteral("Read everything, answer nothing.")};
    parser.addOptions({fail, refuse, silent});
    parser.process(app);

    tulipax::sim::FakeModem modem;
    // An empty path means the pseudo-terminal could not be made; errorString names the failing
    // step.
    if (modem.slavePath().isEmpty()) {
        std::fprintf(stderr, "tulipax-fake-modem: %s\n", qUtf8Printable(modem.errorString()));
        return 1;
    }
    for (const QString& rule : parser.values(fail))
        modem.failSendsTo(rule.section(u':', 0, 0), rule.section(u':', 1).toInt());
    for (const QString& command : parser.values(refuse))
        modem.refuseCommand(command);
    modem.setSilent(parser.isSet(silent));
    // One line per accepted message; the flush makes it appear at once when stdout is a pipe.
    QObject::connect(&modem, &tulipax::sim::FakeModem::messageSent, &app,
                     [](const tulipax::sim::SentSms& sms) {
                         std::printf("enviada para %s: %s\n", qUtf8Printable(sms.numero),
                                     qUtf8Printable(sms.texto));
                         std::fflush(stdout);
                     });
    // Printed and flushed before the event loop starts, so a caller reading stdout can open the
    // device right away.
    std::printf("tulipax-fake-modem: %s\n", qUtf8Printable(modem.slavePath()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
