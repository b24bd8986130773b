/*
 * Serves the heard-stations list as a Qt table whose rows are plain lists of texts, a column's
 * enum value being its position in the row's list. A station note runs through AddHeard, which
 * finds or appends a row, writes its texts and hands it to MoveToItsPlace to restore the frequency
 * order. SetRecords takes rows in the order given and does not sort them. Numbers are stored as
 * text and parsed again when sorting or in RecallDigital.
 */
#include "logbook/entry/CallsignList.h"

#include <algorithm>

namespace {

const char* const kColumnNames[] = {
    "Call",   "Freq",  "Utc",  "Mode", "Carrier", "dwFreqHz", "Speed",  "RxModeOmni", "OMName", "OMQTH",
    "noEdit", "mGrid", "IOTA", "SQLVia", "State", "State1",   "State2", "State3",     "State4"};
// The names are matched to the enum by position alone. This catches a missing or extra name but
// not two swapped ones.
static_assert(std::size(kColumnNames) == CallsignList::ColumnCount);

// Rows whose frequency is not a number sort first.
qint64 SortFrequency(const QString& text) {
    // An empty text and one with a decimal point, such as "14.074", both fail the whole-number
    // conversion and give -1.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : -1;
}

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

QString CallsignList::Value(int row, Column column) const {
    const std::vector<QString>& texts = rows_[size_t(row)].Texts;
    // Rows read from a file can be shorter than the table, so the column is checked here. The row
    // is not: callers pass an existing one.
    return size_t(column) < texts.size() ? texts[size_t(column)] : QString();
}

QVariant CallsignList::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QString text = Value(index.row(), Column(index.column()));
    // The lock column answers only the check-state role, so its stored "1" or "0" is not drawn as
    // text beside the box.
    if (index.column() == noEdit) {
        if (role == Qt::CheckStateRole)
            return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    return role == Qt::DisplayRole ? QVariant(text) : QVariant();
}

QVariant CallsignList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case OMName:
        return QStringLiteral("Name");
    case OMQTH:
        return QStringLiteral("QTH");
    case noEdit:
        return QString();
    default:
        return ColumnName(Column(section));
    }
}

Qt::ItemFlags CallsignList::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == noEdit)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool CallsignList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != noEdit || role != Qt::CheckStateRole)
        return false;
    // Qt::Checked has the value 2 while the row stores "1", hence the comparison instead of
    // storing the number. A partially checked value counts as unlocked.
    const bool locked = value.toInt() == Qt::Checked;
    SetValue(rows_[size_t(index.row())], noEdit, locked ? QStringLiteral("1") : QStringLiteral("0"));
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

