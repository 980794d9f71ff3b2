// brivel-standin [--port N]: serves the demo venue on loopback until killed.
// A GUI application without a window (the offscreen platform unless one is
// chosen), so that the demo's receipts and documents are drawn with text.
#include "standin/DemoAccounts.h"
#include "standin/Platform.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// Reads the port, starts the platform on it, prints the address and the demo accounts, and then
// hands control to the event loop. The exit code tells the failures apart: 2 for a bad port, 1
// when listening fails. Otherwise it is the event loop's own result.
int main(int argc, char **argv)
{
    // This has to come before the application object, which picks its platform plugin while it is
    // constructed. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brivel-standin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in Velmora platform serving a demo venue on loopback."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8787)."),
                                        QStringLiteral("N"), QStringLiteral("8787"));
    parser.addOption(portOption);
    parser.process(app);

    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    QTextStream err(stderr);
    // The range is checked before the cast to quint16, which would otherwise turn 65536 into 0.
    // Text and negative numbers already leave ok false.
    if (!ok || port > 65535) {
        err << "standin: --port needs a number from 0 to 65535\n";
        return 2;
    }

    brivel::standin::Platform platform;
    if (!platform.listen(quint16(port))) {
        err << "standin: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }

    QTextStream out(stdout);
    out << "standin: listening on " << platform.baseUrl() << "\n";
    namespace demo = brivel::standin::demo;
    out << "demo accounts (password " << demo::kPassword << "):\n"
        << "  " << demo::kOwnerEmail << "  owner (tenant_admin)\n"
        << "  " << demo::kStaffEmail << "  staff\n"
        << "  " << demo::kNewStaffEmail << "  staff, must change the password\n"
        << "  " << demo::kSuspendedEmail << "  staff, suspended\n"
        << "  " << demo::kUnassignedEmail << "  staff, attached to no venue\n"
        << "  " << demo::kAdminEmail << "  super_admin (refused by the console)\n"
        << "  " << demo::kCustomerEmail << "  customer (refused by the console)\n";
    // Output to a pipe is buffered and exec() does not return while the server runs, so a process
    // waiting for the address would see nothing without this flush.
    out.flush();
    std::fflush(stdout);

    return app.exec();
}
