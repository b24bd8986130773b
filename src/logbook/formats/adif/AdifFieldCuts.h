#pragma once

#include "core/adif/AdifRecord.h"

#include <QString>
#include <QStringList>

struct QsoRecord;

// A contact whose texts are longer than the log's columns is imported all the
// same, each such text cut to its column; the error list names every cut, so
// the operator can mend the contact by hand. Its call is never cut: a call
// cut short is another station's.
class AdifFieldCuts {
public:
    // Cuts the row's texts to their columns: one error line per cut, its
    // mark naming the field, the record as the file has it after it; the
    // fields cut are added to fields.
    static QStringList CutToFit(QsoRecord& qso, const AdifRecord& record, QStringList& fields);
    // The error line of a record whose call is longer than the log keeps;
    // empty when the call fits.
    static QString CallTooLong(const QsoRecord& qso, const AdifRecord& record);
    // The ADIF field that fills a log column ("OMQTH" -> "QTH"); the column's
    // own name for a column no field fills alone.
    static QString FieldOfColumn(const QString& column);
};
