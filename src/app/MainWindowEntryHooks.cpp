#include "MainWindowEntryHooks.h"

#include "LogGridView.h"
#include "TfmEditNewQso.h"

void MainWindowEntryHooks::BeforeEmptyQso() {
    if (!window_.Timer1.isActive())
        window_.Timer1.start();
}

void MainWindowEntryHooks::ReturnLogGridToLastRow() {
    window_.ReopenLogTable();
    window_.DBGrid1->GoLast();
}
