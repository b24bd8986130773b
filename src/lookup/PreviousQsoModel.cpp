/*
 * Presents the found contacts as a flat, read-only table whose columns are described by name.
 * Columns fixes the order and titles, and Text turns a named field of a row into text; display,
 * check boxes and sorting all go through that text. Colours and fonts come from style_, which is
 * asked with the row's QSL flags and the column's field name. Rows are replaced as a whole by
 * SetRows and reordered in place by sort.
 */
#include "lookup/PreviousQsoModel.h"

#include <algorithm>

namespace {

// Without a title of its own the column is headed by its field name. A flag column is shown as a
// check box instead of text.
PreviousQsoModel::Column Shown(const char* field, const char* title = nullptr, bool flag = false) {
    return {QString::fromLatin1(field), QString::fromLatin1(title ? title : field), flag, false};
}

PreviousQsoModel::Column Hidden(const char* field, const char* title = nullptr, bool flag = false) {
    PreviousQsoModel::Column column = Shown(field, title, flag);
    column.HiddenByDefault = true;
    return column;
}

QString DateText(const QDate& date) {
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

// Yes/No values are kept as their stored text: -1 for true.
bool IsSet(const QString& flag) {
    // Text that is not a whole number converts to 0, so an empty value counts as not set, while
    // "-1" and "1" both count as set.
    return flag.toLongLong() != 0;
}

// Collects what the cell style needs to know of a row. The three received marks are stored as text
// and go through IsSet; ValidDX is already a bool.
QslRowFlags FlagsOf(const PreviousQso& row) {
    QslRowFlags flags;
    flags.HasQslRec = true;
    flags.QslRec = IsSet(row.QSLRec);
    flags.LotwRec = IsSet(row.LoTWRec);
    flags.EqslRec = IsSet(row.QSLReceQSLcc);
    flags.QslSentAdv = row.QSLSentAdv;
    flags.ValidDx = row.ValidDX;
    return flags;
}

} // namespace

const QList<PreviousQsoModel::Column>& PreviousQsoModel::Columns() {
    // The position in this list is the model's column number, so inserting an entry renumbers
    // those after it. The field must be spelled as in the readers of Text, otherwise its cells
    // stay empty. AwardsEx and sDBName can be read there but have no column here.
    static const QList<Column> columns = {
        Shown("QSODate"),
        Shown("QSOTime"),
        Shown("QSOBand"),
        Shown("CallSign"),
        Shown("QSOMode"),
        Shown("OMName"),
        Shown("OMQTH"),
        Shown("State"),
        Shown("Grid"),
        Shown("QSOReportSent"),
        Shown("QSOReportRecived"),
        Shown("IOTA"),
        Shown("QSLSentDate", "QSLsDate"),
        Shown("QSLRecDate", "QSLrDate"),
        Shown("LoTWrDate"),
        Shown("MainPrefix"),
        Shown("DXCCPrefix", "DXCC"),
        Shown("CQZone"),
        Shown("ITUZone"),
        Shown("Continent"),
        Shown("ValidDX", nullptr, true),
        Shown("QSL_RCVD_VIA"),
        Shown("QSL_SENT_VIA"),
        Shown("NoCalcDXCC", nullptr, true),
        Shown("DigiBand", "DBand"),
        Shown("QSLInfo"),
        Shown("QSOAddInfo"),
        Hidden("QSLManager", "Manager"),
        Hidden("QSLRec", nullptr, true),
        Hidden("QSLSentAdv"),
        Hidden("LoTWRec", nullptr, true),
        Hidden("LoTWSent", nullptr, true),
        Hidden("QSLReceQSLcc", nullptr, true),
        Hidden("Marker"),
        Hidden("UnUsedIndex"),
        Hidden("State1"),
        Hidden("State2"),
        Hidden("State3"),
        Hidden("State4"),
        Hidden("PROP_MODE", "P_mode"),
        Hidden("SAT_NAME"),
        Hidden("SAT_MODE"),
        Hidden("Index"),
    };
    return columns;
}

QString PreviousQsoModel::Text(const PreviousQso& row, const QString& field) {
    // Built once on the first call and shared by all rows. The two bool members are written as
    // "-1" or "0", the same form as the stored Yes/No texts, so IsSet can read any flag column
    // alike.
    static const QHash<QString, QString (*)(const PreviousQso&)> readers = {
        {"UnUsedIndex", [](const PreviousQso& r) { return QString::number(r.UnUsedIndex); }},
        {"CallSign", [](const PreviousQso& r) { return r.CallSign; }},
        {"QSODate", [](const PreviousQso& r) { return DateText(r.QSODate); }},
        {"QSOTime", [](const PreviousQso& r) { return r.QSOTime; }},
        {"QSOBand", [](const PreviousQso& r) { return r.QSOBand; }},
        {"QSOMode", [](const PreviousQso& r) { return r.QSOMode; }},
        {"QSOReportSent", [](const PreviousQso& r) { return r.QSOReportSent; }},
        {"QSOReportRecived", [](const PreviousQso& r) { return r.QSOReportRecived; }},
        {"OMName", [](const PreviousQso& r) { return r.OMName; }},
        {"OMQTH", [](const PreviousQso& r) { return r.OMQTH; }},
        {"QSLManager", [](const PreviousQso& r) { return r.QSLManager; }},
        {"QSLSentAdv", [](const PreviousQso& r) { return r.QSLSentAdv; }},
        {"QSLRec", [](const PreviousQso& r) { return r.QSLRec; }},
        {"DXCCPrefix", [](const PreviousQso& r) { return r.DXCCPrefix; }},
        {"AwardsEx", [](const PreviousQso& r) { return r.AwardsEx; }},
        {"DigiBand", [](const PreviousQso& r) { return r.DigiBand; }},
        {"Grid", [](const PreviousQso& r) { return r.Grid; }},
        {"IOTA", [](const PreviousQso& r) { return r.IOTA; }},
        {"MainPrefix", [](const PreviousQso& r) { return r.MainPrefix; }},
        {"Continent", [](const PreviousQso& r) { return r.Continent; }},
        {"CQZone", [](const PreviousQso& r) { return r.CQZone; }},
        {"ITUZone", [](const PreviousQso& r) { return r.ITUZone; }},
        {"PROP_MODE", [](const PreviousQso& r) { return r.PROP_MODE; }},
        {"SAT_NAME", [](const PreviousQso& r) { return r.SAT_NAME; }},
        {"SAT_MODE", [](const PreviousQso& r) { return r.SAT_MODE; }},
        {"LoTWrDate", [](const PreviousQso& r) { return DateText(r.LoTWrDate); }},
        {"QSLRecDate", [](const PreviousQso& r) { return DateText(r.QSLRecDate); }},
        {"QSLSentDate", [](const PreviousQso& r) { return DateText(r.QSLSentDate); }},
        {"Marker", [](const PreviousQso& r) { return r.Marker; }},
        {"QSOAddInfo", [](const PreviousQso& r) { return r.QSOAddInfo; }},
        {"State", [](const PreviousQso& r) { return r.State; }},
        {"State1", [](const PreviousQso& r) { return r.State1; }},
        {"State2", [](const PreviousQso& r) { return r.State2; }},
        {"State3", [](const PreviousQso& r) { return r.State3; }},
        {"State4", [](const PreviousQso& r) { return r.State4; }},
        {"QSLInfo", [](const PreviousQso& r) { return r.QSLInfo; }},
        {"QSL_RCVD_VIA", [](const PreviousQso& r) { return r.QSL_RCVD_VIA; }},
        {"QSL_SENT_VIA", [](const PreviousQso& r) { return r.QSL_SENT_VIA; }},
        {"NoCalcDXCC", [](const PreviousQso& r) { return QString::number(r.NoCalcDXCC ? -1 : 0); }},
        {"ValidDX", [](const PreviousQso& r) { return QString::number(r.ValidDX ? -1 : 0); }},
        {"LoTWRec", [](const PreviousQso& r) { return r.LoTWRec; }},
        {"LoTWSent", [](const PreviousQso& r) { return r.LoTWSent; }},
        {"QSLReceQSLcc", [](const PreviousQso& r) { return r.QSLReceQSLcc; }},
        {"sDBName", [](const PreviousQso& r) { return r.sDBName; }},
        {"Index", [](const PreviousQso& r) { return QString::number(r.Index); }},
    };
    // constFind leaves the table unchanged for an unknown name, which gives an empty text.
    const auto reader = readers.constFind(field);
    return reader == readers.constEnd() ? QString() : (*reader)(row);
}

void PreviousQsoModel::SetRows(std::vector<PreviousQso> rows) {
    // The reset makes attached views drop their indexes, current row included; a caller that wants
    // a current row has to choose it again afterwards.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

const PreviousQso* PreviousQsoModel::RowAt(int row) const {
    // The pointer refers into rows_ and is valid until the rows are next replaced or sorted; copy
    // the contact to keep it longer.
    return row >= 0 && row < rowCount() ? &rows_[static_cast<std::size_t>(row)] : nullptr;
}

void PreviousQsoModel::SetColorSettings(const QslColorSettings& settings, int gridColorRef,
                                        int textColorRef) {
    colors_ = settings;
    // Built from the kept copy of the settings, so it does not depend on the caller's object.
    style_ = QslCellStyle(colors_, gridColorRef, textColorRef);
    // An empty model has no last row to name in the signal. With 3 rows and the 43 columns the
    // range runs from (0, 0) to (2, 42), and the listed roles tell views that the texts are
    // unchanged.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

int PreviousQsoModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a table have no children; returning the row count
    // there would make it look like a tree.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PreviousQsoModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Columns().size());
}

QVariant PreviousQsoModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which RowAt gives null, so it ends in the empty value
    // below.
    const PreviousQso* row = RowAt(index.row());
    if (!row || index.column() < 0 || index.column() >= columnCount())
        return QVariant();
    const Column& column = Columns().at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Flag columns give no text, otherwise "-1" or "0" would stand beside the check box.
        return column.Flag ? QVariant() : QVariant(Text(*row, column.Field));
    case Qt::CheckStateRole:
        if (!column.Flag)
            return QVariant();
        return IsSet(Text(*row, column.Field)) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        // The three appearance roles share one path: the style decides from the row's flags, the
        // field and the role.
        return style_.RoleData(FlagsOf(*row), column.Field, role);
    default:
        return QVariant();
    }
}

