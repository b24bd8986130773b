#include "app/MainWindowArranger.h"

#include "app/LayoutMenuItems.h"
#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/ColumnHeights.h"
#include "app/LogPageHeights.h"
#include "app/PanelLeastHeight.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "app/PanelAnalysisHost.h"
#include "app/TfmGridPanelForm.h"
#include "cluster/CoastlineSet.h"
#include "cluster/MapLandNames.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "cluster/telnet/TfmTelnetForm.h"
#include "cluster/web/TfmwwwDxClaster.h"
#include "core/MapProjection.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/CallAnalysis.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/ShownWindowFitter.h"
#include "widgets/WindowPlacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace PanelPlacement;

namespace {

// The positions the country table holds for the territories that exist today.
std::vector<MapLandNames::Place> CountryPlaces() {
    std::vector<MapLandNames::Place> places;
    const QDate today = QDate::currentDate();
    for (const TPrefixEntry& row : CountryPrefixes().Entries()) {
        if (row.Country.isEmpty() || (row.EndDate.isValid() && row.EndDate < today))
            continue;
        if (row.LatitudeValue == 0.0 && row.LongitudeValue == 0.0)
            continue; // no position given
        places.push_back({row.Country, {row.LatitudeValue, row.LongitudeValue}});
    }
    return places;
}

const QString kWindow = QStringLiteral("TfmEditNewQso");
constexpr int kMapAreaHeight = 234;
constexpr int kMinimumWidth = 425;
// Rows of the log: shown where the screen has room, kept beside the panels under it,
// and kept at the least beside panels the operator placed there that need more room.
constexpr int kLogRowsWanted = 8;
constexpr int kLogRowsAtLeast = 5;
constexpr int kLogRowsFewest = 2;
// The log beside the entry in the non-standard interface is never narrower.
constexpr int kLogWidthAtLeast = 300;
// How long after a layout the window system's answers to its moves are still its own.
constexpr int kSettleMs = 500;
// A separate window placed beside the main one is made no smaller than this to stay off it.
constexpr QSize kSmallestSeparateWindow(240, 160);

QWidget* Box(QWidget* parent, const char* name) {
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return box;
}

void MoveInto(QWidget* panel, QWidget* container) {
    if (!panel || !container || panel->parentWidget() == container)
        return;
    container->layout()->addWidget(panel);
    panel->show();
}

QCheckBox* MapCheck(QWidget* bar, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, bar);
    box->setObjectName(QString::fromLatin1(name));
    bar->layout()->addWidget(box);
    return box;
}

} // namespace

MainWindowArranger::MainWindowArranger(QMainWindow& window, MainWindowHost& host,
                                       MainWindowControls& controls, MainWindowState& windowState,
                                       MainMenuItems& menuItems, MainWindowActions& windowActions,
                                       FormStorage& storage)
    : window_(window), host_(host), controls_(controls), windowState_(windowState), menuItems_(menuItems),
      windowActions_(windowActions), storage_(storage) {
    items_ = std::make_unique<LayoutMenuItems>(storage, menuItems.Standartscreensize);
    map_ = std::make_unique<TfmMap>(storage, &window);
    map_->setWindowFlag(Qt::Window);
    settling_.setSingleShot(true);
    settling_.setInterval(kSettleMs);
    AvailableArea = [this] { return WindowPlacement::AvailableArea(window_); };
    // The interface modes size and place this window by the screen.
    ShownWindowFitter::LeaveToItself(window_);
    connect(items_.get(), &LayoutMenuItems::LayoutRequested, this,
            [this] { windowActions_.ArrangeLayoutReported(); });
    items_->NonStandardRoom = [this] { return LogFitsBesideEntry(); };
    connect(items_.get(), &LayoutMenuItems::NonStandardRefused, this, [this] {
        host_.Dialogs().ShowMessage(QStringLiteral(
            "The screen is too narrow for the log beside the entry: the standard interface is kept."));
    });
    ConnectMap();
}

void MainWindowArranger::ConnectMap() {
    // The DX follows the info panel: whenever the analysis (of the entered call
    // or of a picked log row) shows a position, the map shows it too.
    NewQsoPanel& panel = *controls_.NewQSOPanel;
    connect(&panel.Latitude, &QLineEdit::textChanged, this, [this, &panel](const QString& text) {
        map_->Globe->SetHome({windowState_.FHomeLatitude, windowState_.FHomeLongitude});
        map_->Globe->SetAwardBox(panel.DiplomLabel.isVisible() ? panel.DiplomLabel.size() : QSize(),
                                 windowState_.AwardLabelColor);
        std::optional<GeoPosition> dx;
        if (!text.trimmed().isEmpty())
            dx = panel.Analysis().LastView().Shown;
        map_->Globe->SetDx(dx, panel.Calling.text().trimmed().toUpper());
        // A cleared entry turns a zoomed globe back to home.
        const GeoPosition centre =
            dx.value_or(GeoPosition{windowState_.FHomeLatitude, windowState_.FHomeLongitude});
        map_->CentreGlobe(centre.Longitude, centre.Latitude);
    });
    // A picked spot shows its spotter too, with the path from the DX to it.
    panel.AnalysisHost().ShowOnMap = [map = QPointer<TfmMap>(map_.get())](
                                         const QString& call, const GeoPosition& dx, const QString& secondCall,
                                         const GeoPosition& second) {
        if (map)
            map->ShowStation(call, secondCall, dx.Longitude, dx.Latitude, second.Longitude, second.Latitude);
    };
    // The globe's pop-up item works as the view's check box does.
    connect(&map_->Globe1, &QAction::triggered, this, [this] {
        if (GlobeProjectionType)
            GlobeProjectionType->click();
    });
    // The shipped outlines carry no names: a click on land names the country
    // the country table places nearest on it (read at the first click).
    map_->Globe->LandName = [names = std::shared_ptr<const MapLandNames>()](const GeoPosition& at) mutable {
        if (!names) {
            std::vector<MapLandNames::Place> places = CountryPlaces();
            if (places.empty())
                return QString(); // the table is not read yet
            names = std::make_shared<const MapLandNames>(CoastlineSet::Shipped(), std::move(places));
        }
        return names->NameAt(at);
    };
    // A station's label on the map becomes the entered call.
    connect(map_->Globe, &WorldMapWidget::LabelClicked, this,
            [&panel](const QString& call) { panel.Calling.setText(call); });
}

