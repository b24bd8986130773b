#pragma once

#include <QString>

// Shows a message to the operator; the program binds a message box, tests a
// recorder, so no test waits on a modal window.
class MessageDisplay {
public:
    virtual ~MessageDisplay() = default;
    virtual void ShowMessage(const QString& message) = 0;
};
