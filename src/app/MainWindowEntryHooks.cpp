#include "app/MainWindowEntryHooks.h"

#include "app/TfmEditNewQso.h"
#include "logbook/grid/LogGridView.h"

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    window_.ReopenLogTable();
    window_.DBGrid1->GoLast();
}

void MainWindowEntryHooks::LogGridDataChange() {
    window_.ds_LogTableDataChange(window_.DBGrid1->CurrentKey(), window_.DBGrid1->currentIndex().row());
}
