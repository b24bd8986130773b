#include "app/TfmProxy.h"

#include "widgets/FormStorage.h"
#include "widgets/MessageDisplay.h"
#include "widgets/SaveCancelBar.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWindow = QStringLiteral("TfmEditNewQso");

QLineEdit* AddEdit(QFormLayout* form, QWidget* parent, const char* name, const QString& label) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(label, edit);
    return edit;
}

} // namespace

TfmProxy::TfmProxy(FormStorage& settings, MessageDisplay& messages, QWidget* parent)
    : QDialog(parent), settings_(settings), messages_(messages) {
    setObjectName(QStringLiteral("TfmProxy"));
    setWindowTitle(QStringLiteral("Proxy"));
    auto* layout = new QVBoxLayout(this);
    const SaveCancelBar bar = AddSaveCancelBar(*this, *layout);
    ToolButton1 = bar.Save;
    ToolButton2 = bar.Cancel;
    auto* form = new QFormLayout;
    ProxyServerEd = AddEdit(form, this, "ProxyServerEd", QStringLiteral("ProxyServer"));
    ProxyPortEd = AddEdit(form, this, "ProxyPortEd", QStringLiteral("ProxyPort"));
    ProxyServerLogin = AddEdit(form, this, "ProxyServerLogin", QStringLiteral("User name"));
    ProxyServerPassword = AddEdit(form, this, "ProxyServerPassword", QStringLiteral("Password"));
    ProxyServerPassword->setEchoMode(QLineEdit::Password);
    layout->addLayout(form);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(ToolButton1, &QToolButton::clicked, this, &TfmProxy::ToolButton1Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TfmProxy::ToolButton2Click);
    ToolButton2Click();
}

void TfmProxy::ToolButton1Click() {
    settings_.SaveValue(kWindow, QStringLiteral("ProxyServerEd"), ProxyServerEd->text());
    settings_.SaveValue(kWindow, QStringLiteral("ProxyPortEd"), ProxyPortEd->text());
    settings_.SaveValue(kWindow, QStringLiteral("ProxyServerLoginEd"), ProxyServerLogin->text());
    // The name holds "Password": the settings keep it in the secret store.
    settings_.SaveValue(kWindow, QStringLiteral("ProxyServerPasswordEd"), ProxyServerPassword->text());
    messages_.ShowMessage(
        QStringLiteral("After changing proxy settings it is recommended to restart the programm."));
    accept();
}

void TfmProxy::ToolButton2Click() {
    const auto read = [this](const char* name) {
        return settings_.ReadValue(kWindow, QString::fromLatin1(name), QString()).toString();
    };
    ProxyServerEd->setText(read("ProxyServerEd"));
    ProxyPortEd->setText(read("ProxyPortEd"));
    ProxyServerLogin->setText(read("ProxyServerLoginEd"));
    ProxyServerPassword->setText(read("ProxyServerPasswordEd"));
}