MainWindowArranger::~MainWindowArranger() {
    PlaceTelnetCluster(Place::Home);
    PlaceWwwCluster(Place::Home);
    MoveInto(StatisticPanel, StatisticPage);
    // The log area lives in the main window whatever window holds it now.
    if (gridForm_ && GridPanel && Panel3)
        Panel3->addWidget(GridPanel);
    // The map window is the main window's child; its globe panel may be lent to the map area.
    map_->TakeBackPanel();
}

PanelPlacement::InterfaceMode MainWindowArranger::Mode() const {
    return ModeOf(items_->State(true));
}

int MainWindowArranger::ReadInt(const char* name) const {
    return storage_.ReadValue(kWindow, QLatin1String(name), 0).toInt();
}

void MainWindowArranger::SaveInt(const char* name, int value) const {
    storage_.SaveValue(kWindow, QLatin1String(name), value);
}

bool MainWindowArranger::Storing() const {
    return window_.isVisible() && !windowState_.FLayoutBusy && !settling_.isActive();
}

void MainWindowArranger::BuildContainers(QSplitter& panel3, QHBoxLayout& central) {
    Panel3 = &panel3;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    BuildMapArea();
    Panel3->addWidget(FinToMapPanel);

    GridPanel = Box(Panel3, "GridPanel");
    QTabWidget* pages = controls_.PageControl1;
    GridPanel->layout()->addWidget(pages);
    LogGrid = Box(pages, "LogGrid");
    Splitter2 = new QSplitter(Qt::Vertical, LogGrid);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(4);
    LogGrid->layout()->addWidget(Splitter2);
    LogGridPanel = Box(Splitter2, "LogGridPanel");
    LogGridPanel->layout()->addWidget(controls_.DBGrid1);
    Splitter2->addWidget(LogGridPanel);
    LogDopPanel0 = new QSplitter(Qt::Vertical, Splitter2);
    LogDopPanel0->setObjectName(QStringLiteral("LogDopPanel0"));
    LogDopPanel0->setHandleWidth(3);
    Splitter2->addWidget(LogDopPanel0);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // Dragged to its end, a splitter leaves the grid or the panel at its smallest, never at nothing.
    Splitter2->setChildrenCollapsible(false);
    // The grid and the panels keep their limits inside the room the column gives the page; they
    // never make the window higher than the screen.
    Splitter2->setMinimumHeight(1);
    LogDopPanel = Box(LogDopPanel0, "LogDopPanel");
    LogDopPanel1 = Box(LogDopPanel0, "LogDopPanel1");
    LogDopPanel0->addWidget(LogDopPanel);
    LogDopPanel0->addWidget(LogDopPanel1);
    LogDopPanel0->setChildrenCollapsible(false);
    LogDopPanel0->hide();
    // The heights a first start uses (82 and 39 px): the grid takes the rest of the page.
    Splitter2->setSizes({400, 82});
    LogDopPanel0->setSizes({43, 39});
    pages->addTab(LogGrid, QStringLiteral("Log"));

    Previous_contact = Box(pages, "Previous_contact");
    PreviouscontactPanel = Box(Previous_contact, "PreviouscontactPanel");
    PreviouscontactPanel->layout()->addWidget(controls_.DBGrid2);
    Previous_contact->layout()->addWidget(PreviouscontactPanel);
    pages->addTab(Previous_contact, QStringLiteral("Previous contacts"));
    Panel3->addWidget(GridPanel);
    Panel3->setStretchFactor(Panel3->indexOf(GridPanel), 1);

    // The column keeps the width its entry asks for; the log to its right takes what is left.
    central.addWidget(Panel3, 0);
    LogPanelNew = Box(&window_, "LogPanelNew");
    LogPanelNew->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LogPanelNew->hide();
    central.addWidget(LogPanelNew, 1);

    // The entry-only window follows its panels' height (an analysed call adds lines).
    window_.installEventFilter(this);

    connect(Splitter2, &QSplitter::splitterMoved, this, [this] { Splitter2Moved(); });
    connect(LogDopPanel0, &QSplitter::splitterMoved, this, [this] { Splitter1Moved(); });
}

