#pragma once

#include "data/awards/AwardTable.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

// The award exchange file (".stc1"): NAME=VALUE lines for the columns of the
// award, then one comma-text line per item (key, filter, name). Blanks,
// apostrophes, commas and quotes of item texts survive a round trip.
namespace AwardExchangeFile {

// A value that does not convert to its column, or a line the file may not hold.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message);
    QString Message() const { return message_; }

private:
    QString message_;
};

// The log columns an award may name in Field.
const QStringList& FieldColumns();

// The file of an award row (columns by name) and its items: CP1251 when every
// text fits that code page, else UTF-8 with a byte-order mark. Dates are ISO.
QByteArray Write(const QVariantMap& award, const QList<AwardItem>& items);

struct Parsed {
    std::optional<QString> Description; // the "Description=" line's value
    AwardTable::Values Values;          // other columns, converted; a null clears
    QList<AwardItem> Items;
};
// Reads a file in UTF-8 (with or without a byte-order mark) or CP1251.
// Throws FormatError naming the line of a value that does not convert.
Parsed Read(const QByteArray& bytes, const QList<AwardColumn>& columns);

// Imports the file into the award of its description (a new one when none
// has it), else into fallbackId; one transaction; returns the award's Id.
qint64 Import(const AwardTable& table, const QByteArray& bytes, std::optional<qint64> fallbackId);
// Import that may be stopped between items; stopped, nothing changes and the result is empty.
std::optional<qint64> ImportUnlessStopped(const AwardTable& table, const QByteArray& bytes,
                                          std::optional<qint64> fallbackId, const AwardTable::StopAsked& stop);

// A file name for the award: characters that file names cannot hold removed,
// the text from the last dot replaced by ".stc1".
QString ProposedFileName(const QString& description);

} // namespace AwardExchangeFile
