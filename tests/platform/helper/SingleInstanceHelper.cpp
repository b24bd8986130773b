// A stand-in program for the single-instance tests: prints "first" when it is
// the first instance and "restore" for each hand-over it receives; a later
// start prints "already running" and ends with status 3.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    SingleInstance instance;
    if (instance.CheckSingleInstance()) {
        std::printf("already running\n");
        return 3;
    }
    QObject::connect(&instance, &SingleInstance::RestoreRequested, [] {
        std::printf("restore\n");
        std::fflush(stdout);
    });
    std::printf("first\n");
    std::fflush(stdout);
    // Never outlive a test that forgot us.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
