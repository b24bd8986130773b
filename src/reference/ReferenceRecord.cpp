/*
 * Translates between the nullable, typed cells of a reference table and the plain texts, dates and
 * mask list that a record dialog edits. Read turns null cells into empty texts and fills in
 * defaults; Store goes the other way, making empty texts null and number texts numbers where the
 * column's type asks for it. The split helpers serve Read and the join helpers serve Store, so a
 * change to one half of a pair needs the same change in the other. Nothing is kept between calls;
 * all data passes through the arguments.
 */
#include "reference/ReferenceRecord.h"

#include <QLocale>

#include <cmath>

namespace ReferenceRecordRows {

namespace {

QString DateFree(const QVariant& value) {
    return value.isNull() || !value.isValid() ? QString() : value.toString();
}

QString NumberText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble());
    return value.toString();
}

// An empty text stores null; a column typed as a number gets the number.
QVariant ColumnValue(const AdoXmlTable& table, const QString& column, const QString& text) {
    const int c = table.ColumnIndex(column);
    // A negative index marks an unknown column. Returning here keeps the Columns() lookup below in
    // range, and the text goes on unconverted.
    if (c < 0 || text.isEmpty())
        return text.isEmpty() ? QVariant() : QVariant(text);
    bool ok = false;
    switch (table.Columns()[c].Type) {
    case AdoType::Int: {
        // In an Int column "14" becomes the number 14, while "14a" does not parse and is handed on
        // as the text it was.
        const int v = text.toInt(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    case AdoType::Float: {
        const double v = text.toDouble(&ok);
        return ok ? QVariant(v) : QVariant(text);
    }
    default:
        return text;
    }
}

// Only a cell that really holds a QDate counts. Null, or a text that merely looks like a date,
// gives the null date, which the dialog shows as an unchecked box.
QDate DateOf(const QVariant& value) {
    return value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
}

} // namespace

bool StoreText(ReferenceTableFile& table, int row, const QString& column, const QString& text) {
    return table.SetValue(row, column, ColumnValue(table.Table(), column, text));
}

QStringList SplitMasks(const QString& prefixList) {
    // The pieces are not trimmed, because blanks may belong to a mask: "UR||EM" gives "EM" and
    // "UR".
    QStringList masks = prefixList.split('|', Qt::SkipEmptyParts);
    masks.sort();
    return masks;
}

QString JoinMasks(const QStringList& masks) {
    return masks.join('|');
}

void SplitCoordinate(const QString& text, QString& number, QString& hemisphere) {
    const QString t = text.trimmed();
    // The last character is taken as the hemisphere whatever it is, so the stored text must end
    // with its letter. A lone "N" gives an empty number and "N", which is what JoinCoordinate
    // writes for an empty number.
    number = t.isEmpty() ? QString() : t.left(t.size() - 1);
    hemisphere = t.isEmpty() ? QString() : t.right(1).toUpper();
}

QString JoinCoordinate(const QString& number, const QString& hemisphere) {
    QString n = number;
    n.remove(' ');
    return n + hemisphere;
}

QString FormatCoordinate(const QString& number) {
    QString text = number.trimmed();
    // Blanks inside the number are dropped before parsing, so "50 .45" is still read as 50.45.
    text.remove(' ');
    bool ok = false;
    // The C locale fixes the point as the decimal sign, matching the validator of the dialog's
    // coordinate fields. Empty text fails to parse and so comes back empty, not as zero.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        return number.trimmed();
    // Scaling, rounding and scaling back leaves four decimals: 50.12346 becomes 501234.6, then
    // 501235, then "50.1235". Formatting the result again does not change it.
    return QString::number(std::nearbyint(value * 10000.0) / 10000.0, 'f', 4);
}

QString CountryNameForStatus(const QString& country, const QString& status) {
    QString name = country;
    // The old mark goes first, whatever the new status, so that choosing "Deleted" repeatedly
    // never stacks up marks.
    name.remove(QStringLiteral("[Deleted]"), Qt::CaseInsensitive);
    if (status == QStringLiteral("Deleted"))
        name = name.trimmed() + QStringLiteral(" [Deleted]");
    return name;
}

ReferenceRecord Read(const ReferenceTableFile& table, int row) {
    ReferenceRecord r;
    const auto text = [&](const char* column) { return DateFree(table.Value(row, QLatin1String(column))); };
    r.Country = text("Country");
    r.Status = table.Kind() == ReferenceTableKind::Country ? text("Status") : QString();
    // A country without a stored status counts as active; the other tables keep the text empty.
    if (table.Kind() == ReferenceTableKind::Country && r.Status.isEmpty())
        r.Status = QStringLiteral("Active");
    r.DXCC = NumberText(table.Value(row, QStringLiteral("DXCC")));
    r.CQZone = text("CQZone");
    r.ITUZone = text("ITUZone");
    r.Continent = text("Continent");
    r.ARRLPrefix = text("ARRLPrefix");
    r.Comment = text("Comment");
    r.Prefix = text("Prefix");
    r.Callsign = text("Callsign");
    r.QSL = text("QSL");
    r.TimeDiff = NumberText(table.Value(row, QStringLiteral("TimeDiff")));
    SplitCoordinate(text("Latitude"), r.Latitude, r.LatitudeHemisphere);
    SplitCoordinate(text("Longitude"), r.Longitude, r.LongitudeHemisphere);
    // A row without coordinates still gets letters, so the hemisphere boxes have something to
    // show.
    if (r.LatitudeHemisphere.isEmpty())
        r.LatitudeHemisphere = QStringLiteral("N");
    if (r.LongitudeHemisphere.isEmpty())
        r.LongitudeHemisphere = QStringLiteral("W");
    r.StartDate = DateOf(table.Value(row, QStringLiteral("StartDate")));
    r.EndDate = DateOf(table.Value(row, QStringLiteral("EndDate")));
    r.Masks = SplitMasks(text("PrefixList"));
    return r;
}

void Store(ReferenceTableFile& table, int row, const ReferenceRecord& record) {
    const AdoXmlTable& t = table.Table();
    const auto put = [&](const char* column, const QString& value) {
        const QString name = QLatin1String(column);
        table.SetValue(row, name, ColumnValue(t, name, value));
    };
    const ReferenceTableKind kind = table.Kind();
    // Unique calls have no such field in their dialog, so the column is left alone instead of
    // being set to null.
    if (kind != ReferenceTableKind::UniqueCalls)
        put("TimeDiff", record.TimeDiff.trimmed());
    table.SetValue(row, QStringLiteral("id"), table.RowCount());
    put("Country", record.Country);
    put("DXCC", record.DXCC.trimmed());
    put("CQZone", record.CQZone.trimmed());
    put("ITUZone", record.ITUZone.trimmed());
    put("Continent", record.Continent);
    put("ARRLPrefix", record.ARRLPrefix);
    // These columns differ by table. A field that the kind's dialog lacks is empty in the record,
    // and writing it anyway would put null into its column.
    switch (kind) {
    case ReferenceTableKind::Country:
        put("Status", record.Status);
        put("Comment", record.Comment);
        break;
    case ReferenceTableKind::Province:
        put("Prefix", record.Prefix);
        put("Comment", record.Comment);
        break;
    case ReferenceTableKind::UniqueCalls:
        put("Callsign", record.Callsign);
        put("QSL", record.QSL);
        put("Prefix", record.Prefix);
        break;
    }
    put("Latitude", JoinCoordinate(record.Latitude, record.LatitudeHemisphere));
    put("Longitude", JoinCoordinate(record.Longitude, record.LongitudeHemisphere));
    // Dates bypass the text conversion and are stored as QDate, the one type DateOf accepts when
    // the row is read again. An invalid date clears the cell.
    table.SetValue(row, QStringLiteral("StartDate"),
                   record.StartDate.isValid() ? QVariant(record.StartDate) : QVariant());
    table.SetValue(row, QStringLiteral("EndDate"),
                   record.EndDate.isValid() ? QVariant(record.EndDate) : QVariant());
    if (kind != ReferenceTableKind::UniqueCalls)
        put("PrefixList", JoinMasks(record.Masks));
}

} // namespace ReferenceRecordRows
