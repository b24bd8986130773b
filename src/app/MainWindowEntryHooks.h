#pragma once

#include "app/EntryPanelHooks.h"

class TfmEditNewQso;

// What the main window answers for the entry panel: the log grid back on its
// last row when the entry is cleared, its row shown again once the info
// panel of the entered call is reset, and the entry helpers' lists.
class MainWindowEntryHooks : public EntryPanelHooks {
public:
    explicit MainWindowEntryHooks(TfmEditNewQso& window) : window_(window) {}

    void ReturnLogGridToLastRow() override;
    void LogGridDataChange() override;

    // The waiting list and the suggestion grids of the entry helpers.
    bool WaitingListShown() override;
    void WaitingListMove(int step) override;
    bool SuggestionGridShown(SuggestionGrid grid) override;
    void FocusSuggestionGrid(SuggestionGrid grid) override;
    void HideSuggestionGrids() override;
    bool NameOrQthKeyUp(QLineEdit& field, const QKeyEvent& key) override;

private:
    TfmEditNewQso& window_;
};
