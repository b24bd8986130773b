#include "platform/TerminationSignals.h"

#include "platform/PlatformLogging.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end for the handler, which may touch nothing else.
volatile sig_atomic_t writeEnd = -1;

void OnSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to close; this one may go.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipe_) != 0) {
        qCWarning(lcPlatform, "No pipe for the termination signals: %s", strerror(errno));
        return;
    }
    writeEnd = pipe_[0];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals) {
        if (::sigaction(number, &action, nullptr) != 0)
            qCWarning(lcPlatform, "Signal %d keeps its default action: %s", number, strerror(errno));
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[1], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::ReadSignal);
}

TerminationSignals::~TerminationSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int number : kSignals)
        ::sigaction(number, &action, nullptr);
    writeEnd = -1;
    notifier_.reset();
    for (const int fd : pipe_) {
        if (fd >= 0)
            ::close(fd);
    }
}

void TerminationSignals::ReadSignal() {
    unsigned char number = 0;
    while (::read(pipe_[1], &number, 1) == 1) {
        qCInfo(lcPlatform, "Signal %d: the program closes", int(number));
        if (received_ == 0)
            received_ = number;
        emit TerminationRequested(int(number));
    }
}
