#include "station/lines/SerialLineDriver.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

SerialLineDriver::~SerialLineDriver() {
    int both = TIOCM_RTS | TIOCM_DTR;
    ioctl(fd_, TIOCMBIC, &both);
    close(fd_);
}

std::unique_ptr<SerialLineDriver> SerialLineDriver::Open(const QString& device, QString* error) {
    const int fd = open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    int both = TIOCM_RTS | TIOCM_DTR;
    if (ioctl(fd, TIOCMBIC, &both) != 0) {
        if (error)
            *error = QStringLiteral("%1 has no modem lines: %2")
                         .arg(device, QString::fromLocal8Bit(std::strerror(errno)));
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<SerialLineDriver>(new SerialLineDriver(fd, device));
}

bool SerialLineDriver::SetLine(Line line, bool on) {
    int bit = line == Rts ? TIOCM_RTS : TIOCM_DTR;
    const std::lock_guard lock(mutex_);
    return ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}
