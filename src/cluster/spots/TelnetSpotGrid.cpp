/*
 * Shows the stored spots in a sortable table and turns what the operator does there into signals.
 * Rows pass from the store's model through the band filter proxy_ and the group panel's Rows to
 * the grid, so a grid index has to go through SourceIndexOf() before it names a store row. A newly
 * stored spot becomes current, which can lead on to SpotPicked; double-click, Enter and the menu
 * lead to HandOverRequested. Menu switches are saved when triggered; the band switch acts on
 * proxy_ here, the others are announced with FilterSwitchesChanged.
 */
#include "cluster/spots/TelnetSpotGrid.h"

#include "cluster/ClusterSettingsKeys.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "core/BandTable.h"
#include "widgets/EventFilterRemoval.h"
#include "widgets/FormStorage.h"
#include "widgets/GridColumnsDialog.h"
#include "widgets/GridLayoutStore.h"
#include "widgets/GridRegistryLayout.h"
#include "widgets/SourceIndex.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Keys = ClusterSettingsKeys;

namespace {

// color.name() is "#rrggbb", so a colour's transparency does not reach the legend.
void Paint(QFrame& shape, const QColor& color) {
    shape.setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(color.name()));
}

} // namespace

TelnetSpotGrid::TelnetSpotGrid(TelnetSpotStore& store, const TBandTable& bands, FormStorage& storage,
                               QWidget* parent)
    : QWidget(parent), TelnetdxGrid(this), GroupPanel(TelnetdxGrid, this), Shape1(this), Shape2(this), TelnetPMenu(this), store_(store),
      bands_(bands), storage_(storage), delegate_(bands, TelnetSpotModel::ColDX, TelnetSpotModel::ColDXCC) {
    setObjectName(QStringLiteral("TabSheet6"));
    proxy_.setSourceModel(&store_.Model());
    TelnetdxGrid.setObjectName(QStringLiteral("TelnetdxGrid"));
    // Columns can be hidden and moved, and the selection model connected, only once the grid has
    // its model, so this comes before all of them.
    GroupPanel.SetSourceModel(&proxy_);
    TelnetdxGrid.setItemDelegate(&delegate_);
    TelnetdxGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    TelnetdxGrid.setSelectionMode(QAbstractItemView::SingleSelection);
    TelnetdxGrid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    TelnetdxGrid.setSortingEnabled(true);
    TelnetdxGrid.sortByColumn(TelnetSpotModel::ColDX, Qt::DescendingOrder);
    TelnetdxGrid.verticalHeader()->hide();
    TelnetdxGrid.horizontalHeader()->setStretchLastSection(true);
    for (const int hidden :
         {TelnetSpotModel::ColQSL, TelnetSpotModel::ColBandname, TelnetSpotModel::ColModename,
          TelnetSpotModel::ColID, TelnetSpotModel::ColMMVARImode, TelnetSpotModel::ColTrcvrmode,
          TelnetSpotModel::ColHint, TelnetSpotModel::ColPreferred, TelnetSpotModel::ColNeedToWork})
        TelnetdxGrid.setColumnHidden(hidden, true);
    // The comment column is moved last, where it stretches; the user column stands before it.
    TelnetdxGrid.horizontalHeader()->moveSection(TelnetSpotModel::Coluset, TelnetSpotModel::ColComments);
    // Loaded after the default hiding and moving, so that a stored layout has the last word.
    GridRegistryLayout::Attach(TelnetdxGrid).LoadFrom(LayoutKey());
    TelnetdxGrid.installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held. Mouse events arrive at the
    // viewport and keys at the grid, hence the two filters.
    TelnetdxGrid.viewport()->setMouseTracking(true);
    TelnetdxGrid.viewport()->installEventFilter(this);
    TelnetdxGrid.setContextMenuPolicy(Qt::CustomContextMenu);

    Shape1.setObjectName(QStringLiteral("Shape1"));
    Shape2.setObjectName(QStringLiteral("Shape2"));
    for (QFrame* shape : {&Shape1, &Shape2})
        shape->setFixedSize(14, 14);
    auto* legend = new QHBoxLayout;
    legend->setContentsMargins(4, 2, 4, 2);
    legend->addWidget(&Shape1);
    legend->addWidget(new QLabel(QStringLiteral("QSL is needed"), this));
    legend->addSpacing(12);
    legend->addWidget(&Shape2);
    legend->addWidget(new QLabel(QStringLiteral("A new country in BM"), this));
    legend->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&GroupPanel);
    layout->addWidget(&TelnetdxGrid, 1);
    layout->addLayout(legend);
    // Gives the legend the colours the delegate starts with, so both agree from the first paint.
    SetColors(delegate_.Colors());
    BuildMenu();

    // The spot clicked, even when a batch made another row current between the clicks.
    connect(&TelnetdxGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& clicked) {
        const QModelIndex spot = SourceIndexOf(clicked);
        if (!spot.isValid())
            return;
        TelnetdxGrid.setCurrentIndex(clicked);
        emit HandOverRequested(store_.Model().Row(spot.row()));
    });
    connect(&TelnetdxGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { TelnetPMenu.popup(TelnetdxGrid.viewport()->mapToGlobal(at)); });
    // The newest spot becomes current through SelectSpot(); that change of row then runs
    // PickCurrent(false), connected below.
    connect(&store_, &TelnetSpotStore::NewestSpotStored, this, &TelnetSpotGrid::SelectSpot);
    // Until the frame ends the grid keeps what it shows.
    connect(&store_, &TelnetSpotStore::BatchLoaded, this, [this] {
        // Painting is turned on again by the callback of frames_, not here.
        if (!frames_.Admit())
            TelnetdxGrid.setUpdatesEnabled(false);
    });
    connect(TelnetdxGrid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { PickCurrent(false); });
    connect(&TelnetdxGrid, &QAbstractItemView::clicked, this, [this] { PickCurrent(true); });
}

