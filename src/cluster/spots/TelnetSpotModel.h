#pragma once

#include "cluster/spots/TelnetSpot.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

// The telnet spot table as the spot grid shows it. Every column of a row
// answers the row's status roles, so a delegate colours a cell from its own
// row alone, through any proxy.
class TelnetSpotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        ColDXCC,
        ColQSL,
        ColDX,
        ColBandname,
        ColFreq,
        ColSpotter,
        ColModename,
        ColTime,
        ColComments,
        ColID,
        ColMMVARImode,
        ColTrcvrmode,
        ColHint,
        ColPreferred,
        Coluset,
        ColNeedToWork,
        ColumnCount
    };
    enum Role {
        StatusRole = Qt::UserRole + 1, // int
        HintRole,                      // QString
        QslRole,                       // QString
        NeedToWorkRole,                // int
        FreqRole,                      // double kHz
        BandRole,                      // QString
        IdRole,                        // int
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<TelnetSpot>& Rows() const { return rows_; }
    const TelnetSpot& Row(int row) const { return rows_.at(row); }
    int RowOfId(int id) const;
    // The row of the id among the rows and those still waiting to enter (they follow the rows).
    int StoredRowOfId(int id) const;
    // The status cell's text: "DXCC" new country, "BM" new band and mode, "B" new band, "M" new mode.
    static QString StatusMark(int status);

    // Each change is told to the views as it happens, so a sorted view
    // places only the rows that changed.
    void Append(const TelnetSpot& spot);
    void Replace(int row, const TelnetSpot& spot);
    // Rows appended between BeginAppends and EndAppends (one batch of spot
    // lines) enter the views together at its end: one insertion, not one per
    // spot. Replace reaches them meanwhile by the rows they will have.
    void BeginAppends();
    void EndAppends();
    // The rows with those still waiting to enter.
    int StoredCount() const { return int(rows_.size() + pending_.size()); }
    // Returns how many rows were removed.
    int RemoveIf(const std::function<bool(const TelnetSpot&)>& drop);
    void Clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TelnetSpot> rows_;
    QList<TelnetSpot> pending_;
    bool appendsHeld_ = false;
};