QVariant PreviousQsoModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers, other roles and sections out of range keep the base class's behaviour.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return Columns().at(section).Title;
}

void PreviousQsoModel::sort(int column, Qt::SortOrder order) {
    // Views may pass -1 to ask for the unsorted order; that is ignored and the present order
    // stays.
    if (column < 0 || column >= columnCount())
        return;
    const QString field = Columns().at(column).Field;
    emit layoutAboutToBeChanged();
    // Numbers (bands, zones) sort by value, other texts as text.
    const auto less = [](const QString& left, const QString& right) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const double leftValue = left.toDouble(&leftIsNumber);
        const double rightValue = right.toDouble(&rightIsNumber);
        // As numbers 7 comes before 10, while as text "10" would come before "7". Dates are not
        // numbers, but their ISO form sorts by time as text: "2023-12-31" comes before
        // "2024-01-05".
        if (leftIsNumber && rightIsNumber)
            return leftValue < rightValue;
        return left < right;
    };
    // The stable sort keeps rows with equal texts in their former order, so sorting by band and
    // then by mode leaves the bands ordered within a mode. Descending swaps the arguments instead
    // of negating the result, because a negated "less" would be true for equal rows and break the
    // ordering the sort requires. In flag columns "-1" is below "0", so ascending puts the set
    // rows first.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const PreviousQso& a, const PreviousQso& b) {
        return order == Qt::AscendingOrder ? less(Text(a, field), Text(b, field))
                                           : less(Text(b, field), Text(a, field));
    });
    emit layoutChanged();
}
