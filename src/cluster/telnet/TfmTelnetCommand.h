#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// "Telnet Command": a command from the list and its parameter. The list can be
// edited here; it is written back to its file whenever the window closes,
// whether the command was sent or not.
class TfmTelnetCommand : public QDialog {
    Q_OBJECT
public:
    explicit TfmTelnetCommand(const QString& listPath, QWidget* parent = nullptr);

    // The command line to send: the command, a blank and the parameter.
    QString CommandText() const;
    QStringList Commands() const;

    QComboBox ComboBox1;
    QLineEdit TelnetCommand;
    QPushButton EditButton{QStringLiteral("Edit command")};
    QWidget EditPanel;
    QPlainTextEdit EditMemo;
    QPushButton EditSave{QStringLiteral("Save")};
    QPushButton EditCancel{QStringLiteral("Cancel")};

    void done(int result) override;

private:
    void SetCommands(QStringList commands);

    QString listPath_;
};
