#pragma once

#include "app/LogPageHeights.h"
#include "app/PanelPlacement.h"
#include "app/TfmGridPanelForm.h"

#include <QObject>
#include <QPointer>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class FormStorage;
class LayoutMenuItems;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;
class TfmMap;
class PanelWindow;

// The main window's layout: the interface mode, where each movable panel goes
// (tabs, the map area, the panels under the log grid, the "Log" window), the
// map area with its map bar, the log page's panel heights and the window's
// position and size per interface. Everything is decided by PanelPlacement
// from the menu; this class moves the widgets.
class MainWindowArranger : public QObject {
    Q_OBJECT
public:
    MainWindowArranger(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                       MainWindowState& windowState, MainMenuItems& menuItems,
                       MainWindowActions& windowActions, FormStorage& storage);
    ~MainWindowArranger() override;

    // Builds the containers around the window's log area: the column Panel3
    // (a vertical splitter that already holds the entry), the log page's
    // splitters, the map area and LogPanelNew to the right.
    void BuildContainers(QSplitter& panel3, QHBoxLayout& central);

    LayoutMenuItems& Items() { return *items_; }
    TfmMap& Map() { return *map_; }
    PanelPlacement::InterfaceMode Mode() const;

    // Lays the whole window out from the menu. FLayoutBusy is set while it
    // runs and cleared at its end even when a step fails (the error then
    // reaches the caller).
    void ArrangeLayout();
    // The window's screen has room for the log's width beside the entry's column.
    bool LogFitsBesideEntry() const;
    // The window's width in the non-standard interface: the entry's column at its narrowest and the log.
    int NonStandardLeastWidth() const;
    void ArrangeMapPanel();
    void ArrangePanels();
    void SizeMapPanel();
    // Standard interface: shares the column's height so the log under the entry shows its rows.
    void ShareColumnHeight();
    // Standard interface: the window takes the entry's width anew, as the entry's texts changed
    // (the language) since the layout.
    void FollowEntryWidth();
    // Once the window system has drawn the frame: the window fits the screen with it.
    void FitFramedWindow();
    // The entry's width in the standard interface, within the screen's free area.
    int EntryWidth(const QRect& area, const QMargins& frame) const;
    void GlobeProjectionTypeClick();
    void ClampLogPanels();
    void Splitter1Moved();
    void Splitter2Moved();
    // Zoom button halves.
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void GlobeShadowClick();
    // The window moved or changed size (not stored while a layout runs).
    void StoreWindowPosition();
    void FormResize();

    // The screen area the window opens in: a window never sized by the operator is as high as it.
    std::function<QRect()> AvailableArea;
    // Places the band map after every layout (there is none yet).
    std::function<void()> PlaceBandMaster;
    // The awards panel and its page, once the award commands made them.
    QWidget* AwardsTabSheet = nullptr;
    QWidget* AwardsPanel = nullptr;
    // Whether the digital-mode window shows its own map, and the panel there that takes the globe.
    bool MMvariVisible = false;
    QPointer<QWidget> DigitalMapPanel;

