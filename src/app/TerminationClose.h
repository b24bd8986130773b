#pragma once

#include <QObject>

class TerminationSignals;
class MainWindowActions;
class QMainWindow;

// A termination signal (log-out, kill, Ctrl+C) closes the program as Exit
// does, without waiting for the operator: open dialogs are dismissed first,
// then the main window closes with its close query and the program ends,
// also when other windows of it are still open. A box raised during the close
// (a settings file that cannot be written) is dismissed as it appears, its
// text kept in the program's log.
class TerminationClose : public QObject {
    Q_OBJECT
public:
    TerminationClose(const TerminationSignals& termination, QMainWindow& window,
                     MainWindowActions& windowActions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Close();

    QMainWindow& window_;
    MainWindowActions& windowActions_;
    int dismissed_ = 0;
    bool closing_ = false;
};
