#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>

#include "station/automation/TfmDigiBarForm.h"

class OutsideMessageServer;
class TfmDigiBarForm;
class MainWindowHost;
class QMainWindow;

// "CwType bar" of the Modules menu: the button bar whose commands go out as
// "VAZ_CW <code>" lines on the outside-program socket, with CwType started
// from its stored path when it is not running yet.
class CwTypeBarCommands : public QObject {
    Q_OBJECT
public:
    CwTypeBarCommands(QMainWindow& window, MainWindowHost& host, OutsideMessageServer& messages);

    QAction CwTypebar1; // "CwType bar"

    void CwTypebar1Click();
    TfmDigiBarForm* Bar() const { return bar_; }
    QString CwTypePath() const;

private:
    QMainWindow& window_;
    MainWindowHost& host_;
    OutsideMessageServer& messages_;
    QPointer<TfmDigiBarForm> bar_;
};
