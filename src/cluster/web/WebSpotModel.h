#pragma once

#include "cluster/web/WebSpotFile.h"

#include <QAbstractTableModel>

// The web spot grid's rows: the spots of the last load, newest first.
class WebSpotModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColDx, ColSpotter, ColFreq, ColUtc, ColComments, ColDate, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Each load replaces every row.
    void SetSpots(QList<WebSpot> spots);
    const QList<WebSpot>& Spots() const { return spots_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<WebSpot> spots_;
};
