#include "app/CallbooksBeyondLog.h"

#include "app/CallbookDialogCommand.h"
#include "app/WebCallbookCommands.h"
#include "app/WebClusterCommands.h"

void ConnectCallbooksBeyondLog(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                               MainWindowControls& controls, MainWindowState& windowState,
                               MainMenuItems& menuItems, QrzCdBook& qrzCd) {
    auto* callbook = new WebCallbookCommands(adm, window, host, controls, menuItems);
    new WebClusterCommands(adm, window, host, controls, *callbook);
    new CallbookDialogCommand(adm, window, host, controls, windowState, qrzCd);
}
