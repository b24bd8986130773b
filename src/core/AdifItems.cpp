#include "core/AdifItems.h"

#include "core/adif/AdifReader.h"

#include <QBuffer>

#include <algorithm>

namespace {

// A value handed over on one line: blanks around it and one line break, which
// outside programs add when they wrap the text, go.
QString CleanValue(QString value) {
    value = value.trimmed();
    const qsizetype cr = value.indexOf('\r');
    if (cr >= 0)
        value.remove(cr, 1);
    const qsizetype lf = value.indexOf('\n');
    if (lf >= 0)
        value.remove(lf, 1);
    return value;
}

} // namespace

QString MakeAdifField(const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        return QString();
    // The length counts bytes of UTF-8, the file form of every ADIF text handed over.
    return '<' + name + ':' + QString::number(value.toUtf8().size()) + '>' + value;
}

QStringList ParseAdifRecord(const QString& text) {
    QStringList lines;
    if (text.trimmed().isEmpty())
        return lines;
    // The one ADIF reader reads the text; a last record without <EOR> is
    // ended here, since a handed-over text often lacks it.
    QByteArray data = text.toUtf8();
    data += "<EOR>";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    AdifReader reader;
    reader.SetKeepUncountedValues(true);
    reader.Start(buffer);
    for (const AdifField& field : reader.Header().fields)
        lines << field.name + '=' + CleanValue(field.value);
    AdifRecord record;
    while (reader.Next(record)) {
        for (const AdifField& field : record.fields)
            lines << field.name + '=' + CleanValue(field.value);
    }
    reader.End();
    std::stable_sort(lines.begin(), lines.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return lines;
}
