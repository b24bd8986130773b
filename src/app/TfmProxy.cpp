#include "app/TfmProxy.h"

#include "widgets/FormStorage.h"
#include "widgets/MessageDisplay.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QToolBar>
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
    auto* toolbar = new QToolBar(this);
    ToolButton1 = new QToolButton(toolbar);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setText(QStringLiteral("Save"));
    ToolButton2 = new QToolButton(toolbar);
    ToolButton2->setObjectName(QStringLiteral("ToolButton2"));
    ToolButton2->setText(QStringLiteral("Cancel"));
    toolbar->addWidget(ToolButton1);
    toolbar->addWidget(ToolButton2);
    layout->addWidget(toolbar);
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