void MainWindowArranger::BuildMapArea() {
    FinToMapPanel = Box(Panel3, "FinToMapPanel");
    MapPanel = new QWidget(FinToMapPanel);
    MapPanel->setObjectName(QStringLiteral("MapPanel"));
    auto* bar = new QHBoxLayout(MapPanel);
    bar->setContentsMargins(4, 0, 4, 0);
    FindonMap = MapCheck(MapPanel, "FindonMap", QStringLiteral("Find on Map"));
    MapPanelHeight = MapCheck(MapPanel, "MapPanelHeight", QStringLiteral("Globe Max"));
    GlobeProjectionType = MapCheck(MapPanel, "GlobeProjectionType", QStringLiteral("Globe"));
    GlobeShadow = MapCheck(MapPanel, "GlobeShadow", QStringLiteral("Gray line"));
    Label5 = new QLabel(QStringLiteral("Zoom"), MapPanel);
    Label5->setObjectName(QStringLiteral("Label5"));
    bar->addWidget(Label5);
    SpinButton1Up = new QToolButton(MapPanel);
    SpinButton1Up->setObjectName(QStringLiteral("SpinButton1Up"));
    SpinButton1Up->setArrowType(Qt::UpArrow);
    SpinButton1Down = new QToolButton(MapPanel);
    SpinButton1Down->setObjectName(QStringLiteral("SpinButton1Down"));
    SpinButton1Down->setArrowType(Qt::DownArrow);
    bar->addWidget(SpinButton1Up);
    bar->addWidget(SpinButton1Down);
    bar->addStretch(1);
    FinToMapPanel->layout()->addWidget(MapPanel);
    MoveInto(map_->Panel1, FinToMapPanel);
    static_cast<QVBoxLayout*>(FinToMapPanel->layout())->addStretch(0);

    // The check boxes are stored properties of the window, as designed.
    const std::pair<QCheckBox*, bool> stored[] = {
        {FindonMap, true}, {MapPanelHeight, false}, {GlobeProjectionType, true}, {GlobeShadow, true}};
    for (const auto& [box, checked] : stored) {
        const QString name = box->objectName() + QStringLiteral("_Checked");
        box->setChecked(storage_.ReadValue(kWindow, name, checked).toBool());
        connect(box, &QCheckBox::toggled, this,
                [this, name](bool on) { storage_.SaveValue(kWindow, name, on); });
    }
    connect(FindonMap, &QCheckBox::clicked, this, [this] { windowActions_.ArrangeLayoutReported(); });
    connect(MapPanelHeight, &QCheckBox::clicked, this, [this] { GlobeProjectionTypeClick(); });
    connect(GlobeProjectionType, &QCheckBox::clicked, this, [this] { GlobeProjectionTypeClick(); });
    connect(GlobeShadow, &QCheckBox::clicked, this, [this] { GlobeShadowClick(); });
    connect(SpinButton1Up, &QToolButton::clicked, this, [this] { SpinButton1UpClick(); });
    connect(SpinButton1Down, &QToolButton::clicked, this, [this] { SpinButton1DownClick(); });
    connect(items_.get(), &LayoutMenuItems::FindOnMapWanted, FindonMap, &QCheckBox::setChecked);
}

// The program's own moves and sizes of the window are never stored as the operator's, nor the window
// system's answers to them, which follow a little later. The outermost one ends FLayoutBusy.
auto MainWindowArranger::OwnMoves() {
    ++ownMoves_;
    windowState_.FLayoutBusy = true;
    return qScopeGuard([this] {
        if (--ownMoves_ == 0)
            windowState_.FLayoutBusy = false;
        settling_.start();
    });
}

void MainWindowArranger::ArrangeLayout() {
    // Also while a box says why a panel went to its tab: what the window system answers to the
    // layout's moves meanwhile is no move of the operator's.
    const auto ownMoves = OwnMoves();
    // A panel under the log has its line there beside the log's rows, or shows in its tab: until
    // the operator chooses the panels, beside the rows the log keeps, one fewer at a time.
    const bool automatic = AutomaticLogPanels();
    if (automatic)
        items_->TakeDesignedLogPanels();
    LayOut();
    // Also the click of what shows already: "None" on a screen that sent the panels to their tabs.
    const bool clicked = items_->TakeLogPanelsClicked();
    const bool chosenNow = !automatic && lastLogPanels_ && (clicked || items_->LogPanels() != *lastLogPanels_);
    if (chosenNow && !LogRowsFit(kLogRowsFewest)) {
        // The operator's new choice leaves the log too few rows: the panels stay as they were.
        items_->SetLogPanels(*lastLogPanels_);
        LayOut();
        host_.Dialogs().ShowMessage(QStringLiteral(
            "The screen is too low for this panel under the log: the panels there stay as they were."));
    } else if (!LogRowsFit(RowsKept(automatic), UnframedSlack())) {
        // What has no room goes to its tab; the operator's own choice (made on a higher screen or
        // with larger fonts) only with a word, and for this run only: it stays as stored.
        while (!LogRowsFit(RowsKept(automatic), UnframedSlack()) && items_->DropLogPanel(!automatic))
            LayOut();
        if (!automatic)
            host_.Dialogs().ShowMessage(QStringLiteral(
                "The screen is too low for the panels chosen under the log: they show in their tabs."));
    } else if (chosenNow) {
        items_->KeepLogPanelsChosen();
    }
    lastLogPanels_ = items_->LogPanels();
}

int MainWindowArranger::RowsKept(bool automatic) {
    // A start measures the operator's panels as the choice did: what a choice refuses, a start
    // sends to the tabs.
    return automatic ? kLogRowsAtLeast : kLogRowsFewest;
}

bool MainWindowArranger::LogRowsFit(int rows, int slack) const {
    LogPageHeights::Input input = LogPageInput(false);
    input.Page += slack;
    input.GridLeast = LogGridHeight(rows);
    return LogPageHeights::Fits(input);
}

int MainWindowArranger::UnframedSlack() const {
    // Until the window system frames the window, the screen's height holds a guess of its title
    // bar: what could have its room without it waits for the framed window (FitFramedWindow), so a
    // start does not send away for a few pixels what the choice gave room to.
    if (!fitPending_)
        return 0;
    const QMargins guess = WindowPlacement::FrameOf(window_);
    return guess.top() + guess.bottom();
}

bool MainWindowArranger::AutomaticLogPanels() {
    if (items_->LogPanelsChosen())
        return false;
    // Items set otherwise than by this layout are a choice too.
    if (lastLogPanels_ && items_->LogPanels() != *lastLogPanels_) {
        items_->SetLogPanelsChosen();
        return false;
    }
    return true;
}

int MainWindowArranger::NonStandardLeastWidth() const {
    const QLayout* central = window_.centralWidget()->layout();
    const QMargins margins = central ? central->contentsMargins() : QMargins();
    const int spacing = central ? std::max(0, central->spacing()) : 0;
    return margins.left() + margins.right() + spacing + Panel3->minimumSizeHint().width() + kLogWidthAtLeast;
}

