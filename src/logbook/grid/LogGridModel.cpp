#include "logbook/grid/LogGridModel.h"

#include "core/QslMarks.h"

#include <algorithm>

namespace {

constexpr int kPageSize = 128;
constexpr std::size_t kCachedRows = 4096;

// Columns the colouring and the QSL marks read, shown or not.
const QStringList kQslFields = {"QSLRec", "LoTWRec", "QSLReceQSLcc", "QSLSentAdv", "LoTWSent", "ValidDX"};

} // namespace

LogGridModel::LogGridModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(LogGridColumn::LogGridColumns()), cache_(kCachedRows),
      style_(colors_, gridColor_) {
    for (const LogGridColumn& column : columns_)
        if (!column.IsCalculated() && !selected_.contains(column.Field))
            selected_ << column.Field;
    for (const QString& field : kQslFields)
        if (!selected_.contains(field))
            selected_ << field;
    for (int i = 0; i < selected_.size(); ++i)
        valueIndex_.insert(selected_.at(i), i);
}

LogGridModel::~LogGridModel() = default;

bool LogGridModel::Open(const QString& connectionName, const QString& tableName) {
    Close();
    query_ = std::make_unique<LogTableQuery>(connectionName, tableName, selected_);
    if (!OpenView(LogCondition{}, LogSortOrder::DateOrder(), false)) {
        query_.reset();
        return false;
    }
    return true;
}

void LogGridModel::Close() {
    beginResetModel();
    query_.reset();
    keys_.clear();
    keys_.shrink_to_fit();
    spareKeys_.clear();
    spareKeys_.shrink_to_fit();
    maxKey_ = -1;
    cache_.Clear();
    condition_ = {};
    order_ = {};
    temporary_ = false;
    endResetModel();
}

bool LogGridModel::OpenView(const LogCondition& condition, const LogSortOrder& order, bool temporary) {
    if (!query_) {
        lastError_ = tr("No log is open");
        return false;
    }
    // The keys are read into the buffer the view before last used: a large
    // log's key list then lands in memory that is already the program's.
    if (!query_->ReadKeys(condition, order, spareKeys_)) {
        lastError_ = query_->LastError();
        return false;
    }
    ShowView(std::move(spareKeys_), condition, order, temporary);
    return true;
}

void LogGridModel::ShowView(std::vector<qint64> keys, const LogCondition& condition, const LogSortOrder& order,
                            bool temporary) {
    beginResetModel();
    spareKeys_ = std::move(keys_);
    keys_ = std::move(keys);
    spareKeys_.clear();
    maxKey_ = keys_.empty() ? -1 : *std::max_element(keys_.begin(), keys_.end());
    // A new view reads its rows afresh: callers re-open a view after changing rows.
    cache_.Clear();
    condition_ = condition;
    order_ = order;
    temporary_ = temporary;
    endResetModel();
}

bool LogGridModel::ReopenLogTable() {
    if (!temporary_)
        return true;
    return OpenView(LogCondition{}, LogSortOrder::DateOrder(), false);
}

bool LogGridModel::IsSortable(int column) const {
    return column >= 0 && column < columns_.size() && !columns_.at(column).IsCalculated();
}

bool LogGridModel::SortByColumn(int column) {
    if (!query_) {
        lastError_ = tr("No log is open");
        return false;
    }
    if (!IsSortable(column))
        return false;
    const QString field = columns_.at(column).Field;
    const bool ascending = !(order_ == LogSortOrder::ByColumn(field, true));
    return OpenView(filter_, LogSortOrder::ByColumn(field, ascending), true);
}

