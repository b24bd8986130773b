#pragma once

#include <QObject>

class TerminationSignals;
class MainWindowActions;
class QMainWindow;

// A termination signal (log-out, kill, Ctrl+C) closes the program as Exit
// does, without waiting for the operator: open dialogs are dismissed first,
// then the main window closes with its close query and the program ends,
// also when other windows of it are still open.
class TerminationClose : public QObject {
    Q_OBJECT
public:
    TerminationClose(const TerminationSignals& termination, QMainWindow& window,
                     MainWindowActions& windowActions);

private:
    void Close();

    QMainWindow& window_;
    MainWindowActions& windowActions_;
    int dismissed_ = 0;
};
