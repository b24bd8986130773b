#pragma once

#include <QString>
#include <QStringList>

struct QsoRecord;

// The ADIF texts the uploads carry, all in the ADIF writer's upload form.
namespace UploadAdif {

// One contact as one record line, opened by the log's own call as OPERATOR.
QString RecordLine(const QsoRecord& qso, const QString& ownCall);

// An exported ADIF file split into its header (up to and with "<EOH>") and
// its record lines.
struct ExportedText {
    QString Header;
    QStringList Records;
};
ExportedText Split(const QString& text);

// "<EOH>" and the records, one a line: the eQSL upload of picked rows.
QString EqslText(const QStringList& records);

} // namespace UploadAdif
