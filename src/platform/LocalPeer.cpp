/*
 * Asks the kernel which user holds the other end of a local socket and, on a mismatch or a failed
 * query, logs the refusal, aborts the socket and schedules its deletion.
 */
#include "platform/LocalPeer.h"

#include "platform/PlatformLogging.h"

#include <QLocalSocket>

#include <sys/socket.h>

bool AdmitLocalPeer(QLocalSocket& socket, uint allowedUid, const QString& description) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    const bool known =
        ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0;
    if (known && credentials.uid == allowedUid)
        return true;
    if (known)
        qCWarning(lcPlatform, "Refused a connection of user %u to the %s", credentials.uid,
                  qUtf8Printable(description));
    else
        qCWarning(lcPlatform, "Refused a connection of an unknown user to the %s", qUtf8Printable(description));
    socket.abort();
    // The deletion waits for the event loop, so the caller's reference stays valid until control
    // returns there.
    socket.deleteLater();
    return false;
}
