#pragma once

#include <QString>

class QLocalSocket;

// Whether the program on the other end of a local connection runs as
// allowedUid, read from the socket itself (SO_PEERCRED). A connection of
// another user, or one whose user cannot be told, is closed unread and
// logged with the socket's description; the caller must not use it further
// (it deletes itself later).
bool AdmitLocalPeer(QLocalSocket& socket, uint allowedUid, const QString& description);