bool MainWindowArranger::LogFitsBesideEntry() const {
    const QRect area = AvailableArea();
    if (!area.isValid())
        return true;
    const QMargins frame = WindowPlacement::FrameOf(window_);
    return area.width() - frame.left() - frame.right() >= NonStandardLeastWidth();
}

void MainWindowArranger::LayOut() {
    // The non-standard interface only where the log has its width beside the entry's column.
    if (Mode() == InterfaceMode::NonStandard && !LogFitsBesideEntry())
        items_->KeepStandardInterface();
    controls_.PageControl1->setCurrentIndex(0);
    // Every interface starts from the same limits, so none keeps what another one fixed;
    // a minimum height of 0 leaves the height to the window's own layout.
    window_.setMinimumSize(kMinimumWidth, 0);
    window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Cleared whatever happens: a failed layout must not keep positions from being stored.
    const auto ownMoves = OwnMoves();
    const QSignalBlocker quietFind(FindonMap);
    ArrangeMapPanel();
    LogDopPanel0->hide();
    LogDopPanel->hide();
    LogDopPanel1->hide();
    const InterfaceMode mode = Mode();
    ApplyMode(mode);
    ApplyWindowGeometry(mode);
    ArrangePanels();
    if (mode == InterfaceMode::ManyWindows)
        HoldEntryHeight();
    ShareColumnHeight();
    // The window system tells the frame's size only once it shows the window: fitted again then.
    fitPending_ = window_.frameGeometry() == window_.geometry();
}

void MainWindowArranger::ShareColumnHeight() {
    if (Mode() != InterfaceMode::Standard)
        return;
    QWidget* entry = Panel3->widget(0);
    QWidget* previous = nullptr;
    int shown = 0;
    for (int i = 0; i < Panel3->count(); ++i) {
        QWidget* widget = Panel3->widget(i);
        if (!widget->isVisibleTo(Panel3))
            continue;
        ++shown;
        if (i > 0 && widget != FinToMapPanel && widget != GridPanel)
            previous = widget;
    }
    // The window's menu, tool and status bars around the column, at the window's present size.
    if (window_.layout())
        window_.layout()->activate();
    const int bars = window_.height() - window_.centralWidget()->height();
    ColumnHeights::Input input;
    input.Column = window_.height() - bars - Panel3->handleWidth() * std::max(0, shown - 1);
    input.Entry = {entry->minimumSizeHint().height(), entry->sizeHint().height()};
    if (previous)
        input.Previous = {previous->minimumSizeHint().height(), previous->sizeHint().height()};
    input.MapArea = FinToMapPanel->isVisibleTo(Panel3) ? kMapAreaHeight : 0;
    // The log's page: its tabs, the grid's header and rows, and the panels under the grid with a
    // line each.
    const int tabs = controls_.PageControl1->tabBar()->sizeHint().height();
    const LogPageHeights::Input page = LogPageInput(false);
    const int least = LogPageHeights::PanelsLeast(page);
    const int under = least > 0 ? Splitter2->handleWidth() + least : 0;
    input.Log = {tabs + page.GridLeast + under, tabs + page.GridWanted + under};
    ColumnHeights::Heights heights = ColumnHeights::Share(input);
    // The map area shows with room for its bar and some globe, or gives the room to the log.
    if (input.MapArea > 0 && heights.MapArea < FinToMapPanel->minimumSizeHint().height()) {
        heights.Log += heights.MapArea;
        heights.MapArea = 0;
        FinToMapPanel->hide();
    }
    FinToMapPanel->setFixedHeight(heights.MapArea);
    QList<int> sizes;
    for (int i = 0; i < Panel3->count(); ++i) {
        QWidget* widget = Panel3->widget(i);
        sizes << (widget == entry           ? heights.Entry
                  : widget == previous      ? heights.Previous
                  : widget == FinToMapPanel ? heights.MapArea
                  : widget == GridPanel     ? heights.Log
                                            : 0);
    }
    Panel3->setSizes(sizes);
    ClampLogPanels();
}

int MainWindowArranger::LogPageSpace() const {
    // A splitter lays its widgets out at once when its size changes; a panel area shown just now
    // has no size yet, so the page is the splitter's height without the handle.
    return Splitter2->height() - (LogDopPanel0->isVisibleTo(LogGrid) ? Splitter2->handleWidth() : 0);
}

int MainWindowArranger::LogGridHeight(int rows) const {
    return ViewHeight(*controls_.DBGrid1, rows);
}

namespace {

// The panel a place under the log holds.
QWidget* Held(const QWidget* place) {
    const QLayout* layout = place->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        QWidget* panel = layout->itemAt(i)->widget();
        if (panel && !panel->isHidden())
            return panel;
    }
    return nullptr;
}

} // namespace

LogPageHeights::Input MainWindowArranger::LogPageInput(bool stored) const {
    LogPageHeights::Input input;
    input.Page = LogPageSpace();
    input.GridLeast = LogGridHeight(kLogRowsAtLeast);
    input.GridFewest = LogGridHeight(kLogRowsFewest);
    input.GridWanted = LogGridHeight(kLogRowsWanted);
    input.InnerHandle = LogDopPanel0->handleWidth();
    if (!LogDopPanel0->isVisibleTo(LogGrid))
        return input;
    const auto measure = [this](QWidget* place, int& least, int& wanted) {
        QWidget* panel = place->isVisibleTo(LogGrid) ? Held(place) : nullptr;
        if (!panel)
            return;
        least = std::max(1, PanelLeastHeight(*panel));
        wanted = std::max(least, panel->sizeHint().height());
    };
    measure(LogDopPanel, input.DopLeast, input.DopWanted);
    measure(LogDopPanel1, input.Dop1Least, input.Dop1Wanted);
    const InterfaceMode mode = Mode();
    if (stored) {
        input.Dop0 = ReadInt(LogDopPanel0HeightName(mode));
        if (mode != InterfaceMode::ManyWindows)
            input.Dop1 = ReadInt(LogDopPanel1HeightName(mode));
    } else {
        input.Dop0 = LogDopPanel0->height();
        input.Dop1 = LogDopPanel1->height();
    }
    return input;
}

