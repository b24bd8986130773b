#pragma once

#include <QDialog>

class FormStorage;
class MessageDisplay;
class QLineEdit;
class QToolButton;

// "Proxy": the proxy server, port, user name and password the program's own
// connections use, kept in the main window's settings (the password in the
// secret store). Save stores and closes; Cancel shows the stored values again.
class TfmProxy : public QDialog {
    Q_OBJECT
public:
    TfmProxy(FormStorage& settings, MessageDisplay& messages, QWidget* parent = nullptr);

    QLineEdit* ProxyServerEd = nullptr;
    QLineEdit* ProxyPortEd = nullptr;
    QLineEdit* ProxyServerLogin = nullptr;
    QLineEdit* ProxyServerPassword = nullptr;
    QToolButton* ToolButton1 = nullptr; // Save
    QToolButton* ToolButton2 = nullptr; // Cancel

    void ToolButton1Click();
    void ToolButton2Click();

private:
    FormStorage& settings_;
    MessageDisplay& messages_;
};
