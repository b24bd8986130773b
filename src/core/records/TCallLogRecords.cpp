#include "core/records/TCallLogRecords.h"

#include "core/adif/AdifVersion.h"

#include <QFile>

TStringLogRecords::TStringLogRecords() {
    SetFieldNames({"QSO_DATE", "TIME_ON", "CALL", "FREQ", "MODE", "RST_RCVD", "SRX", "RST_SENT", "STX",
                   "POINTS", "DXCC", "PFX", "CONT", "CQZ", "ITUZ", "COMMENT"});
}

TDataRecords::FieldKind TStringLogRecords::FieldType(int fieldIndex) const {
    return fieldIndex >= 0 && fieldIndex < FieldCount() ? FieldKind::Text : FieldKind::None;
}

bool TStringLogRecords::StoreField(Record& record, int fieldIndex, const QString& text) {
    record.Values[static_cast<size_t>(fieldIndex)] = text;
    return true;
}

QString TCallLogRecords::RecordLine(int number) const {
    const Record& record = At(number);
    QString line;
    for (int i = 0; i < FieldCount(); ++i) {
        const auto* text = std::get_if<QString>(&record.Values[static_cast<size_t>(i)]);
        const QString value = text ? text->trimmed() : QString();
        if (!value.isEmpty())
            line += QStringLiteral("<%1:%2>%3").arg(FieldNames()[i]).arg(value.size()).arg(value);
    }
    return line.isEmpty() ? QString() : line + QStringLiteral("<EOR>");
}

void TCallLogRecords::SaveToStrings(QStringList& lines) const {
    lines = {AdifVersionField(), QStringLiteral("<EOH>")};
    for (int i = 0; i < Count(); ++i)
        if (const QString line = RecordLine(i); !line.isEmpty())
            lines << line;
}

void TCallLogRecords::RecordToStrings(QStringList& lines, int number) const {
    lines.clear();
    if (const QString line = RecordLine(number); !line.isEmpty())
        lines << line;
}

bool TCallLogRecords::AppendRecordToFile(const QString& path, int number) const {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return file.write((RecordLine(number) + '\n').toUtf8()) >= 0;
}

void TCallLogRecords::LoadFromStrings(const QStringList& lines) {
    ClearRecords();
    for (int l = 2; l < lines.size(); ++l) {
        if (Count() > 0 && At(Count() - 1).Empty)
            DeleteRecord(Count() - 1);
        Record& record = AddRecord();
        for (auto& value : record.Values)
            value = QString();
        const QString& line = lines[l];
        int at = line.indexOf('<');
        while (at >= 0) {
            const int colon = line.indexOf(':', at);
            if (colon < 0)
                break;
            const int close = line.indexOf('>', colon);
            if (close < 0)
                break;
            const int next = line.indexOf('<', close);
            if (next < 0)
                break; // a value must end at the next item
            const int field = FieldIndex(line.mid(at + 1, colon - at - 1));
            if (field >= 0) {
                SetField(record, field, line.mid(close + 1, next - close - 1).trimmed());
                record.Empty = false;
            }
            at = next;
        }
    }
    if (Count() > 0 && At(Count() - 1).Empty)
        DeleteRecord(Count() - 1);
}
