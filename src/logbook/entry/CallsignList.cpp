#include "logbook/entry/CallsignList.h"

namespace {

const char* const kColumnNames[] = {
    "Call",  "Freq",  "Utc",  "Mode",   "Carrier", "dwFreqHz", "Speed",  "RxModeOmni", "noEdit", "OMName",
    "OMQTH", "mGrid", "IOTA", "SQLVia", "State",   "State1",   "State2", "State3",     "State4"};
static_assert(std::size(kColumnNames) == CallsignList::ColumnCount);

} // namespace

QString CallsignList::ColumnName(Column column) {
    return QLatin1String(kColumnNames[column]);
}

int CallsignList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int CallsignList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CallsignList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    return rows_[size_t(index.row())][index.column()];
}

QVariant CallsignList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return ColumnName(Column(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

int CallsignList::FindRow(const QString& call, qint64 rigHz) const {
    if (rigHz > 0) {
        const QString freq = QString::number(rigHz / 10);
        for (size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row][Freq] == freq)
                return int(row);
        }
    }
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row][Call] == call)
            return int(row);
    }
    return -1;
}

int CallsignList::AddToCallsignList(const Station& station, const Rig& rig, bool force) {
    int row = FindRow(station.Call, rig.Hz);
    if (row >= 0 && rows_[size_t(row)][noEdit] == QLatin1String("1") && !force)
        return -1;
    if (row < 0) {
        row = int(rows_.size());
        beginInsertRows({}, row, row);
        rows_.emplace_back();
        endInsertRows();
    }
    auto& values = rows_[size_t(row)];
    values[Freq] = QString::number(rig.Hz / 10);
    values[Utc] = station.Utc;
    values[Call] = station.Call;
    values[Mode] = station.Mode;
    values[Carrier] = QStringLiteral("0");
    values[dwFreqHz] = QString::number(rig.Hz);
    values[Speed] = QStringLiteral("0");
    values[RxModeOmni] = rig.Mode;
    values[noEdit] = force ? QStringLiteral("1") : QStringLiteral("0");
    values[OMName] = station.Name;
    values[OMQTH] = station.QTH;
    values[mGrid] = station.Grid;
    values[IOTA] = station.IOTA;
    values[SQLVia] = station.SQLVia;
    for (size_t i = 0; i < station.States.size(); ++i)
        values[State + i] = station.States[i];
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return row;
}
