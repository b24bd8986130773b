/*
 * Passes the entry panel's requests on to the log grid's functions and the entry helpers' lists.
 * Where a grid function is unset or the helpers are still null, an action does nothing and a
 * question answers false.
 */
#include "app/MainWindowEntryHooks.h"

#include "app/EntryHelpers.h"
#include "app/TfmRoundMembers.h"

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    if (grid_.ReturnToLastRow)
        grid_.ReturnToLastRow();
}

void MainWindowEntryHooks::LogGridDataChange() {
    if (grid_.DataChange)
        grid_.DataChange();
}

bool MainWindowEntryHooks::WaitingListShown() {
    // The helpers are fetched at each call, as they may be created later; helpers_ itself must
    // hold a function.
    return helpers_() && helpers_()->RoundMembers().isVisible();
}

void MainWindowEntryHooks::WaitingListMove(int step) {
    if (helpers_())
        helpers_()->RoundMembers().MoveSelection(step);
}

bool MainWindowEntryHooks::SuggestionGridShown(SuggestionGrid grid) {
    return helpers_() && helpers_()->Suggestions.Shown(grid);
}

void MainWindowEntryHooks::FocusSuggestionGrid(SuggestionGrid grid) {
    if (helpers_())
        helpers_()->Suggestions.Focus(grid);
}

void MainWindowEntryHooks::HideSuggestionGrids() {
    if (helpers_())
        helpers_()->Suggestions.HideAll();
}

bool MainWindowEntryHooks::NameOrQthKeyUp(QLineEdit& field, const QKeyEvent& key) {
    return helpers_() && helpers_()->Suggestions.QTHKeyUp(field, key);
}
