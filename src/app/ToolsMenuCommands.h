#pragma once

#include "station/automation/ExtUtilFile.h"
#include "station/automation/ToolLauncher.h"

#include <QAction>
#include <QObject>

#include <memory>
#include <vector>

class StepRegistry;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;
class QMenu;

// The operator's own programs in the Tools menu, after its fixed items and
// "Configure": read from extutil.vaz in the data folder at start-up and after
// each configuration, started on a click unless already running, and the
// auto-start ones with the log.
class ToolsMenuCommands : public QObject {
    Q_OBJECT
public:
    ToolsMenuCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls);
    ~ToolsMenuCommands() override;

    QAction Configure2; // "Configure"

    void AddSteps(StepRegistry& steps);
    QString FilePath() const;
    void LoadToolsMenu();
    void Configure2Click();
    void StartAutoStartTools();
    // The programs' items, in menu order.
    QList<QAction*> ToolItems() const;

    ToolLauncher::RunningCheck IsRunning;

private:
    QMenu* Menu() const;

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    QAction separator_;
    QList<ExtUtilRecord> records_;
    std::vector<std::unique_ptr<QAction>> items_;
};
