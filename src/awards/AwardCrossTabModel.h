#pragma once

#include "data/awards/AwardCrossTab.h"

#include <QAbstractTableModel>
#include <QColor>

#include <array>

// The award manager's cross-tab as a table: the item, its name, the active
// columns, the number of contacts and one column per band. A row with
// contacts is shaded; the 0 of a row without is not shown.
class AwardCrossTabModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetTable(AwardCrossTab table, bool freeColumns);
    void Clear();
    const AwardCrossTab& Table() const { return table_; }
    bool IsOpen() const { return open_; }
    // Background and text colours of "Wkd", "Wkd.", "Cfm", "Cfm." cells.
    void SetCodeColours(const std::array<std::pair<QColor, QColor>, 4>& colours) { colours_ = colours; }
    int BandColumnCount() const { return int(table_.Columns.size()) - firstBandColumn_; }
    bool IsBandColumn(int column) const { return column >= firstBandColumn_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString Text(int row, int column) const;

    AwardCrossTab table_;
    bool open_ = false;
    int firstColumn_ = 0; // 2 in free-column mode, where item and name stay hidden
    int firstBandColumn_ = 0;
    std::array<std::pair<QColor, QColor>, 4> colours_{};
};
