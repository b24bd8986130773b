#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

class TAdm;
class MainWindowHost;
struct MainMenuItems;
class MainWindowActions;
struct MainWindowControls;
class QMainWindow;
#include "logbook/services/TfmSendQSOstoLotW.h"

// The logbook menu's "Services of eQSL.cc and LOTW": one services window,
// shown modeless while a log is open, and the questions and viewers the
// confirmation import asks of the main window.
class ConfirmationServicesCommands : public QObject {
    Q_OBJECT
public:
    ConfirmationServicesCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                 MainWindowControls& controls, MainMenuItems& menuItems,
                                 MainWindowActions& windowActions);

    QAction ServicesofeQSLccandLOTW1;

    void ServicesofeQSLccandLOTW1Click();
    TfmSendQSOstoLotW* Window() const { return services_; }

private:
    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    QPointer<TfmSendQSOstoLotW> services_;
};
