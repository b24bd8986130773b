/*
 * Puts an editable Qt table model over Freq_Mode and checks frequency texts before they reach the
 * base class. An edit passes through setData, which either hands on a converted number or refuses
 * and keeps the reason until the next edit.
 */
#include "data/BandPlanModel.h"

#include <QSqlRecord>

BandPlanModel::BandPlanModel(const QSqlDatabase& logs, QObject* parent) : QSqlTableModel(parent, logs) {
    // The table must be set before fieldIndex can find StartFreq, and setSort only takes effect
    // with the select that follows.
    setTable(QStringLiteral("Freq_Mode"));
    setEditStrategy(QSqlTableModel::OnRowChange);
    setSort(fieldIndex(QStringLiteral("StartFreq")), Qt::AscendingOrder);
    select();
}

bool BandPlanModel::IsFrequencyColumn(const QString& name) {
    return name == QLatin1String("StartFreq") || name == QLatin1String("EndFreq") ||
           name == QLatin1String("Preferred");
}

std::optional<QVariant> BandPlanModel::FrequencyValue(const QString& text, QString* reason) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    const int value = t.toInt(&ok);
    if (ok)
        return QVariant(value);
    if (reason)
        *reason = QStringLiteral("'%1' is not a valid integer value").arg(t);
    return std::nullopt;
}

bool BandPlanModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    refusal_.clear();
    if (role == Qt::EditRole && IsFrequencyColumn(record().fieldName(index.column()))) {
        const std::optional<QVariant> number = FrequencyValue(value.toString(), &refusal_);
        if (!number)
            return false;
        return QSqlTableModel::setData(index, *number, role);
    }
    return QSqlTableModel::setData(index, value, role);
}

// With the OnRowChange strategy Qt inserts one row at a time, so a larger count is refused by the
// base.
bool BandPlanModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (!QSqlTableModel::insertRows(row, count, parent))
        return false;
    // A new segment starts on band "0" until one is chosen.
    for (int r = row; r < row + count; ++r)
        QSqlTableModel::setData(index(r, fieldIndex(QStringLiteral("Bands"))), QStringLiteral("0"));
    return true;
}
