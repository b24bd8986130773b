#pragma once

#include <QSqlTableModel>
#include <optional>

// The band plan (Freq_Mode of logs.mdb) as an editable model, rows in the
// order of StartFreq; ID and Cyrr are not shown. The frequency columns take
// whole numbers (kHz) or nothing; any other text is refused and the reason
// kept in LastRefusal(). Changes are written row by row as they are made.
class BandPlanModel : public QSqlTableModel {
    Q_OBJECT
public:
    explicit BandPlanModel(const QSqlDatabase& logs, QObject* parent = nullptr);

    // A frequency text as stored: a whole number, or null for an empty text;
    // nullopt (with the reason) for anything else, a lone sign included.
    static std::optional<QVariant> FrequencyValue(const QString& text, QString* reason = nullptr);
    static bool IsFrequencyColumn(const QString& name);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    QString LastRefusal() const { return refusal_; }
    // The column of a field; -1 when the table has none.
    int Column(const char* name) const { return fieldIndex(QLatin1String(name)); }

private:
    QString refusal_;
};
