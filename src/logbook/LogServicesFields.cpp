/*
 * Builds one group box per on-line service and copies the accounts between the widgets and a
 * LogConfig. The constructor makes the groups through AddGroup, stores the returned edits in the
 * public members and connects them to Edited. Fill and WriteTo then mirror each other field by
 * field, so a new account needs a group, its members and a line in both.
 */
#include "logbook/LogServicesFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kUploadEveryTime = QStringLiteral("Upload every time a logbook entry is added.");

// Carries the two edits of a group back to the constructor. It owns neither; their group box does,
// as their Qt parent.
struct Account {
    QLineEdit* user;
    QLineEdit* password;
};

// The check box is made only when upload is given. It is returned through that pointer, because
// not every service has one, and uploadName is then its object name.
Account AddGroup(QVBoxLayout& layout, QWidget* owner, const QString& title, const char* user,
                 const char* password, const QString& passwordLabel, QCheckBox** upload = nullptr,
                 const char* uploadName = nullptr) {
    auto* group = new QGroupBox(title, owner);
    auto* form = new QFormLayout(group);
    Account account{new QLineEdit(group), new QLineEdit(group)};
    account.user->setObjectName(QString::fromLatin1(user));
    account.password->setObjectName(QString::fromLatin1(password));
    // The limit also applies to text set by the program: setText cuts a longer value to 50
    // characters.
    for (QLineEdit* edit : {account.user, account.password})
        edit->setMaxLength(50);
    // Masks the display only; text() still returns the real characters, which WriteTo depends on.
    account.password->setEchoMode(QLineEdit::Password);
    // One "*" for each character, whatever the style's own mark.
    account.password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    form->addRow(QStringLiteral("Login"), account.user);
    form->addRow(passwordLabel, account.password);
    if (upload) {
        *upload = new QCheckBox(kUploadEveryTime, group);
        (*upload)->setObjectName(QString::fromLatin1(uploadName));
        form->addRow(*upload);
    }
    layout.addWidget(group);
    return account;
}

} // namespace

LogServicesFields::LogServicesFields(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    const QString password = QStringLiteral("Password");
    // The address of the member is passed, so AddeQSLlog is set by the time AddGroup returns. The
    // calls run from top to bottom in the order the groups appear.
    Account eqsl = AddGroup(*layout, this, QStringLiteral("eQSLcc user"), "EQSLUserName", "EQSLPassword",
                            password, &AddeQSLlog, "AddeQSLlog");
    Account hrd = AddGroup(*layout, this, QStringLiteral("HRDnetlog user"), "HRDUserName", "HRDPassword",
                           QStringLiteral("Upload code "), &AddHRDlognet, "AddHRDlognet");
    Account lotw =
        AddGroup(*layout, this, QStringLiteral("LotW user"), "ELotWUserName", "ELotWPassword", password);
    Account qrz = AddGroup(*layout, this, QStringLiteral("QRZ.com XML user"), "QRZCOMUserName",
                           "QRZCOMPassword", password);
    Account hamqth =
        AddGroup(*layout, this, QStringLiteral("HamQTH user"), "HamQTHUserName", "HamQTHPassword", password);
    layout->addStretch();
    EQSLUserName = eqsl.user;
    EQSLPassword = eqsl.password;
    HRDUserName = hrd.user;
    HRDPassword = hrd.password;
    ELotWUserName = lotw.user;
    ELotWPassword = lotw.password;
    QRZCOMUserName = qrz.user;
    QRZCOMPassword = qrz.password;
    HamQTHUserName = hamqth.user;
    HamQTHPassword = hamqth.password;

    // The search goes down into the group boxes and finds the edits of every group, so an added
    // account is connected without a change here. Check boxes are listed by hand in the loop
    // below.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, &LogServicesFields::Edited);
    // clicked is not raised by setChecked, just as textEdited is not raised by setText; this is
    // what keeps Fill from sending Edited.
    for (QCheckBox* box : {AddeQSLlog, AddHRDlognet})
        connect(box, &QCheckBox::clicked, this, &LogServicesFields::Edited);
}

// Sets all the account widgets, so nothing of a previously shown log remains.
void LogServicesFields::Fill(const LogConfig& config) {
    EQSLUserName->setText(config.EQSLUserName);
    EQSLPassword->setText(config.EQSLPassword);
    AddeQSLlog->setChecked(config.AddeQSLlog);
    HRDUserName->setText(config.HRDUserName);
    HRDPassword->setText(config.HRDPassword);
    AddHRDlognet->setChecked(config.AddHRDlognet);
    ELotWUserName->setText(config.ELotWUserName);
    ELotWPassword->setText(config.ELotWPassword);
    QRZCOMUserName->setText(config.QRZCOMUserName);
    QRZCOMPassword->setText(config.QRZCOMPassword);
    HamQTHUserName->setText(config.HamQTHUserName);
    HamQTHPassword->setText(config.HamQTHPassword);
}

// Changes only the account members of config and leaves the rest alone, so the other fields of the
// same log can be written to the same object before or after.
void LogServicesFields::WriteTo(LogConfig& config) const {
    // User names are trimmed; a password is kept exactly as typed.
    config.EQSLUserName = EQSLUserName->text().trimmed();
    config.EQSLPassword = EQSLPassword->text();
    config.AddeQSLlog = AddeQSLlog->isChecked();
    config.HRDUserName = HRDUserName->text().trimmed();
    config.HRDPassword = HRDPassword->text();
    config.AddHRDlognet = AddHRDlognet->isChecked();
    config.ELotWUserName = ELotWUserName->text().trimmed();
    config.ELotWPassword = ELotWPassword->text();
    config.QRZCOMUserName = QRZCOMUserName->text().trimmed();
    config.QRZCOMPassword = QRZCOMPassword->text();
    config.HamQTHUserName = HamQTHUserName->text().trimmed();
    config.HamQTHPassword = HamQTHPassword->text();
}