int MainWindowArranger::EntryWidth(const QRect& area, const QMargins& frame) const {
    // Never wider than the screen's free area: the entry gives up its spare width first,
    // down to the smallest its fields can take.
    const QWidget* entry = Panel3->widget(0);
    const int room = area.isValid() ? area.width() - frame.left() - frame.right() : QWIDGETSIZE_MAX;
    return std::max(entry->minimumSizeHint().width(),
                    std::min(std::max(kMinimumWidth, entry->sizeHint().width()), room));
}

void MainWindowArranger::FitFramedWindow() {
    // The size a start fits to the screen is the screen's, not the operator's: it is not stored.
    const auto ownMoves = OwnMoves();
    const QRect area = AvailableArea();
    const InterfaceMode mode = Mode();
    // Before the frame is drawn a window is placed by its inside, or by the window system where
    // it is not moved: the frame goes where every later layout puts it.
    MoveToStoredPosition(mode);
    if (mode == InterfaceMode::Standard) {
        const int width = EntryWidth(area, WindowPlacement::FrameOf(window_));
        HoldWidth(width);
    }
    // A window never sized by the operator, or sized higher than this screen, fills the screen's
    // height with its frame as drawn.
    if (mode != InterfaceMode::ManyWindows && area.isValid()) {
        const QMargins frame = WindowPlacement::FrameOf(window_);
        const int room = area.bottom() + 1 - window_.y() - frame.top() - frame.bottom();
        const int stored = ReadInt(WindowPositionNames(mode).Height);
        window_.resize(window_.width(), stored == 0 ? room : std::min(stored, room));
    }
    WindowPlacement::FitInto(window_, area);
    ShareColumnHeight();
    // The frame took room from the log page: a panel that lost its line there goes to its tab.
    if (!LogRowsFit(RowsKept(AutomaticLogPanels())))
        ArrangeLayout();
}

void MainWindowArranger::FollowEntryWidth() {
    if (Mode() != InterfaceMode::Standard)
        return;
    const auto ownMoves = OwnMoves();
    // The entry measures its new texts first: its layouts keep their last size hints until their next pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int width = EntryWidth(AvailableArea(), WindowPlacement::FrameOf(window_));
    if (width != window_.width())
        HoldWidth(width);
}

void MainWindowArranger::HoldWidth(int width) {
    window_.setMinimumWidth(width);
    window_.setMaximumWidth(width);
    window_.resize(width, window_.height());
}

void MainWindowArranger::ApplyMode(InterfaceMode mode) {
    if (mode == InterfaceMode::ManyWindows) {
        // The map gives way on a low screen rather than push the window past its bottom.
        FinToMapPanel->setMinimumHeight(1);
        FinToMapPanel->setMaximumHeight(QWIDGETSIZE_MAX);
        LogPanelNew->hide();
        ShowGridForm();
        MoveInto(GridPanel, gridForm_->GridPanel2);
        Panel3->setStretchFactor(Panel3->indexOf(FinToMapPanel), 1);
        return;
    }
    CloseGridForm();
    // The map area has a fixed height only in the standard interface, where the log fills the rest;
    // there it takes only what the log leaves (ShareColumnHeight), so it never makes the window
    // higher than the screen.
    FinToMapPanel->setMinimumHeight(mode == InterfaceMode::Standard ? 0 : 1);
    FinToMapPanel->setMaximumHeight(mode == InterfaceMode::Standard ? kMapAreaHeight : QWIDGETSIZE_MAX);
    if (mode == InterfaceMode::Standard) {
        // The window is as wide as the entry here: a log column beside it would take the entry's room.
        LogPanelNew->hide();
        Panel3->insertWidget(Panel3->count(), GridPanel);
        GridPanel->show();
        Panel3->setStretchFactor(Panel3->indexOf(FinToMapPanel), 0);
        Panel3->setStretchFactor(Panel3->indexOf(GridPanel), 1);
        return;
    }
    LogPanelNew->show();
    LogPanelNew->setMinimumWidth(kLogWidthAtLeast);
    MoveInto(GridPanel, LogPanelNew);
    Panel3->setStretchFactor(Panel3->indexOf(FinToMapPanel), 1);
}

void MainWindowArranger::MoveToStoredPosition(InterfaceMode mode) {
    // A position never stored is 0: the screen's top-left corner.
    const PositionNames names = WindowPositionNames(mode);
    window_.move(ReadInt(names.Left), ReadInt(names.Top));
    WindowPlacement::KeepOnScreen(window_);
}

