#include "app/TerminationClose.h"

#include "app/AppLogging.h"
#include "app/MainWindowActions.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {

// Dialogs that will not go away do not keep the program from ending.
constexpr int kMostDismissals = 20;

} // namespace

TerminationClose::TerminationClose(const TerminationSignals& termination, QMainWindow& window,
                                   MainWindowActions& windowActions)
    : window_(window), windowActions_(windowActions) {
    connect(&termination, &TerminationSignals::TerminationRequested, this, &TerminationClose::Close);
    // A signal that came while the program was still starting.
    if (termination.Received() != 0)
        QTimer::singleShot(0, this, &TerminationClose::Close);
}

void TerminationClose::Close() {
    if (!closing_) {
        closing_ = true;
        windowActions_.SessionEnding();
        qApp->installEventFilter(this);
    }
    // A modal dialog's loop must unwind before the window closes under it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && dismissed_ < kMostDismissals) {
        ++dismissed_;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QTimer::singleShot(0, this, &TerminationClose::Close);
        return;
    }
    if (!windowActions_.CloseAtSessionEnd())
        qCWarning(lcApp, "The main window did not close at the end of the session");
    QApplication::quit();
}

bool TerminationClose::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && dialog->isModal()) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                qCWarning(lcApp, "Dismissed at the end of the session: %s", qUtf8Printable(box->text()));
            // Once its own loop runs, so that the caller goes on as after a Cancel.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
    }
    return QObject::eventFilter(watched, event);
}
