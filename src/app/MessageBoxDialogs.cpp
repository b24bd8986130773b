/*
 * Shows questions and messages as modal boxes over the parent window. Each dialog call first hides
 * a visible splash window and sends its text through DisplayText, while ExecModal runs a
 * ready-made dialog as it is. The three message kinds share ShowLong and differ only in their
 * icon.
 */
#include "app/MessageBoxDialogs.h"

#include "app/TFmSplash.h"
#include "widgets/LongMessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

QString MessageBoxDialogs::DisplayText(const QString& text) {
    QString shown = text;
    // The pair must go first: with single "\r" replaced before it, "a\r\nb" would become "a\n\nb",
    // two breaks for one.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

void MessageBoxDialogs::HideSplash() const {
    if (TFmSplash* splash = FmSplash(); splash && splash->isVisible())
        splash->hide();
}

bool MessageBoxDialogs::Confirm(const QString& text) {
    HideSplash();
    // Any result other than Yes, such as a box closed with Esc, counts as a refusal.
    return QMessageBox::question(parent_, QApplication::applicationName(), DisplayText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxDialogs::WarnYesNo(const QString& text) {
    HideSplash();
    return QMessageBox::warning(parent_, QApplication::applicationName(), DisplayText(text),
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void MessageBoxDialogs::ShowLong(QMessageBox::Icon icon, const QString& text) const {
    HideSplash();
    QMessageBox box(icon, QApplication::applicationName(), QString(), QMessageBox::Ok, parent_);
    LongMessageBox::SetText(box, DisplayText(text));
    box.exec();
}

void MessageBoxDialogs::ShowMessage(const QString& text) {
    ShowLong(QMessageBox::Information, text);
}

void MessageBoxDialogs::ShowWarning(const QString& text) {
    ShowLong(QMessageBox::Warning, text);
}

void MessageBoxDialogs::ShowError(const QString& text) {
    ShowLong(QMessageBox::Critical, text);
}

int MessageBoxDialogs::ExecModal(QDialog& dialog) {
    HideSplash();
    return dialog.exec();
}