// Row changes come with false, clicks with true, and just one kind counts at a time. With
// Statistic on, a click on another row arrives as both, but only the row change emits, so one
// click gives one signal.
void TelnetSpotGrid::PickCurrent(bool clicked) {
    // A click on the current row changes no row: with "Statistic" it picks nothing new.
    if (clicked == store_.Settings().Statistic)
        return;
    const int row = CurrentSourceRow();
    if (row >= 0)
        emit SpotPicked(row);
}

void TelnetSpotGrid::SetUpItem(QAction& item, const char* name, const QString& text, bool checkable,
                               bool checked) {
    // The object name is set first because it is part of the settings key; checked is merely the
    // default for a switch with nothing stored.
    item.setObjectName(QLatin1String(name));
    item.setText(text);
    item.setCheckable(checkable);
    if (checkable)
        item.setChecked(
            storage_.ReadValue(QString(Keys::MainWindow), item.objectName() + Keys::CheckedSuffix, checked)
                .toBool());
}

void TelnetSpotGrid::StoreItem(const QAction& item) {
    storage_.SaveValue(QString(Keys::MainWindow), item.objectName() + Keys::CheckedSuffix, item.isChecked());
}

// States are restored before the actions are connected, and setChecked() does not emit triggered
// in any case, so building the menu neither writes settings nor announces a change.
void TelnetSpotGrid::BuildMenu() {
    TelnetPMenu.setObjectName(QStringLiteral("TelnetPMenu"));
    SetUpItem(PutintheCallsign2, "PutintheCallsign2", QStringLiteral("Put in the Callsign"), false, false);
    SetUpItem(Deletespotter1, "Deletespotter1", QStringLiteral("Delete spotter"), false, false);
    SetUpItem(ColumnsCustomizing4, "ColumnsCustomizing4", QStringLiteral("Columns Customizing"), false, false);
    SetUpItem(Useonlycurrentband, Keys::Useonlycurrentband.data(), QStringLiteral("Use only current band"),
              true, false);
    SetUpItem(DonotshowrepeatedQSOs1, Keys::DonotshowrepeatedQSOs1.data(),
              QStringLiteral("Do not show repeated QSOs"), true, false);
    SetUpItem(Showonlynewcountries1, Keys::Showonlynewcountries1.data(),
              QStringLiteral("Show only new countries"), true, false);
    SetUpItem(ShowonlyneededQSL1, Keys::ShowonlyneededQSL1.data(), QStringLiteral("Show only needed QSL"),
              true, false);
    SetUpItem(None2, Keys::None2.data(), QStringLiteral("None"), true, true);
    for (QAction* item : {&Showonlynewcountries1, &ShowonlyneededQSL1, &None2})
        showOnly_.addAction(item);
    // The stored values can leave all three off, for instance when None2 was saved as off and the
    // others have no entry.
    if (!showOnly_.checkedAction())
        None2.setChecked(true);
    TelnetPMenu.addAction(&PutintheCallsign2);
    TelnetPMenu.addAction(&Deletespotter1);
    TelnetPMenu.addAction(&ColumnsCustomizing4);
    TelnetPMenu.addSeparator();
    TelnetPMenu.addAction(&Useonlycurrentband);
    TelnetPMenu.addAction(&DonotshowrepeatedQSOs1);
    QMenu* showOnly = TelnetPMenu.addMenu(QStringLiteral("Show Only..."));
    showOnly->addActions(showOnly_.actions());

    connect(&TelnetPMenu, &QMenu::aboutToShow, this, [this] {
        // Asked at each opening, since the page may have changed meanwhile; the filter switches
        // are not touched by it.
        const bool dxPage = !DxPageActive || DxPageActive();
        for (QAction* item : {&Deletespotter1, &ColumnsCustomizing4, &PutintheCallsign2})
            item->setEnabled(dxPage);
    });
    connect(&PutintheCallsign2, &QAction::triggered, this, &TelnetSpotGrid::HandOverCurrent);
    connect(&ColumnsCustomizing4, &QAction::triggered, this, &TelnetSpotGrid::CustomizeColumns);
    connect(&Deletespotter1, &QAction::triggered, this, [this] { store_.DeleteSpotter(CurrentSourceRow()); });
    // This switch works on the grid's proxy alone, so no FilterSwitchesChanged is sent; entryBand_
    // is the text from the last ApplySpotBandFilter() call.
    connect(&Useonlycurrentband, &QAction::triggered, this, [this] {
        StoreItem(Useonlycurrentband);
        ApplySpotBandFilter(entryBand_);
    });
    connect(&DonotshowrepeatedQSOs1, &QAction::triggered, this, [this] {
        StoreItem(DonotshowrepeatedQSOs1);
        emit FilterSwitchesChanged();
    });
    for (QAction* item : showOnly_.actions()) {
        connect(item, &QAction::triggered, this, [this] {
            // Checking one item unchecks another without a triggered signal for it, so the whole
            // group is saved; otherwise two could be stored as on.
            for (const QAction* each : showOnly_.actions())
                StoreItem(*each);
            emit FilterSwitchesChanged();
        });
    }
}

