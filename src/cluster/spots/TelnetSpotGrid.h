#pragma once

#include "cluster/spots/SpotBandFilterProxy.h"
#include "cluster/spots/SpotColorDelegate.h"
#include "platform/FrameGate.h"
#include "widgets/GridGroupPanel.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QMenu>
#include <QTableView>
#include <QPointer>
#include <QWidget>

#include <functional>

class GridColumnsDialog;
class FormStorage;
class TBandTable;
class TelnetSpotStore;
struct TelnetSpot;

// The "DX" page of the cluster panel: the spot grid TelnetdxGrid over the
// spot store, its colour legend and its menu. The menu's switches are kept
// in the settings store; a change is announced for the store to re-read.
class TelnetSpotGrid : public QWidget {
    Q_OBJECT
public:
    TelnetSpotGrid(TelnetSpotStore& store, const TBandTable& bands, FormStorage& storage,
                   QWidget* parent = nullptr);
    // Keeps the operator's column widths, order and sort for the next run.
    ~TelnetSpotGrid() override;

    QTableView TelnetdxGrid;
    GridGroupPanel GroupPanel; // above the grid, toggled by the panel's TelnetdxGridShowGP
    QFrame Shape1; // legend "QSL is needed"
    QFrame Shape2; // legend "A new country in BM"
    QMenu TelnetPMenu;
    QAction PutintheCallsign2;      // "Put in the Callsign"
    QAction Deletespotter1;         // "Delete spotter"
    QAction ColumnsCustomizing4;    // "Columns Customizing"
    QAction Useonlycurrentband;     // "Use only current band"
    QAction DonotshowrepeatedQSOs1; // "Do not show repeated QSOs"
    QAction Showonlynewcountries1;  // "Show only new countries"
    QAction ShowonlyneededQSL1;     // "Show only needed QSL"
    QAction None2;                  // "None"

    SpotBandFilterProxy& Proxy() { return proxy_; }
    SpotColorDelegate& Delegate() { return delegate_; }
    void SetColors(const SpotColors& colors);

    // The entry's band field changed (or the filter was switched): with
    // "Use only current band" the grid keeps to that band; a band filter
    // already in force stays.
    void ApplySpotBandFilter(const QString& entryBandText);
    // The source row of the grid's current row; -1 when none.
    int CurrentSourceRow() const;
    // Country and continent of a hovered call ("Italy, EU"); empty when unknown.
    std::function<QString(const QString& call)> HoverHint;
    // The row of the store with this id becomes current.
    void SelectSpot(int id);
    // Whether the cluster panel shows the "DX" page; the page's own commands
    // of the menu are enabled only then. Unset: always.
    std::function<bool()> DxPageActive;
    // The current row handed over: double-click, Enter, "Put in the Callsign".
    void HandOverCurrent();

signals:
    void HandOverRequested(const TelnetSpot& spot);
    // The mouse rests on the spot of this store row, a call of a known territory.
    void SpotHovered(int row);
    // The spot of this store row is to be looked at: with "Statistic" every
    // change of the current row (a batch's newest spot, the keys, a click),
    // without it only a click on a row.
    void SpotPicked(int row);
    // A menu switch of the spot filters changed; the store reads them again.
    void FilterSwitchesChanged();
    // Customizing the columns starts from an empty cluster window.
    void ClearWindowRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString LayoutKey();
    void CustomizeColumns();
    void ShowHoverHint(const QPoint& at);
    void BuildMenu();
    void SetUpItem(QAction& item, const char* name, const QString& text, bool checkable, bool checked);
    void StoreItem(const QAction& item);
    void PickCurrent(bool clicked);

    TelnetSpotStore& store_;
    const TBandTable& bands_;
    FormStorage& storage_;
    QPointer<GridColumnsDialog> columnsDialog_;
    SpotBandFilterProxy proxy_;
    SpotColorDelegate delegate_;
    QActionGroup showOnly_{this};
    QString entryBand_;
    // Batches that follow each other within a frame are painted together at its end.
    FrameGate frames_{[this] { TelnetdxGrid.setUpdatesEnabled(true); }, this};
};
