// A stand-in program for the single-instance tests: prints "first" when it is
// the first instance and "restore" for each hand-over it receives; a later
// start prints "already running" and ends with status 3, or, when the first
// did not answer, "no answer" and ends with status 4.
// Optional arguments: the reply time-out and the start-up wait of the check
// (milliseconds), and how long the first instance stays busy with its
// start-up, serving no event, before its event loop runs.
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto argument = [&arguments](int index, int otherwise) {
        return arguments.size() > index ? arguments.at(index).toInt() : otherwise;
    };
    SingleInstance instance;
    if (instance.CheckSingleInstance(argument(1, SingleInstance::DefaultReplyTimeoutMs),
                                     argument(2, SingleInstance::DefaultStartupWaitMs))) {
        if (!instance.HandOverFailure().isEmpty()) {
            std::printf("no answer\n");
            return 4;
        }
        std::printf("already running\n");
        return 3;
    }
    QObject::connect(&instance, &SingleInstance::RestoreRequested, [] {
        std::printf("restore\n");
        std::fflush(stdout);
    });
    std::printf("first\n");
    std::fflush(stdout);
    QThread::msleep(argument(3, 0));
    // Never outlive a test that forgot us.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
