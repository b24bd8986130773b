#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The computer's clock from an SNTP server (RFC 4330 over UDP).

inline constexpr int SntpTimeoutMs = 1000;

// The server's time, corrected by half the round trip; nothing when the host
// cannot be resolved or no valid answer arrives in time.
std::optional<QDateTime> QuerySntpTime(const QString& host, quint16 port = 123,
                                       int timeoutMs = SntpTimeoutMs);

// Sets the system clock from host. False when off-line, on no answer, or when
// the program may not set the clock (that needs the CAP_SYS_TIME privilege).
bool SynchronizeClock(const QString& host);
