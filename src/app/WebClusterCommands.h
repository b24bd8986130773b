#pragma once

#include "cluster/web/WebSpotModel.h"
#include "lookup/web/WebClusterPage.h"

#include <QAction>
#include <QActionGroup>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>

class GridColumnsDialog;
class GridGroupPanel;
class QTableView;
class QToolBar;
class QWidget;
class TAdm;
class TSearchThread;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;
class TfmSpotSend;
class WebCallbookCommands;

// The web DX cluster in the main window: the "www Dx cluster" tab with its
// spot grid, "Get WebCluster page" (at once, or again and again on the
// refresh timer) and "Send spot". The page and the spot go through the search
// worker, one piece of web work at a time: while it runs, these buttons and
// "Find Callsign in the internet" wait.
class WebClusterCommands : public QObject {
    Q_OBJECT
public:
    WebClusterCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                       WebCallbookCommands& callbook);

    QWidget* DxClacter = nullptr; // the panel's home page among the tabs
    QWidget* DxClasterPanel = nullptr;
    QToolBar* ToolBar = nullptr;
    QTableView* DxGrid = nullptr;
    QAction GetWebClusterpageBT;
    QAction Sendspot;
    QAction ColumnsCustomizing3; // "Columns Customizing"
    QAction ToolButton14;        // "Show Group Panel"
    GridGroupPanel* DxGroupPanel = nullptr;
    QAction Autodownloadspots1;
    QAction Everyminute1;
    QAction Every2minuts1;
    QAction Every5minuts1;
    QAction Every10minuts1;
    QAction Every15minuts1;
    QTimer DxClasterTimer;

    // Downloads the spot page unless web work runs, and re-arms the timer
    // while "Auto download spots" is checked.
    void StartWebClusterDownload();
    // The entered call at the entry's frequency, confirmed in "Send spot".
    void SendspotClick();
    // The spot goes out when the own call, the DX call and the frequency are all given.
    void SendWebSpot(const QString& ownCall, const QString& dxCall, bool showDialog, const QString& freqText);
    void LoadWebSpots();
    void ShowWebSpots();
    // The web spots are emptied (the next page loads them again) and the grid's columns window opens.
    void CustomizeColumns();

    // The entry's frequency in kHz with one decimal: the rig's when it reports one.
    QString EntryFrequencyText() const;
    QString SpotFile() const;
    const WebSpotModel& Spots() const { return spots_; }
    bool Busy() const { return busy_; }
    // The search worker runs for the spot page or a web call-book search.
    bool SearchWorkerRunning() const { return !GetWebClusterpageBT.isEnabled(); }

    // Judges the loaded spots before they are shown (bands and modes taken,
    // worked status); unset, every spot is shown as read.
    std::function<void(const QList<WebSpot>& spots, QList<WebSpot>& kept, QList<SpotFacts>& facts)>
        JudgeSpots;

    // Lets a test answer the "Send spot" dialog; the window's modal run by default.
    std::function<int(TfmSpotSend& dialog)> ExecSpotDialog;

private:
    void BuildPanel();
    void BuildDownloadMenu();
    void StoreItem(const QAction& item);
    void RunWorker(TSearchThread* thread);
    void SetWebControlsEnabled(bool enabled);
    int CheckedInterval() const;

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    WebCallbookCommands& callbook_;
    WebSpotModel spots_;
    QList<WebSpot> loaded_;
    QActionGroup intervals_{this};
    QPointer<GridColumnsDialog> columnsDialog_;
    WebClusterPage::Spot FSpot; // the last web spot: its info is sent again without the dialog
    bool busy_ = false;
};
