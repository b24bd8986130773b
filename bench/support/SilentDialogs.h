#pragma once

#include "widgets/OperatorDialogs.h"

#include <QDialog>
#include <cstdio>

// The main window's dialogs for a benchmark: every question answered with
// Yes, messages printed, no modal window run.
class SilentDialogs : public OperatorDialogs {
public:
    bool Confirm(const QString&) override { return true; }
    bool WarnYesNo(const QString&) override { return true; }
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void ShowWarning(const QString& text) override { ShowMessage(text); }
    void ShowError(const QString& text) override { ShowMessage(text); }
    int ExecModal(QDialog&) override { return QDialog::Rejected; }
};
