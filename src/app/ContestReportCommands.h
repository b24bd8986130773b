#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

#include "logbook/formats/cabrillo/TfmCabrillo.h"
#include "logbook/formats/cabrillo/TfmEPMAK.h"
#include "logbook/formats/edi/TfmEDIformat.h"

class MainWindowHost;
struct MainWindowControls;
class MainWindowActions;
class QMainWindow;

// The contest reports of the log-export menu: "Cabrillo 2", "Cabrillo 3
// (Ermak)", "EDI format" and "VHF Report". One window of each kind at a time;
// closing it frees it.
class ContestReportCommands : public QObject {
    Q_OBJECT
public:
    explicit ContestReportCommands(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                                   MainWindowActions& windowActions);

    QAction CabrilloNew1;
    QAction Epmak;
    QAction EDI;
    QAction VHFRepor;

    void CabrilloNew1Click();
    void EpmakClick();
    void EDIClick();
    void VHFReporClick();

    TfmCabrillo* Cabrillo() const { return cabrillo_; }
    TfmEPMAK* Ermak() const { return ermak_; }
    TfmEDIformat* Edi() const { return edi_; }

private:
    // False, with the log chooser dropped down, while no log is open.
    bool LogOpen();

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowActions& windowActions_;
    QPointer<TfmCabrillo> cabrillo_;
    QPointer<TfmEPMAK> ermak_;
    QPointer<TfmEDIformat> edi_;
};