void TelnetSpotGrid::SetColors(const SpotColors& colors) {
    delegate_.SetColors(colors);
    Paint(Shape1, colors.QslNeeded);
    Paint(Shape2, colors.NewInBandMap);
    // Colours are not model data, so no dataChanged asks the view for a repaint.
    TelnetdxGrid.viewport()->update();
}

void TelnetSpotGrid::ApplySpotBandFilter(const QString& entryBandText) {
    // Remembered even with the switch off, so that turning it on later has a band to use. While a
    // filter is in force, a new entry band is only noted here.
    entryBand_ = entryBandText;
    if (!Useonlycurrentband.isChecked()) {
        proxy_.SetBand(QString());
        return;
    }
    if (!proxy_.FilterActive())
        proxy_.SetBand(bands_.FrequencyToDigiBand(entryBandText));
}

// The result is a row of the store's model and holds until rows are removed; the first line of the
// sorted grid may well be store row 37.
int TelnetSpotGrid::CurrentSourceRow() const {
    const QModelIndex current = SourceIndexOf(TelnetdxGrid.currentIndex());
    return current.isValid() ? current.row() : -1;
}

// Takes an id because rows shift when spots are deleted. RowOfId() does not see appends still held
// back, so such a spot is passed over; one hidden by the band filter maps to an invalid index and
// leaves the current row alone.
void TelnetSpotGrid::SelectSpot(int id) {
    const int row = store_.Model().RowOfId(id);
    if (row < 0)
        return;
    const QModelIndex shown =
        GroupPanel.Rows.mapFromSource(proxy_.mapFromSource(store_.Model().index(row, TelnetSpotModel::ColDX)));
    if (shown.isValid())
        TelnetdxGrid.setCurrentIndex(shown);
}

void TelnetSpotGrid::ShowHoverHint(const QPoint& at) {
    QWidget* viewport = TelnetdxGrid.viewport();
    // Cleared first, so the hint of the last spot does not linger over empty space or an unknown
    // call.
    viewport->setToolTip(QString());
    const QModelIndex cell = SourceIndexOf(TelnetdxGrid.indexAt(at));
    // HoverHint may be unset, and calling an empty std::function throws.
    if (!cell.isValid() || !HoverHint)
        return;
    if (const QString hint = HoverHint(store_.Model().Row(cell.row()).DX); !hint.isEmpty()) {
        viewport->setToolTip(QLatin1Char('\n') + hint);
        // Sent again on each mouse move over the spot, not once per row.
        emit SpotHovered(cell.row());
    }
}

void TelnetSpotGrid::HandOverCurrent() {
    const int row = CurrentSourceRow();
    if (row >= 0)
        emit HandOverRequested(store_.Model().Row(row));
}

void TelnetSpotGrid::CustomizeColumns() {
    emit ClearWindowRequested();
    // A column hidden here comes back through the same window.
    TelnetdxGrid.horizontalHeader()->show();
    // columnsDialog_ is a QPointer, which becomes null by itself when the dialog is destroyed.
    GridColumnsDialog::Open(TelnetdxGrid, columnsDialog_, ColumnsCustomizing4.text());
}

TelnetSpotGrid::~TelnetSpotGrid() {
    // The filters go before the members do: an event sent during the grid's destruction could
    // otherwise reach eventFilter() with part of this object already gone. The layout is saved in
    // the body because the columns still exist here.
    RemoveEventFilters(*this);
    GridRegistryLayout::Attach(TelnetdxGrid).SaveTo(LayoutKey());
}

// Loading and saving share this key; if they differed, a saved layout would not be found at the
// next start.
QString TelnetSpotGrid::LayoutKey() {
    return GridLayoutStore::CommonKey(QStringLiteral("TelnetdxGrid"));
}

bool TelnetSpotGrid::eventFilter(QObject* watched, QEvent* event) {
    // The event's position is in viewport coordinates, as indexAt() expects. The move is not
    // swallowed, so the view still gets it.
    if (watched == TelnetdxGrid.viewport() && event->type() == QEvent::MouseMove)
        ShowHoverHint(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (watched == &TelnetdxGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true keeps the key from the table view, which would otherwise handle it as
            // well.
            HandOverCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
