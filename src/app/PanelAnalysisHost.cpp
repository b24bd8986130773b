/*
 * Passes both calls straight to the panel's hooks; the correspondent flag changes nothing.
 */
#include "app/PanelAnalysisHost.h"

#include "app/EntryPanelHooks.h"

void PanelAnalysisHost::ReturnLogGridToLastRow() {
    hooks_.ReturnLogGridToLastRow();
}

void PanelAnalysisHost::CallInfoCleared(bool /*correspondentCleared*/) {
    hooks_.LogGridDataChange();
}