    // --- Containers and controls, as the window's definition names them ----------
    QSplitter* Panel3 = nullptr;
    QWidget* LogPanelNew = nullptr;
    QWidget* GridPanel = nullptr;
    QWidget* FinToMapPanel = nullptr;
    QWidget* MapPanel = nullptr;              // the map bar
    QCheckBox* MapPanelHeight = nullptr;      // "Globe Max"
    QCheckBox* GlobeProjectionType = nullptr; // "Globe"
    QCheckBox* GlobeShadow = nullptr;         // "Gray line"
    QToolButton* SpinButton1Up = nullptr;
    QToolButton* SpinButton1Down = nullptr;
    QLabel* Label5 = nullptr; // "Zoom"
    QCheckBox* FindonMap = nullptr;
    QWidget* LogGrid = nullptr; // the "Log" page
    QWidget* LogGridPanel = nullptr;
    QSplitter* Splitter2 = nullptr;    // log grid over LogDopPanel0
    QSplitter* LogDopPanel0 = nullptr; // LogDopPanel over LogDopPanel1 (Splitter1)
    QWidget* LogDopPanel = nullptr;
    QWidget* LogDopPanel1 = nullptr;
    QWidget* Previous_contact = nullptr; // the previous contacts' page
    QWidget* PreviouscontactPanel = nullptr;
    // The cluster panel and its home page among the tabs; the panel goes where the layout puts it.
    QWidget* TelnetClusterPanel = nullptr;
    QWidget* TelnetClusterPage = nullptr;
    // The web cluster's spots and their home page; the statistic's scroll box and its home page.
    QWidget* WwwClusterPanel = nullptr;
    QWidget* WwwClusterPage = nullptr;
    QWidget* StatisticPanel = nullptr;
    QWidget* StatisticPage = nullptr;
    // Whether the award statistics window shows the statistic itself (its tab then stays hidden).
    std::function<bool()> StatisticsWindowVisible;
    // The cluster panel's pages and its "Map" page, where the globe may go.
    QTabWidget* TelnetPages = nullptr;
    QWidget* TelnetMapPage = nullptr;
    // With the globe on the cluster's "Map" page the map bar shows only while that page is open.
    void FollowTelnetMapPage();
    TfmGridPanelForm* GridPanelForm() const { return gridForm_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMapArea();
    // The standard interface's window: exactly this wide.
    void HoldWidth(int width);
    // Marks the window's moves as the program's own until the guard it returns ends.
    auto OwnMoves();
    // One pass of the layout from the menu as it is.
    void LayOut();
    // The panels under the log are the layout's until the operator chooses them.
    bool AutomaticLogPanels();
    // The log keeps this many rows beside the panels' lines, on a page higher by slack.
    bool LogRowsFit(int rows, int slack = 0) const;
    // The part of the window's height that is a guess until the window system frames it.
    int UnframedSlack() const;
    // The rows a layout keeps for the log before it sends panels to their tabs.
    static int RowsKept(bool automatic);
    // The log page's room, its grid's rows and its panels' lines; the heights to keep are the
    // stored ones, or the present ones.
    LogPageHeights::Input LogPageInput(bool stored) const;
    // Zoom steps of the spherical globe, kept as "GlobeScaleFactor".
    void Zoom(bool in);
    void ConnectMap();
    // The log grid's height with its header, scroll bar and this many rows.
    int LogGridHeight(int rows) const;
    // The height the log page's splitter shares between the grid and the panels under it.
    int LogPageSpace() const;
    void ApplyMode(PanelPlacement::InterfaceMode mode);
    void ApplyWindowGeometry(PanelPlacement::InterfaceMode mode);
    void MoveToStoredPosition(PanelPlacement::InterfaceMode mode);
    void HoldEntryHeight();
    void FollowEntryHeight();
    void ShowGridForm();
    void CloseGridForm();
    void StoreGridFormGeometry();
    void PlacePreviousContacts(PanelPlacement::Place place);
    // Moves a panel to its place; a window of its own is made (and ended elsewhere) here.
    void PlacePanel(QWidget* panel, QWidget* page, PanelPlacement::Place place,
                    std::unique_ptr<PanelWindow>& window, const std::function<PanelWindow*()>& makeWindow);
    void PlaceTelnetCluster(PanelPlacement::Place place);
    void PlaceWwwCluster(PanelPlacement::Place place);
    int ReadInt(const char* name) const;
    void SaveInt(const char* name, int value) const;
    bool Storing() const;

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    FormStorage& storage_;
    std::unique_ptr<LayoutMenuItems> items_;
    std::unique_ptr<TfmMap> map_;
    QPointer<TfmGridPanelForm> gridForm_;
    std::unique_ptr<PanelWindow> telnetForm_;
    std::unique_ptr<PanelWindow> wwwForm_;
    // The window's size when the many-windows interface took it over; invalid outside it.
    QSize sizeBeforeManyWindows_;
    // The map window was placed once this run; it keeps its place when shown again.
    bool mapPlaced_ = false;
    // Moves and sizes the window system reports shortly after a layout are its own, not the operator's.
    QTimer settling_;
    bool fitPending_ = false; // the window is fitted again once it is framed
    int ownMoves_ = 0;        // OwnMoves guards open
    // The panels under the log as the last layout placed them.
    std::optional<PanelPlacement::LogPanelChoice> lastLogPanels_;
};
