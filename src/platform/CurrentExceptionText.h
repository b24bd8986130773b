#pragma once

#include <QString>

// The message of the exception being handled, for a log line or a message box:
// what() of a std::exception (a DatabaseError among them), "unknown error"
// for anything else. Call it only inside a catch block.
QString CurrentExceptionText();
