#pragma once

#include "cluster/spots/SpotJudge.h"
#include "cluster/web/WebSpotFile.h"

#include <QAbstractTableModel>

// The web spot grid's rows: the spots of the last load, newest first.
class WebSpotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColDx, ColSpotter, ColFreq, ColUtc, ColComments, ColDate, ColDXCC, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Each load replaces every row. facts: what the log says of each spot, in
    // the same order; the rows answer the spot grids' status roles from them.
    void SetSpots(QList<WebSpot> spots, QList<SpotFacts> facts = {});
    const QList<WebSpot>& Spots() const { return spots_; }
    // Null for a row loaded without them.
    const SpotFacts* FactsOf(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Rows keep their facts; numbers (frequencies) sort by value, the rest by text.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QList<WebSpot> spots_;
    QList<SpotFacts> facts_;
};
