#pragma once

#include "widgets/MessageDisplay.h"

#include <QString>

class QDialog;

// The questions and messages the main window puts to the operator, and the
// modal windows it runs. The program shows message boxes; tests answer from
// a script, so no test waits on a modal window.
class OperatorDialogs : public MessageDisplay {
public:
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const QString& text) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool WarnYesNo(const QString& text) = 0;
    // A warning with an OK button.
    virtual void ShowWarning(const QString& text) = 0;
    // The program's standard report of an error that ended an action.
    virtual void ShowError(const QString& text) = 0;
    // Shows the dialog modally; returns its result.
    virtual int ExecModal(QDialog& dialog) = 0;
};
