#include "station/lines/PpdevPort.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QString OpenFailure(const QString& device, int error) {
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        return QStringLiteral("There is no printer port %1").arg(device);
    if (error == EACCES || error == EPERM)
        return QStringLiteral("No permission to use %1: add the user to group lp").arg(device);
    return QStringLiteral("%1: %2").arg(device, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

PpdevPort::~PpdevPort() {
    ioctl(fd_, PPRELEASE);
    close(fd_);
}

std::unique_ptr<PpdevPort> PpdevPort::Open(const QString& device, QString* error) {
    const int fd = open(device.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = OpenFailure(device, errno);
        return nullptr;
    }
    if (ioctl(fd, PPCLAIM) != 0) {
        if (error)
            *error = QStringLiteral("%1 cannot be claimed: %2")
                         .arg(device, QString::fromLocal8Bit(std::strerror(errno)));
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<PpdevPort>(new PpdevPort(fd));
}

bool PpdevPort::ReadRegister(int reg, quint8& value) {
    unsigned char byte = 0;
    const unsigned long request = reg == Data ? PPRDATA : reg == Status ? PPRSTATUS : PPRCONTROL;
    if (ioctl(fd_, request, &byte) != 0)
        return false;
    value = byte;
    return true;
}

bool PpdevPort::WriteRegister(int reg, quint8 value) {
    unsigned char byte = value;
    if (reg == Data)
        return ioctl(fd_, PPWDATA, &byte) == 0;
    if (reg == Control)
        return ioctl(fd_, PPWCONTROL, &byte) == 0;
    return false; // the status register is read-only
}
