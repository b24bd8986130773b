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
    // Cuts the row's texts to their columns and adds the fields cut to
    // fields. The line that names the contact and each field cut with its
    // whole value ("  K1ABC 2024-05-12 12:00 7.010: NAME \"...\""); empty
    // when all fits. The line holds no ADIF tag: the error list keeps it
    // above its records, so that an import of the list never takes the
    // contact in again.
    static QString CutToFit(QsoRecord& qso, const AdifRecord& record, QStringList& fields);
    // The error line of a record whose call is longer than the log keeps;
    // empty when the call fits.
    static QString CallTooLong(const QsoRecord& qso, const AdifRecord& record);
    // The ADIF field that fills a log column ("OMQTH" -> "QTH"); the column's
    // own name for a column no field fills alone.
    static QString FieldOfColumn(const QString& column);
};
