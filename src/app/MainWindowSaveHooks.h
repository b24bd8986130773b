#pragma once

#include "logbook/entry/QsoSaveHooks.h"

class TfmEditNewQso;

// What the main window does around a save of the entry panel.
class MainWindowSaveHooks : public QsoSaveHooks {
public:
    explicit MainWindowSaveHooks(TfmEditNewQso& window) : window_(window) {}

    void BeforeSave() override;
    void DigitalWindowQsoSaved(const QStringList& lastQsoLines) override;

private:
    TfmEditNewQso& window_;
};
