#include "app/MainWindowEntryHooks.h"

#include "app/TfmEditNewQso.h"
#include "logbook/grid/LogGridView.h"

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    window_.ReopenLogTable();
    window_.DBGrid1->GoLast();
}
