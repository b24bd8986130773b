#pragma once

#include "logbook/entry/QsoSaveHooks.h"
#include "logbook/entry/TfmAddNewQSOpanel.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class MainWindowHost;
class QMainWindow;

// The main window's "Satelite" item: opens the satellite and propagation
// panel (one at a time), and while it is open every saved contact takes its
// three boxes.
class SatellitePanelCommand : public QObject {
    Q_OBJECT
public:
    SatellitePanelCommand(QMainWindow& window, MainWindowHost& host, const QString& programDir);

    QAction AddNewQSOPanelSatelite;

    void AddNewQSOPanelSateliteExecute();
    // The open panel; null while none is open.
    TfmAddNewQSOpanel* Panel() const { return panel_; }
    // What the save takes: the boxes while the panel is open.
    std::optional<SatelliteFields> Fields() const;

private:
    QMainWindow& window_;
    MainWindowHost& host_;
    QString programDir_;
    QPointer<TfmAddNewQSOpanel> panel_;
};
