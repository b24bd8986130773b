/*
 * Stops a window timer before a save and keeps the digital window's last contact lines.
 */
#include "app/MainWindowSaveHooks.h"

#include "app/TfmEditNewQso.h"

void MainWindowSaveHooks::BeforeSave() {
    window_.FinMapTimer.stop();
}

void MainWindowSaveHooks::DigitalWindowQsoSaved(const QStringList& lastQsoLines) {
    window_.FLastQsoLines = lastQsoLines;
}
