#include "logbook/services/upload/UploadAdif.h"

#include "core/QsoRecord.h"
#include "logbook/formats/adif/AdifWriter.h"

#include <QBuffer>

namespace UploadAdif {

QString RecordLine(const QsoRecord& qso, const QString& ownCall) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer);
    AdifRecordStyle style;
    style.Form = AdifRecordForm::Upload;
    style.Operator = ownCall.trimmed();
    writer.SetStyle(style);
    writer.Record(qso);
    writer.End();
    return QString::fromUtf8(buffer.data()).trimmed();
}

ExportedText Split(const QString& text) {
    ExportedText result;
    const qsizetype end = text.indexOf(QLatin1String("<EOH>"), 0, Qt::CaseInsensitive);
    const QString body = end < 0 ? text : text.mid(end + 5);
    result.Header = end < 0 ? QString() : text.left(end + 5);
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        const QString record = line.trimmed();
        if (!record.isEmpty())
            result.Records << record;
    }
    return result;
}

QString EqslText(const QStringList& records) {
    return (QStringList{QStringLiteral("<EOH>")} + records).join(QStringLiteral("\r\n"));
}

} // namespace UploadAdif