void MainWindowArranger::ApplyWindowGeometry(InterfaceMode mode) {
    const PositionNames names = WindowPositionNames(mode);
    MoveToStoredPosition(mode);
    QSize size = window_.size();
    if (mode == InterfaceMode::ManyWindows) {
        if (!sizeBeforeManyWindows_.isValid())
            sizeBeforeManyWindows_ = size;
    } else if (sizeBeforeManyWindows_.isValid()) {
        // The entry-only height was the layout's own, never the operator's: an interface
        // without a stored size gets back the size the window had before.
        size = std::exchange(sizeBeforeManyWindows_, QSize());
    }
    const int width = ReadInt(names.Width);
    int height = ReadInt(names.Height);
    const QRect area = AvailableArea();
    const QMargins frame = WindowPlacement::FrameOf(window_);
    if (height == 0 && mode != InterfaceMode::ManyWindows) {
        // Never sized by the operator: as high as the screen, so the log under the entry shows its rows.
        height = std::max(0, area.bottom() + 1 - window_.y() - frame.top() - frame.bottom());
    }
    window_.resize(width != 0 ? width : size.width(), height != 0 ? height : size.height());
    const int entryWidth = EntryWidth(area, frame);
    switch (mode) {
    case InterfaceMode::ManyWindows:
        // The height follows once the panels are placed (HoldEntryHeight).
        window_.resize(entryWidth, window_.height());
        break;
    case InterfaceMode::Standard:
        // The width is fixed in this interface.
        HoldWidth(entryWidth);
        break;
    case InterfaceMode::NonStandard: {
        // The log beside the column keeps its width: the window is never narrower than both at their
        // narrowest; one the operator never sized leaves the column its own width too.
        const int least = NonStandardLeastWidth();
        window_.setMinimumWidth(least);
        const bool columnSqueezed = width == 0 && window_.width() - Panel3->sizeHint().width() < kLogWidthAtLeast;
        if (window_.width() < least || columnSqueezed) {
            const int available = area.isValid() ? area.width() : 1400;
            window_.resize(std::max(least, available - window_.x() - 10), window_.height());
        }
        break;
    }
    }
    WindowPlacement::FitInto(window_, area);
}

void MainWindowArranger::HoldEntryHeight() {
    // Only the entry, the summary strip under it and the map area when wanted stay in this
    // window; it takes their own height and keeps it, so nothing is stretched to fill it.
    // The layouts up to the window keep their last size hints until their next pass, which
    // would still count the panels just moved out or hidden.
    Panel3->updateGeometry();
    window_.centralWidget()->updateGeometry();
    FollowEntryHeight();
}

void MainWindowArranger::FollowEntryHeight() {
    // Never higher than the screen's free area with the title bar: the entry gives way.
    const QRect area = AvailableArea();
    const QMargins frame = WindowPlacement::FrameOf(window_);
    const int room = area.isValid() ? area.height() - frame.top() - frame.bottom() : QWIDGETSIZE_MAX;
    const int height = std::min(window_.sizeHint().height(), room);
    if (window_.minimumHeight() == height && window_.maximumHeight() == height)
        return;
    window_.setFixedHeight(height);
    window_.resize(window_.width(), height);
}

bool MainWindowArranger::eventFilter(QObject* watched, QEvent* event) {
    // Once the window system has framed the window, the window fits the screen with its frame.
    if (fitPending_ && watched == &window_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        window_.isVisible() && window_.frameGeometry() != window_.geometry()) {
        fitPending_ = false;
        FitFramedWindow();
    }
    // The window's layout asks for a new pass once a size hint below it changed.
    if (event->type() == QEvent::LayoutRequest && watched == &window_ && !windowState_.FLayoutBusy &&
        Mode() == InterfaceMode::ManyWindows)
        FollowEntryHeight();
    return QObject::eventFilter(watched, event);
}

void MainWindowArranger::ShowGridForm() {
    if (!gridForm_) {
        gridForm_ = new TfmGridPanelForm(&window_);
        connect(gridForm_, &TfmGridPanelForm::GeometryChanged, this, [this] { StoreGridFormGeometry(); });
        // The log area goes home before the window goes, and the interface follows.
        connect(gridForm_, &TfmGridPanelForm::Closing, this, [this] {
            if (GridPanel->parentWidget() == gridForm_->GridPanel2)
                Panel3->addWidget(GridPanel);
        });
    }
    const int width = ReadInt("LogFormWidthNoSt2");
    const int height = ReadInt("LogFormHeightNoSt2");
    if (width != 0 || height != 0)
        gridForm_->resize(width != 0 ? width : gridForm_->width(),
                          height != 0 ? height : gridForm_->height());
    if (storage_.HasValue(kWindow, QStringLiteral("LogFormLeftNoSt2"))) {
        gridForm_->move(ReadInt("LogFormLeftNoSt2"), ReadInt("LogFormTopNoSt2"));
        WindowPlacement::KeepOnScreen(*gridForm_);
    } else if (!gridForm_->isVisible()) {
        // Never placed by the operator: beside the entry, which stays in this window.
        WindowPlacement::PlaceBeside(*gridForm_, window_, kSmallestSeparateWindow);
    }
    gridForm_->show();
}

void MainWindowArranger::CloseGridForm() {
    if (gridForm_)
        gridForm_->close();
    Panel3->addWidget(GridPanel);
}

void MainWindowArranger::StoreGridFormGeometry() {
    if (!gridForm_ || !gridForm_->isVisible() || windowState_.FLayoutBusy || settling_.isActive())
        return;
    SaveInt("LogFormLeftNoSt2", gridForm_->x());
    SaveInt("LogFormTopNoSt2", gridForm_->y());
    SaveInt("LogFormWidthNoSt2", gridForm_->width());
    SaveInt("LogFormHeightNoSt2", gridForm_->height());
}

void MainWindowArranger::PlacePreviousContacts(Place place) {
    switch (place) {
    case Place::LogDopPanel:
        MoveInto(PreviouscontactPanel, LogDopPanel);
        break;
    case Place::LogDopPanel1:
        MoveInto(PreviouscontactPanel, LogDopPanel1);
        break;
    case Place::MapArea:
        MoveInto(PreviouscontactPanel, FinToMapPanel);
        break;
    case Place::Home:
    case Place::OwnWindow:
        MoveInto(PreviouscontactPanel, Previous_contact);
        break;
    }
}

