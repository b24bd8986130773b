#include "app/MainWindowEntryHooks.h"

#include "app/EntryHelpers.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmRoundMembers.h"
#include "logbook/grid/LogGridView.h"

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    window_.ReopenLogTable();
    window_.DBGrid1->GoLast();
}

void MainWindowEntryHooks::LogGridDataChange() {
    window_.ds_LogTableDataChange(window_.DBGrid1->CurrentKey(), window_.DBGrid1->currentIndex().row());
}

bool MainWindowEntryHooks::WaitingListShown() {
    return window_.Helpers() && window_.Helpers()->RoundMembers().isVisible();
}

void MainWindowEntryHooks::WaitingListMove(int step) {
    if (window_.Helpers())
        window_.Helpers()->RoundMembers().MoveSelection(step);
}

bool MainWindowEntryHooks::SuggestionGridShown(SuggestionGrid grid) {
    return window_.Helpers() && window_.Helpers()->Suggestions.Shown(grid);
}

void MainWindowEntryHooks::FocusSuggestionGrid(SuggestionGrid grid) {
    if (window_.Helpers())
        window_.Helpers()->Suggestions.Focus(grid);
}

void MainWindowEntryHooks::HideSuggestionGrids() {
    if (window_.Helpers())
        window_.Helpers()->Suggestions.HideAll();
}

bool MainWindowEntryHooks::NameOrQthKeyUp(QLineEdit& field, const QKeyEvent& key) {
    return window_.Helpers() && window_.Helpers()->Suggestions.QTHKeyUp(field, key);
}
