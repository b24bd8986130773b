#pragma once

#include "widgets/OperatorDialogs.h"

#include <QMessageBox>

class QWidget;

// OperatorDialogs as message boxes over a parent window. A "\r" in a text is
// shown as a line break. The splash window is hidden first, so it never covers
// a question.
class MessageBoxDialogs : public OperatorDialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    bool Confirm(const QString& text) override;
    bool WarnYesNo(const QString& text) override;
    void ShowMessage(const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowError(const QString& text) override;
    int ExecModal(QDialog& dialog) override;

    // The text as a message box shows it: "\r\n" and "\r" become line breaks.
    static QString DisplayText(const QString& text);

private:
    void HideSplash() const;
    // A long text (a program's output, a list of contacts) scrolls in the details.
    void ShowLong(QMessageBox::Icon icon, const QString& text) const;

    QWidget* parent_;
};