void MainWindowArranger::PlacePanel(QWidget* panel, QWidget* page, Place place,
                                    std::unique_ptr<PanelWindow>& window,
                                    const std::function<PanelWindow*()>& makeWindow) {
    if (!panel || !page)
        return;
    switch (place) {
    case Place::LogDopPanel:
        MoveInto(panel, LogDopPanel);
        break;
    case Place::LogDopPanel1:
        MoveInto(panel, LogDopPanel1);
        break;
    case Place::MapArea:
        MoveInto(panel, FinToMapPanel);
        break;
    case Place::OwnWindow:
        if (!window)
            window.reset(makeWindow());
        MoveInto(panel, &window->ClientPanel);
        window->show();
        return;
    case Place::Home:
        MoveInto(panel, page);
        break;
    }
    window.reset();
}

void MainWindowArranger::PlaceTelnetCluster(Place place) {
    PlacePanel(TelnetClusterPanel, TelnetClusterPage, place, telnetForm_,
               [this] { return new TfmTelnetForm(storage_, &window_); });
}

void MainWindowArranger::PlaceWwwCluster(Place place) {
    PlacePanel(WwwClusterPanel, WwwClusterPage, place, wwwForm_,
               [this] { return new TfmwwwDxClaster(storage_, &window_); });
}

void MainWindowArranger::ArrangePanels() {
    QTabWidget* pages = controls_.PageControl1;
    pages->hide();
    const auto showAgain = qScopeGuard([pages] { pages->show(); });
    World world;
    world.MMvariVisible = MMvariVisible;
    world.TelnetWindowExists = telnetForm_ != nullptr;
    world.WwwWindowExists = wwwForm_ != nullptr;
    world.StatisticsWindowVisible = StatisticPanel && StatisticsWindowVisible && StatisticsWindowVisible();
    const Plan plan = Arrange(items_->State(FindonMap->isChecked()), world);
    items_->Apply(plan.After);
    PlacePreviousContacts(plan.Where[PreviousPanel]);
    PlaceTelnetCluster(plan.Where[TelnetPanel]);
    PlaceWwwCluster(plan.Where[WwwPanel]);
    MoveInto(StatisticPanel, plan.Where[PanelPlacement::StatisticPanel] == Place::MapArea ? FinToMapPanel
                                                                                          : StatisticPage);
    // The panels in the map area share its height under the globe.
    auto* mapArea = static_cast<QVBoxLayout*>(FinToMapPanel->layout());
    for (QWidget* panel : {PreviouscontactPanel, TelnetClusterPanel, WwwClusterPanel, StatisticPanel}) {
        if (panel && panel->parentWidget() == FinToMapPanel)
            mapArea->setStretchFactor(panel, 1);
    }
    if (plan.MapAreaTaken)
        FinToMapPanel->show();
    const bool awardsInDop =
        AwardsPanel && plan.LogDopPanel && plan.Where[PanelPlacement::AwardsPanel] == Place::LogDopPanel;
    MoveInto(AwardsPanel, awardsInDop ? LogDopPanel : AwardsTabSheet);
    // A place under the log grid opens only for a panel that exists.
    const auto holds = [&plan, this](Place place) {
        return plan.Where[PreviousPanel] == place || (TelnetClusterPanel && plan.Where[TelnetPanel] == place) ||
               (WwwClusterPanel && plan.Where[WwwPanel] == place);
    };
    const bool inDop = plan.LogDopPanel && (holds(Place::LogDopPanel) || awardsInDop);
    const bool inDop1 = plan.LogDopPanel1 && holds(Place::LogDopPanel1);
    LogDopPanel0->setVisible(plan.LogDopPanel0 && (inDop || inDop1));
    LogDopPanel->setVisible(inDop);
    LogDopPanel1->setVisible(inDop1);
    pages->show();
    // The tab bar lays its tabs out again only while it is shown: a tab hidden before would leave a gap.
    const std::pair<QWidget*, Tab> tabs[] = {{Previous_contact, PreviousTab},
                                             {TelnetClusterPage, TelnetTab},
                                             {WwwClusterPage, WwwTab},
                                             {StatisticPage, StatisticTab}};
    for (const auto& [page, tab] : tabs) {
        if (page)
            pages->setTabVisible(pages->indexOf(page), plan.TabVisible[tab]);
    }
    ClampLogPanels();
    if (host_.LogModel().IsOpen())
        controls_.DBGrid1->GoLast();
    if (PlaceBandMaster)
        PlaceBandMaster();
    GlobeProjectionTypeClick();
}

void MainWindowArranger::ClampLogPanels() {
    const LogPageHeights::Input input = LogPageInput(true);
    if (input.Page <= 0)
        return; // not laid out yet
    const LogPageHeights::Heights heights = LogPageHeights::Share(input);
    // The limits hold while the operator drags: the splitters keep each part above its least.
    LogGridPanel->setMinimumHeight(heights.GridMinimum);
    LogDopPanel->setMinimumHeight(std::max(1, input.DopLeast));
    LogDopPanel1->setMinimumHeight(std::max(1, input.Dop1Least));
    if (!LogDopPanel0->isVisibleTo(LogGrid))
        return;
    Splitter2->setSizes({heights.Grid, heights.Dop0});
    if (input.DopLeast > 0 && input.Dop1Least > 0)
        LogDopPanel0->setSizes({heights.Dop0 - input.InnerHandle - heights.Dop1, heights.Dop1});
}

void MainWindowArranger::Splitter2Moved() {
    SaveInt(LogDopPanel0HeightName(Mode()), LogDopPanel0->height());
    ClampLogPanels();
}

void MainWindowArranger::Splitter1Moved() {
    SaveInt(LogDopPanel1HeightName(Mode()), LogDopPanel1->height());
    ClampLogPanels();
}