int LogGridModel::PlaceOf(qint64 key) {
    // Each step asks SQLite which of two rows comes first, so the place follows
    // the database's own ordering rules (text comparison, nulls first).
    QList<qint64> ordered;
    if (keys_.empty()) {
        if (!query_->OrderKeys({key}, condition_, order_, ordered))
            return -2;
        return ordered.isEmpty() ? -1 : 0;
    }
    const qint64 last = keys_.back();
    if (!query_->OrderKeys({last, key}, condition_, order_, ordered))
        return -2;
    if (!ordered.contains(key))
        return -1;
    if (!ordered.contains(last))
        return -3;
    if (ordered.first() == last)
        return int(keys_.size());
    int low = 0;
    int high = int(keys_.size()) - 1; // the key comes before keys_[high]
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (!query_->OrderKeys({keys_[middle], key}, condition_, order_, ordered))
            return -2;
        if (!ordered.contains(keys_[middle]))
            return -3;
        if (ordered.first() == key)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool LogGridModel::RowSaved(qint64 key) {
    if (!query_) {
        lastError_ = tr("No log is open");
        return false;
    }
    cache_.Remove(key);
    const int old = RowOfKey(key);
    if (old >= 0) {
        // A changed row that keeps its place only needs repainting.
        QList<qint64> around;
        if (old > 0)
            around << keys_[old - 1];
        around << key;
        if (old + 1 < int(keys_.size()))
            around << keys_[old + 1];
        QList<qint64> ordered;
        if (!query_->OrderKeys(around, condition_, order_, ordered)) {
            lastError_ = query_->LastError();
            return false;
        }
        if (ordered == around) {
            emit dataChanged(index(old, 0), index(old, columnCount() - 1));
            return true;
        }
        beginRemoveRows(QModelIndex(), old, old);
        keys_.erase(keys_.begin() + old);
        endRemoveRows();
    }
    const int place = PlaceOf(key);
    if (place == -2) {
        lastError_ = query_->LastError();
        return false;
    }
    if (place == -3) // rows of the view went away meanwhile: read the view again
        return OpenView(condition_, order_, temporary_);
    if (place < 0)
        return true;
    beginInsertRows(QModelIndex(), place, place);
    keys_.insert(keys_.begin() + place, key);
    maxKey_ = std::max(maxKey_, key);
    endInsertRows();
    return true;
}

bool LogGridModel::RowsSaved(const QList<qint64>& keys) {
    // Each placed row costs a few look-ups and a walk of the key list.
    constexpr qsizetype kPlacedOneByOne = 20;
    if (keys.size() > kPlacedOneByOne)
        return OpenView(condition_, order_, temporary_);
    bool ok = true;
    for (qint64 key : keys)
        ok = RowSaved(key) && ok;
    return ok;
}

qint64 LogGridModel::KeyAt(int row) const {
    return row >= 0 && row < int(keys_.size()) ? keys_[row] : -1;
}

int LogGridModel::RowOfKey(qint64 key) const {
    // A row saved as new has a key above every shown one.
    if (key > maxKey_)
        return -1;
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : int(it - keys_.begin());
}

int LogGridModel::ColumnOf(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).Field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString LogGridModel::LastQsoLine(int row) const {
    const LogRow* values = RowAt(row);
    if (!values)
        return {};
    static const QStringList fields = {"CallSign",      "QSOBand",          "QSOMode", "QSODate", "QSOTime",
                                       "QSOReportSent", "QSOReportRecived", "OMName",  "OMQTH"};
    QString line;
    for (const QString& field : fields) {
        const int column = ColumnOf(field);
        line += DisplayValue(*values, columns_.at(column)).toString() + QLatin1Char('|');
    }
    return line;
}

QString LogGridModel::RecordCounterText(int rowNumber, int total) {
    return QString::asprintf("QSO # %d Total %d ", rowNumber, total);
}

void LogGridModel::SetColorSettings(const QslColorSettings& settings) {
    colors_ = settings;
    RepaintColors();
}

void LogGridModel::SetGridColor(int colorRef, int textColorRef) {
    gridColor_ = colorRef;
    gridTextColor_ = textColorRef;
    RepaintColors();
}

void LogGridModel::RepaintColors() {
    style_ = QslCellStyle(colors_, gridColor_, gridTextColor_);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, Qt::FontRole});
}

int LogGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(keys_.size());
}

int LogGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

const LogRow* LogGridModel::RowAt(int row) const {
    const qint64 key = KeyAt(row);
    if (key < 0)
        return nullptr;
    if (const LogRow* cached = cache_.Find(key))
        return cached;
    FetchPage(row);
    return cache_.Find(key);
}

void LogGridModel::FetchPage(int row) const {
    const int first = row - row % kPageSize;
    const int end = std::min(first + kPageSize, int(keys_.size()));
    QList<qint64> missing;
    for (int i = first; i < end; ++i)
        if (!cache_.Contains(keys_[i]))
            missing << keys_[i];
    QHash<qint64, LogRow> rows;
    if (!query_->ReadRows(missing, rows))
        lastError_ = query_->LastError();
    // A row deleted behind the view's back shows empty rather than being asked for again.
    const LogRow empty(selected_.size());
    for (qint64 key : missing)
        cache_.Insert(key, rows.value(key, empty));
}

QVariant LogGridModel::FieldValue(const LogRow& row, const QString& field) const {
    const int at = valueIndex_.value(field, -1);
    return at >= 0 && at < row.size() ? row.at(at) : QVariant();
}

bool LogGridModel::FlagValue(const LogRow& row, const QString& field) const {
    // Yes/No columns hold -1 for true; any non-zero value reads as true.
    return FieldValue(row, field).toLongLong() != 0;
}

QslRowFlags LogGridModel::FlagsOf(const LogRow& row) const {
    QslRowFlags flags;
    flags.HasQslRec = !FieldValue(row, QStringLiteral("QSLRec")).isNull();
    flags.QslRec = FlagValue(row, QStringLiteral("QSLRec"));
    flags.LotwRec = FlagValue(row, QStringLiteral("LoTWRec"));
    flags.EqslRec = FlagValue(row, QStringLiteral("QSLReceQSLcc"));
    flags.QslSentAdv = FieldValue(row, QStringLiteral("QSLSentAdv")).toString();
    flags.ValidDx = FlagValue(row, QStringLiteral("ValidDX"));
    return flags;
}

QVariant LogGridModel::DisplayValue(const LogRow& row, const LogGridColumn& column) const {
    switch (column.Kind) {
    case LogGridColumnKind::QslReceived:
        return QslMarks::Received(FlagValue(row, "QSLRec"), FlagValue(row, "LoTWRec"),
                                  FlagValue(row, "QSLReceQSLcc"));
    case LogGridColumnKind::QslSent:
        return QslMarks::Sent(FieldValue(row, "QSLSentAdv").toString(), FlagValue(row, "LoTWSent"));
    case LogGridColumnKind::Flag:
        return QVariant();
    case LogGridColumnKind::Date:
        return FieldValue(row, column.Field).toString().left(10);
    case LogGridColumnKind::Number: {
        const QVariant value = FieldValue(row, column.Field);
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 10);
        return value.toString();
    }
    case LogGridColumnKind::Text:
        break;
    }
    return FieldValue(row, column.Field).toString();
}

QVariant LogGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_.size())
        return QVariant();
    if (role == KeyRole)
        return QVariant(KeyAt(index.row()));
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole &&
        role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole)
        return QVariant();
    const LogRow* row = RowAt(index.row());
    if (!row)
        return QVariant();
    const LogGridColumn& column = columns_.at(index.column());
    switch (role) {
    case Qt::CheckStateRole:
        if (column.Kind != LogGridColumnKind::Flag)
            return QVariant();
        return FlagValue(*row, column.Field) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return style_.RoleData(FlagsOf(*row), column.Field, role);
    default:
        return DisplayValue(*row, column);
    }
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return columns_.at(section).Title;
    return QVariant();
}
