#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

class TAdm;
class TfmEditNewQso;
#include "logbook/services/TfmSendQSOstoLotW.h"

// The logbook menu's "Services of eQSL.cc and LOTW": one services window,
// shown modeless while a log is open, and the questions and viewers the
// confirmation import asks of the main window.
class ConfirmationServicesCommands : public QObject {
    Q_OBJECT
public:
    ConfirmationServicesCommands(TAdm& adm, TfmEditNewQso& window);

    QAction ServicesofeQSLccandLOTW1;

    void ServicesofeQSLccandLOTW1Click();
    TfmSendQSOstoLotW* Window() const { return services_; }

private:
    TAdm& adm_;
    TfmEditNewQso& window_;
    QPointer<TfmSendQSOstoLotW> services_;
};
