/*
 * Builds the texts of the import's error lines: the mark in front and the record's fields written
 * out as ADIF again.
 */
#include "logbook/formats/adif/AdifImportOptions.h"

#include "core/adif/AdifRecord.h"

QString AdifImportErrorMark(const QString& name) {
    return QStringLiteral("<error_%1:0>").arg(name);
}

QString AdifImportRecordText(const AdifRecord& record) {
    return AdifImportRecordText(record.fields);
}

QString AdifImportRecordText(const QList<AdifField>& fields) {
    QString text;
    for (const AdifField& field : fields) {
        // The value "Jörg" gets the length 5, since ö takes two bytes in UTF-8.
        text +=
            QLatin1Char('<') + field.name + QLatin1Char(':') + QString::number(field.value.toUtf8().size());
        if (!field.type.isEmpty())
            text += QLatin1Char(':') + field.type;
        text += QLatin1Char('>') + field.value;
    }
    return text + QStringLiteral("<EOR>");
}