bool CallsignList::removeRows(int row, int count, const QModelIndex& parent) {
    // Refusing a bad range here, before beginRemoveRows, keeps views from being told of a removal
    // that does not happen. The range given to Qt includes its last row: row 2 with count 3
    // announces 2 to 4.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

void CallsignList::Clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void CallsignList::SetRecords(std::vector<CallsignListFile::Record> records) {
    beginResetModel();
    rows_ = std::move(records);
    endResetModel();
}

void CallsignList::SetValue(CallsignListFile::Record& record, Column column, const QString& text) {
    // Grows a short row up to the wanted column; the texts in between become empty.
    if (record.Texts.size() <= size_t(column))
        record.Texts.resize(size_t(column) + 1);
    record.Texts[size_t(column)] = text;
}

int CallsignList::FindByPrefix(Column column, const QString& text) const {
    for (int row = 0; row < rowCount(); ++row) {
        if (Value(row, column).startsWith(text))
            return row;
    }
    return -1;
}

int CallsignList::FindRow(const QString& call, qint64 rigHz) const {
    return FindRowAt(call, rigHz / 10);
}

int CallsignList::FindRowAt(const QString& call, qint64 tenHz) const {
    // The frequency is compared as text from its first digit, and the call is tried only when no
    // row matches. A rig below 10 Hz gives 0 here and goes straight to the call.
    const int row = tenHz > 0 ? FindByPrefix(Freq, QString::number(tenHz)) : -1;
    return row >= 0 ? row : FindByPrefix(Call, call);
}

int CallsignList::MoveToItsPlace(int row) {
    const qint64 frequency = SortFrequency(Value(row, Freq));
    int place = 0; // where it goes among the other rows
    for (int other = 0; other < rowCount(); ++other) {
        // The place is counted as if the row had already been taken out, so rows behind it count
        // one less. With 7000, 14000, 21000 and row 0 changed to 15000, the last row not above it
        // is 1, which gives place 1. Among equal frequencies the row goes last.
        if (other != row && SortFrequency(Value(other, Freq)) <= frequency)
            place = other < row ? other + 1 : other;
    }
    if (place == row)
        return row;
    // Qt counts the destination before the move.
    beginMoveRows({}, row, row, {}, place > row ? place + 1 : place);
    // The record is moved out before the erase, and place already allows for the gap, so the
    // insert needs no correction. For a move from 0 to 1 Qt was told destination 2, but the vector
    // inserts at 1.
    CallsignListFile::Record record = std::move(rows_[size_t(row)]);
    rows_.erase(rows_.begin() + row);
    rows_.insert(rows_.begin() + place, std::move(record));
    endMoveRows();
    return place;
}

CallsignList::Tuning CallsignList::RigTuning(const Rig& rig) {
    Tuning tuning;
    // Whole-number division drops the last digit: 14,074,005 Hz is noted as 1407400.
    tuning.TenHz = rig.Hz / 10;
    tuning.DialHz = rig.Hz;
    tuning.RigMode = rig.Mode;
    return tuning;
}

int CallsignList::AddToCallsignList(const Station& station, const Rig& rig, bool force) {
    return AddHeard(station, RigTuning(rig), force);
}

int CallsignList::AddHeard(const Station& station, const Tuning& tuning, bool force) {
    int row = FindRowAt(station.Call, tuning.TenHz);
    // Only an unforced note respects the lock. A forced one overwrites the row and leaves it
    // locked.
    if (row >= 0 && Value(row, noEdit) == QLatin1String("1") && !force)
        return -1;
    if (row < 0) {
        // A new row is appended at the end with all columns present; MoveToItsPlace puts it in
        // order once its frequency is written.
        row = rowCount();
        beginInsertRows({}, row, row);
        rows_.emplace_back().Texts.resize(ColumnCount);
        endInsertRows();
    }
    const std::array<std::pair<Column, QString>, 9> values = {{
        {Freq, QString::number(tuning.TenHz)},
        {Utc, station.Utc},
        {Call, station.Call},
        {Mode, station.Mode},
        {Carrier, tuning.Carrier},
        {dwFreqHz, QString::number(tuning.DialHz)},
        {Speed, tuning.Speed},
        {RxModeOmni, tuning.RigMode},
        {noEdit, force ? QStringLiteral("1") : QStringLiteral("0")},
    }};
    // This reference must be taken after the append, which may reallocate rows_, and is not used
    // after the row moves.
    CallsignListFile::Record& record = rows_[size_t(row)];
    for (const auto& [column, text] : values)
        SetValue(record, column, text);
    // Without details, an existing row keeps the name, QTH and other details noted earlier.
    if (station.WithDetails) {
        const std::array<std::pair<Column, QString>, 5> details = {{
            {OMName, station.Name},
            {OMQTH, station.QTH},
            {mGrid, station.Grid},
            {IOTA, station.IOTA},
            {SQLVia, station.SQLVia},
        }};
        for (const auto& [column, text] : details)
            SetValue(record, column, text);
        // Relies on State to State4 being consecutive in the enum.
        for (size_t i = 0; i < station.States.size(); ++i)
            SetValue(record, Column(State + int(i)), station.States[i]);
    }
    // Announced before the move, while the changed texts are still at this row number.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return MoveToItsPlace(row);
}

CallsignList::DigitalRecall CallsignList::RecallDigital(int row, bool fskOnDigitalRig, qint64 windowDialHz) const {
    DigitalRecall recall;
    if (row < 0 || row >= rowCount())
        return recall;
    recall.Mode = Value(row, Mode);
    bool ok = false;
    if (fskOnDigitalRig) {
        // Freq is in 10 Hz, so "1407400" sends the rig to 14,074,000 Hz. Text that is no number,
        // zero or a negative value gives 0, which leaves the rig alone.
        const qint64 freq = Value(row, Freq).toLongLong(&ok);
        recall.RigHz = ok && freq > 0 ? freq * 10 : 0;
    } else {
        qint64 dial = Value(row, dwFreqHz).toLongLong(&ok);
        // Only text that is no number falls back to the window's dial. A stored "0" is a valid
        // number and leaves the rig where it is.
        if (!ok)
            dial = windowDialHz;
        recall.RigHz = std::max<qint64>(dial, 0);
    }
    // A rig mode's row notes "0": no speed and no carrier to bring back.
    if (const double speed = Value(row, Speed).toDouble(&ok); ok && speed > 0)
        recall.Speed = speed;
    // Zero is accepted as a rig mode, unlike the speed and carrier, where it means nothing was
    // noted.
    if (const int mode = Value(row, RxModeOmni).toInt(&ok); ok)
        recall.RigMode = mode;
    if (const int carrier = Value(row, Carrier).toInt(&ok); ok && carrier > 0)
        recall.Carrier = carrier;
    return recall;
}
