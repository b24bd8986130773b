#pragma once

#include "widgets/ClockLabel.h"

#include <QTimer>

class LogGridView;
class NewQsoPanel;
class PreviousContactsPanel;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;

// The main window's controls: the entry panel with its fields, the log grids,
// the clock labels and the window's timers.
struct MainWindowControls {
    NewQsoPanel* NewQSOPanel = nullptr;
    QComboBox* LogName = nullptr; // the log selector
    QTabWidget* PageControl1 = nullptr;
    LogGridView* DBGrid1 = nullptr;
    QTableView* DBGrid2 = nullptr; // previous contacts
    // The previous contacts and worked status of the entered call; null without a data module.
    PreviousContactsPanel* PreviousContacts = nullptr;
    QMenu* QSLInfoPopupMenu = nullptr; // the worked status's QSL information items
    ClockLabel* UTC = nullptr;
    ClockLabel* LocalTime = nullptr;
    ClockLabel* RemoteTime = nullptr;
    QLabel* LRecordCountLabel = nullptr;

    QTimer StartTimer;  // one shot, runs the deferred start-up once the window is shown
    QTimer Timer1;      // the one-second clock
    QTimer FinMapTimer; // shows the focused log row's call while no call is entered
};
