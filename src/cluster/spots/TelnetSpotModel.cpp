/*
 * Serves the stored spots to Qt views as a flat table and tells them about each change. Visible
 * spots are in rows_; between BeginAppends() and EndAppends() new ones wait in pending_, unknown
 * to the views, and then enter as one insertion. StoredRowOfId() and Replace() number both lists
 * as one, the waiting spots following the visible rows.
 */
#include "cluster/spots/TelnetSpotModel.h"

// Statuses without a mark of their own, such as 5 and -1, give an empty cell.
QString TelnetSpotModel::StatusMark(int status) {
    switch (status) {
    case 0:
        return QStringLiteral("DXCC");
    case 2:
        return QStringLiteral("BM");
    case 3:
        return QStringLiteral("M");
    case 4:
        return QStringLiteral("B");
    default:
        return QString();
    }
}

// Searches the visible rows only, so the result can be used for a model index.
int TelnetSpotModel::RowOfId(int id) const {
    for (int row = 0; row < rows_.size(); ++row) {
        if (rows_[row].ID == id)
            return row;
    }
    return -1;
}

// With 200 visible rows, the waiting spot at position 3 answers 203, the row it gets in
// EndAppends() if no row is removed before.
int TelnetSpotModel::StoredRowOfId(int id) const {
    if (const int row = RowOfId(id); row >= 0)
        return row;
    for (int waiting = 0; waiting < pending_.size(); ++waiting) {
        if (pending_[waiting].ID == id)
            return int(rows_.size()) + waiting;
    }
    return -1;
}

void TelnetSpotModel::Append(const TelnetSpot& spot) {
    if (appendsHeld_) {
        pending_.append(spot);
        return;
    }
    beginInsertRows({}, int(rows_.size()), int(rows_.size()));
    rows_.append(spot);
    endInsertRows();
}

void TelnetSpotModel::BeginAppends() {
    appendsHeld_ = true;
}

void TelnetSpotModel::EndAppends() {
    appendsHeld_ = false;
    // An empty batch must not be announced: its last row would lie before its first.
    if (pending_.isEmpty())
        return;
    // 200 rows and 5 waiting spots announce rows 200 to 204; the count is read before pending_ is
    // moved from.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + pending_.size()) - 1);
    rows_.append(std::move(pending_));
    pending_.clear();
    endInsertRows();
}

// Expects a row from StoredRowOfId() that is not -1. A waiting spot is changed without a signal,
// since no view knows it yet.
void TelnetSpotModel::Replace(int row, const TelnetSpot& spot) {
    if (row >= rows_.size()) {
        pending_[row - rows_.size()] = spot;
        return;
    }
    rows_[row] = spot;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Dropping rows 3, 4, 5 and 8 removes 8 first, then 3 to 5 in one step, so the lower numbers stay
// right. The row before a run is tested twice, so drop must give the same answer each time.
int TelnetSpotModel::RemoveIf(const std::function<bool(const TelnetSpot&)>& drop) {
    int removed = 0;
    // From the end, a run of dropped rows at a time.
    for (int last = int(rows_.size()) - 1; last >= 0; --last) {
        if (!drop(rows_[last]))
            continue;
        int first = last;
        while (first > 0 && drop(rows_[first - 1]))
            --first;
        beginRemoveRows({}, first, last);
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        removed += last - first + 1;
        last = first;
    }
    return removed;
}

// A reset makes attached views lose their selection and current row.
void TelnetSpotModel::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

int TelnetSpotModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int TelnetSpotModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TelnetSpotModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const TelnetSpot& spot = rows_[index.row()];
    // These roles ignore the column, so a delegate or filter can ask any cell of the row.
    switch (role) {
    case StatusRole:
        return spot.DXCC;
    case HintRole:
        return spot.Hint;
    case QslRole:
        return spot.QSL;
    case NeedToWorkRole:
        return spot.NeedToWork;
    case FreqRole:
        return spot.Freq;
    case BandRole:
        return spot.Bandname;
    case IdRole:
        return spot.ID;
    case Qt::DisplayRole:
    case Qt::EditRole:
        break;
    default:
        return {};
    }
    switch (index.column()) {
    case ColDXCC:
        return StatusMark(spot.DXCC);
    case ColQSL:
        return spot.QSL;
    case ColDX:
        return spot.DX;
    case ColBandname:
        return spot.Bandname;
    case ColFreq:
        // EditRole keeps the number for comparing: as text, "14025.5" would sort before "7005.0".
        return role == Qt::EditRole ? QVariant(spot.Freq) : QVariant(QString::number(spot.Freq, 'f', 1));
    case ColSpotter:
        return spot.Spotter;
    case ColModename:
        return spot.Modename;
    case ColTime:
        return spot.Time;
    case ColComments:
        return spot.Comments;
    case ColID:
        return spot.ID;
    case ColMMVARImode:
        return spot.MMVARImode;
    case ColTrcvrmode:
        return spot.Trcvrmode;
    case ColHint:
        return spot.Hint;
    case ColPreferred:
        return spot.Preferred;
    case Coluset:
        return spot.uset;
    case ColNeedToWork:
        return spot.NeedToWork;
    default:
        return {};
    }
}

QVariant TelnetSpotModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Captions are matched to columns by position, so a column that is added or moved needs its
    // caption in the same place.
    static const char* const captions[ColumnCount] = {
        "*",        "QSL", "DX",         "Band",      "Freq", "Spotter",   "Mode", "Time",
        "Comments", "ID",  "MMVARImode", "Trcvrmode", "Hint", "Preferred", "User", "NeedToWork"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(captions[section]) : QVariant();
}
