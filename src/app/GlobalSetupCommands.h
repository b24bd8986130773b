#pragma once

#include <QAction>
#include <QObject>
#include <QString>

class DownloadCommands;
class MainWindowHost;
class QMainWindow;
class StationModule;
class TfmGlobalSetup;
class TfmProgress;

// The main window's side of the global setup: the window, created hidden
// at start and kept until exit, its two menu items, the start-up fetch of
// the auto-update files as a numbered job, and what its boxes and buttons
// open: the windows chosen for start-up and the list downloads.
class GlobalSetupCommands : public QObject {
    Q_OBJECT
public:
    GlobalSetupCommands(QMainWindow& window, MainWindowHost& host, TfmProgress& progress,
                        StationModule* station, DownloadCommands& downloads);
    ~GlobalSetupCommands() override;

    QAction Setup1;                      // "When the program starts to show:"
    QAction Getinformationfrominternet1; // "Get information from internet"

    void Setup1Click();
    void Getinformationfrominternet1Click();
    TfmGlobalSetup& Setup() { return *setup_; }

private:
    void PlaceInMenus();
    void ShowSetup(int page);
    void ApplyStartupWindow(const QString& stored, bool show);
    void DownloadNow(const QString& updateSwitch);

    QMainWindow& window_;
    MainWindowHost& host_;
    // Null in a program built without rigs.
    StationModule* station_;
    DownloadCommands& downloads_;
    TfmGlobalSetup* setup_ = nullptr;
};