void MainWindowArranger::ArrangeMapPanel() {
    MapPanelHeight->setEnabled(false);
    GlobeProjectionType->setEnabled(true);
    const MapPlan plan = ArrangeMap(items_->State(FindonMap->isChecked()), MMvariVisible);
    QAction& showWorldMap = items_->Action(ShowWorldMap);
    showWorldMap.setEnabled(plan.ShowWorldMapEnabled);
    FindonMap->setEnabled(plan.FindOnMapEnabled);
    MapPanel->setVisible(plan.MapBarVisible);
    FinToMapPanel->setVisible(plan.MapAreaVisible);
    QWidget* globe = map_->Panel1;
    if (TelnetPages)
        TelnetPages->setTabVisible(TelnetPages->indexOf(TelnetMapPage), plan.Where == GlobePlace::MapTab);
    if (plan.Where == GlobePlace::MapTab && TelnetMapPage) {
        map_->hide();
        MoveInto(globe, TelnetMapPage);
        globe->setMinimumHeight(0);
        globe->setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (plan.Where == GlobePlace::DigiWindow && DigitalMapPanel) {
        map_->hide();
        MoveInto(globe, DigitalMapPanel);
        globe->setMinimumHeight(0);
        globe->setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (plan.Where == GlobePlace::MapWindow) {
        map_->TakeBackPanel();
        if (!map_->isVisible()) {
            if (map_->HasStoredPlace() || mapPlaced_)
                WindowPlacement::KeepOnScreen(*map_);
            else
                WindowPlacement::PlaceBeside(*map_, window_, kSmallestSeparateWindow);
            mapPlaced_ = true;
        }
        map_->show();
    } else {
        map_->hide();
        MoveInto(globe, FinToMapPanel);
        auto* layout = static_cast<QVBoxLayout*>(FinToMapPanel->layout());
        layout->setStretchFactor(globe, plan.GlobeFills ? 1 : 0);
        if (plan.GlobeFills) {
            globe->setMinimumHeight(0);
            globe->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    try {
        GlobeProjectionTypeClick();
    } catch (const std::exception&) {
        // The map keeps its last view.
    }
    FollowTelnetMapPage();
    controls_.FinMapTimer.start();
}

void MainWindowArranger::FollowTelnetMapPage() {
    if (!TelnetPages || !TelnetMapPage || map_->Panel1->parentWidget() != TelnetMapPage)
        return;
    if (TelnetPages->isTabVisible(TelnetPages->indexOf(TelnetMapPage)))
        MapPanel->setVisible(TelnetPages->currentWidget() == TelnetMapPage);
}

void MainWindowArranger::SizeMapPanel() {
    GlobeSizeInput input;
    input.MapWindowVisible = map_->isVisible();
    input.MMvariMap = MMvariVisible;
    input.Mode = Mode();
    input.ShowWorldMap = items_->Action(ShowWorldMap).isChecked();
    input.Map1 = items_->Action(Map1).isChecked();
    input.FindOnMap = FindonMap->isChecked();
    input.Globe = GlobeProjectionType->isChecked();
    input.GlobeMax = MapPanelHeight->isChecked();
    input.PanelWidth = map_->Panel1->width();
    const GlobeSize size = PanelPlacement::SizeMapPanel(input);
    MapPanelHeight->setEnabled(size.GlobeMaxEnabled);
    if (size.Height >= 0 && map_->Panel1->parentWidget() == FinToMapPanel)
        map_->Panel1->setFixedHeight(size.Height);
}

void MainWindowArranger::GlobeProjectionTypeClick() {
    SizeMapPanel();
    const bool zoomable = GlobeProjectionType->isChecked() && !MapPanelHeight->isChecked();
    SpinButton1Up->setEnabled(zoomable);
    SpinButton1Down->setEnabled(zoomable);
    Label5->setEnabled(zoomable);
    const bool spherical = GlobeProjectionType->isEnabled() ? GlobeProjectionType->isChecked() : true;
    map_->SetGlobeView(spherical);
    // The map window and the digital window's square panel show the whole map.
    const bool inDigitalWindow = DigitalMapPanel && map_->Panel1->parentWidget() == DigitalMapPanel;
    if (map_->isVisible() || inDigitalWindow) {
        map_->Globe->SetScaleFactor(0.0);
    } else if (GlobeProjectionType->isChecked()) {
        if (MapPanelHeight->isChecked() && MapPanelHeight->isEnabled())
            map_->Globe->SetScaleFactor(MapProjection::DefaultZoom);
        else if (!GlobeProjectionType->isEnabled())
            map_->Globe->SetScaleFactor(MapProjection::DefaultZoom);
    }
}

void MainWindowArranger::SpinButton1UpClick() {
    Zoom(true);
}

void MainWindowArranger::SpinButton1DownClick() {
    Zoom(false);
}

void MainWindowArranger::Zoom(bool in) {
    if (!GlobeProjectionType->isChecked())
        return;
    const double scale =
        map_->Globe->ScaleFactor() > 0.0 ? map_->Globe->ScaleFactor() : map_->StoredScaleFactor();
    map_->Globe->SetScaleFactor(in ? MapProjection::ZoomIn(scale) : MapProjection::ZoomOut(scale));
    map_->StoreScaleFactor(map_->Globe->ScaleFactor());
}

void MainWindowArranger::GlobeShadowClick() {
    map_->SetDayNightShadow(GlobeShadow->isChecked());
}

void MainWindowArranger::StoreWindowPosition() {
    if (!Storing())
        return;
    const PositionNames names = WindowPositionNames(Mode());
    SaveInt(names.Left, window_.x());
    SaveInt(names.Top, window_.y());
}

void MainWindowArranger::FormResize() {
    if (!Storing())
        return;
    const PositionNames names = WindowPositionNames(Mode());
    SaveInt(names.Width, window_.width());
    SaveInt(names.Height, window_.height());
    if (!GlobeProjectionType->isEnabled())
        map_->Globe->SetScaleFactor(0.0);
}
