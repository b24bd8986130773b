#pragma once

#include "reference/ReferenceTableFile.h"

#include <QDate>
#include <QString>
#include <QStringList>

// One row of a reference table as its record dialog shows it. Coordinates are
// split into the number and the hemisphere letter; a null date is an
// unchecked date box; the masks are the pieces of PrefixList, sorted.
struct ReferenceRecord {
    QString Country;
    QString Status;
    QString DXCC;
    QString CQZone;
    QString ITUZone;
    QString Continent;
    QString ARRLPrefix;
    QString Comment;
    QString Prefix;   // subdivisions and unique calls
    QString Callsign; // unique calls
    QString QSL;      // unique calls
    QString TimeDiff; // countries and subdivisions
    QString Latitude;
    QString LatitudeHemisphere;
    QString Longitude;
    QString LongitudeHemisphere;
    QDate StartDate;
    QDate EndDate;
    QStringList Masks;

    bool operator==(const ReferenceRecord&) const = default;
};

// Moving rows between a table and its dialog.
namespace ReferenceRecordRows {

// The dialog's values for a row of the table.
ReferenceRecord Read(const ReferenceTableFile& table, int row);
// Writes the dialog's values into the row: zones and DXCC trimmed, coordinates
// joined without blanks, masks joined by "|", dates without time of day, and
// id set to the table's row count.
void Store(ReferenceTableFile& table, int row, const ReferenceRecord& record);

// Writes a text into a column as the dialogs do: empty is null, a number
// column gets the number. False for a column the table does not hold.
bool StoreText(ReferenceTableFile& table, int row, const QString& column, const QString& text);

// The pieces of a PrefixList between "|" signs, empty ones dropped, sorted.
// Masks keep their commas and blanks ("[A-Z]{1,3}").
QStringList SplitMasks(const QString& prefixList);
QString JoinMasks(const QStringList& masks);

// "50.4500N" gives "50.4500" and "N"; an empty text gives empty parts.
void SplitCoordinate(const QString& text, QString& number, QString& hemisphere);
// The number without blanks followed by the letter.
QString JoinCoordinate(const QString& number, const QString& hemisphere);
// A coordinate's number as the record dialogs show it: four decimals,
// rounded ("52.5" gives "52.5000"); a text that is no number stays as it is.
QString FormatCoordinate(const QString& number);

// The country name once the status is chosen: "[Deleted]" in any case is
// removed, and " [Deleted]" appended when the status reads "Deleted".
QString CountryNameForStatus(const QString& country, const QString& status);

} // namespace ReferenceRecordRows
