#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The items of the digital window's PTT port list: "NONE", "Omni-rig Rig1",
// the serial ports by their device names ("/dev/ttyUSB0", with "*" when no
// lock file claims it), then "LPT1".."LPT3" for the printer ports present.
// No port is opened to build the list: opening a tty raises DTR and RTS,
// which may key a transmitter.
namespace PttPortList {

// devices: the serial devices of the system; lockDir: where programs leave
// their "LCK..<name>" files; lptPresent(n): printer port n (1..3) is present.
QStringList Items(const QStringList& devices, const QString& lockDir, const std::function<bool(int)>& lptPresent);
// The system's lock folder, "/run/lock" (also reached as /var/lock).
QString LockDir();
// The stored port of an item: its first "*" dropped.
QString StoredPort(const QString& item);

} // namespace PttPortList
