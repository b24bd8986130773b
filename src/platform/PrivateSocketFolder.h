#pragma once

#include <QString>

// The folder for the program's local sockets: $XDG_RUNTIME_DIR, else
// <temp>/vornik-<uid>, made 0700 and checked to be this user's own and closed
// to others, since anyone may create folders in the temporary folder. Empty
// when no such folder can be had.
QString PrivateSocketFolder();
