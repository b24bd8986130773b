#pragma once

#include "app/EntryPanelHooks.h"

class TfmEditNewQso;

// What the main window does for the entry panel: the clock, the log grid and
// the map's home position around a clearing of the entry.
class MainWindowEntryHooks : public EntryPanelHooks {
public:
    explicit MainWindowEntryHooks(TfmEditNewQso& window) : window_(window) {}

    void BeforeEmptyQso() override;
    void ReturnLogGridToLastRow() override;

private:
    TfmEditNewQso& window_;
};
