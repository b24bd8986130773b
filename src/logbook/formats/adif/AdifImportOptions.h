#pragma once

#include "core/adif/AdifField.h"

#include <QByteArray>
#include <QString>

struct AdifRecord;

// The choices of the import dialog.
struct AdifImportOptions {
    bool TimeOffWins = true;
    bool RemoveDuplicates = true;
    bool ComputeDxcc = true;
    QString Comment; // for every imported record
    // The code page of text that is not UTF-8 ("windows-1252"); empty, the default one.
    QByteArray CodePage;
};

// The record as one ADIF line, for the import's error list; lengths in UTF-8 bytes.
QString AdifImportRecordText(const AdifRecord& record);
QString AdifImportRecordText(const QList<AdifField>& fields);
// The mark an error line of the import's list starts with.
QString AdifImportErrorMark(const QString& name);
