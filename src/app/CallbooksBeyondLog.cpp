#include "app/CallbooksBeyondLog.h"

#include "app/CallbookDialogCommand.h"
#include "app/WebCallbookCommands.h"
#include "app/WebClusterCommands.h"

void ConnectCallbooksBeyondLog(TAdm& adm, TfmEditNewQso& window, QrzCdBook& qrzCd) {
    auto* callbook = new WebCallbookCommands(adm, window);
    new WebClusterCommands(adm, window, *callbook);
    new CallbookDialogCommand(adm, window, qrzCd);
}
