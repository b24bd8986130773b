#pragma once

#include "app/EntryPanelHooks.h"

class TfmEditNewQso;

// What the main window answers for the entry panel: the log grid back on its
// last row when the entry is cleared, and its row shown again once the info
// panel of the entered call is reset.
class MainWindowEntryHooks : public EntryPanelHooks {
public:
    explicit MainWindowEntryHooks(TfmEditNewQso& window) : window_(window) {}

    void ReturnLogGridToLastRow() override;
    void LogGridDataChange() override;

private:
    TfmEditNewQso& window_;
};
