#pragma once

#include "core/adif/AdifRecord.h"

#include <QString>
#include <QStringList>

struct QsoRecord;

// A contact whose texts are longer than the log's columns is imported all the
// same, each such text cut to its column; the error list names every cut, so
// the operator can mend the contact by hand.
class AdifFieldCuts {
public:
    // Cuts the row's texts to their columns: one error line per cut, its
    // mark naming the field, the record as the file has it after it.
    static QStringList CutToFit(QsoRecord& qso, const AdifRecord& record);
    // The ADIF field that fills a log column ("OMQTH" -> "QTH"); the column's
    // own name for a column no field fills alone.
    static QString FieldOfColumn(const QString& column);
};
