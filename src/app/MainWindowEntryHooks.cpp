#include "app/MainWindowEntryHooks.h"

#include "app/TfmEditNewQso.h"
#include "logbook/grid/LogGridView.h"

void MainWindowEntryHooks::BeforeEmptyQso() {
    if (!window_.Timer1.isActive())
        window_.Timer1.start();
}

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    window_.ReopenLogTable();
    window_.DBGrid1->GoLast();
}
