#pragma once

#include "logbook/formats/text/TextColumnTemplate.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Turns the lines of a fixed-column text log into ADIF records by a column
// template. A line that yields no field, or whose date, time or band cannot
// be read, is rejected and kept for the error file.
class TextLogConverter {
public:
    struct Result {
        QStringList Records;  // one ADIF record per line, ending in <EOR>
        QStringList Rejected; // the lines as they were
    };

    // The fields a column can hold, in the order of the column menu.
    static const QStringList& FieldNames();
    // The formats of a field ("QSODate", "QSOBand"); empty for the others.
    static QStringList Formats(const QString& field);
    // The ADIF name of a field; empty for a name outside the list.
    static QString AdifName(const QString& field);

    static Result Convert(const QStringList& lines, const QList<TextColumn>& columns);
    // The record of one line; nothing when the line is rejected.
    static std::optional<QString> ConvertLine(const QString& line, const QList<TextColumn>& columns);

    // A date in the given form ("dd-mmm-yy"); months may be written "Jan"
    // to "Dec". Invalid when the text is no such date.
    static QDate ParseDate(const QString& text, const QString& format,
                           const QDate& today = QDate::currentDate());

    // The ADIF file beside the text file: its file name with every "." as "_",
    // "_" and the time as yymmddhhnn, and ".adi"; the error file ends in ".error".
    static QString AdifFileName(const QString& textFile, const QDateTime& localTime);
    static QString ErrorFileName(const QString& textFile);
    // The ADIF file's text: its header and the records.
    static QByteArray AdifText(const QStringList& records);
};
