#pragma once

#include <QString>

// The parts of the two report columns a VHF contest report writes: RST, serial
// number (zero-filled to three digits) and the third word (the locator of a
// received report). Words are separated by blanks only.
struct EdiReportValues {
    QString S1, S2, S3;
    QString R1, R2, R3;

    static EdiReportValues From(const QString& sent, const QString& received);
    // "7" -> "007", "" -> "000"; longer numbers stay as they are.
    static QString SerialNumber(const QString& word);
};
