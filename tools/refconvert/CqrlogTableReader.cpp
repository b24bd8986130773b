/*
 * Turns a Latin-1 text table with "|" between its fields into typed rows. Read loads the whole
 * file and builds one row from each line that has enough fields, using the small functions above
 * it to bring zones, continents and coordinates into one form. Trouble within a line becomes a
 * warning with path and line number; only a file that cannot be opened makes Read return false, so
 * after a success the warnings still matter.
 */
#include "CqrlogTableReader.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Takes the first run of digits and pads it to two places: "5" gives "05", "14-15" gives "14". A
// text without digits gives an empty zone.
QString FirstZone(const QString& text) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    const auto m = number.match(text);
    return m.hasMatch() ? QString::number(m.captured(0).toInt()).rightJustified(2, '0') : QString();
}

// The two-letter continent code in capitals ("Eu" and "AS, Club Station"
// give "EU" and "AS"); empty when the text starts with none.
QString ContinentCode(const QString& text) {
    static const QStringList codes = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    const QString code = text.trimmed().left(2).toUpper();
    return codes.contains(code) ? code : QString();
}

// "52N" or "5.21S": trimmed, hemisphere upper case.
QString Coordinate(const QString& text) {
    return text.trimmed().toUpper();
}

} // namespace

bool CqrlogTableReader::Read(const QString& path, QString* error) {
    // Cleared before the file is opened, so a failed read leaves no rows of an earlier file
    // behind.
    rows_.clear();
    warnings_.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1").arg(path);
        return false;
    }
    // Either side may be missing, which makes the range open at that end.
    static const QRegularExpression range(
        QStringLiteral("^(\\d{4}/\\d{2}/\\d{2})?-(\\d{4}/\\d{2}/\\d{2})?$"));
    int lineNumber = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        // Blank lines count too, so the numbers in rows and warnings match the file.
        ++lineNumber;
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList f = line.split('|');
        // The date field, the eleventh, may be missing; a line with fewer than ten fields is
        // dropped with a warning.
        if (f.size() < 10) {
            warnings_.append(QStringLiteral("%1:%2: too few fields").arg(path).arg(lineNumber));
            continue;
        }
        CqrlogRow r;
        r.Line = lineNumber;
        r.Masks = f[0].split(' ', Qt::SkipEmptyParts);
        r.Name = f[1].trimmed();
        r.Continent = ContinentCode(f[2]);
        if (r.Continent.isEmpty())
            warnings_.append(QStringLiteral("%1:%2: continent \"%3\" unknown")
                                 .arg(path)
                                 .arg(lineNumber)
                                 .arg(f[2].trimmed()));
        r.TimeDiff = -f[3].trimmed().toDouble();
        r.Latitude = Coordinate(f[4]);
        r.Longitude = Coordinate(f[5]);
        r.ITUZone = FirstZone(f[6]);
        r.CQZone = FirstZone(f[7]);
        r.DXCC = f[8].trimmed().toInt();
        QString dates = f.size() > 10 ? f[10].trimmed() : QString();
        const qsizetype eq = dates.indexOf('=');
        // "2001/02/03-=45" is split into the dates "2001/02/03-" and the number 45, which is used
        // only if the DXCC column gave 0. The suffix has to go before the dates are matched, or
        // the range pattern would fail on it.
        if (eq >= 0) {
            if (r.DXCC == 0)
                r.DXCC = dates.mid(eq + 1).toInt();
            dates = dates.left(eq).trimmed();
        }
        // Several ranges may follow; the first one describes this row.
        bool datesRead = dates.isEmpty();
        for (const QString& part : dates.split(' ', Qt::SkipEmptyParts)) {
            static const QRegularExpression oneDay(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
            // The pattern checks the shape and the conversion the calendar: 2001/02/30 has the
            // right shape but yields no valid day.
            const QDate day = oneDay.match(part).hasMatch()
                                  ? QDate::fromString(part, QStringLiteral("yyyy/MM/dd"))
                                  : QDate();
            if (day.isValid()) { // a one-day operation
                r.StartDate = day;
                r.EndDate = day;
                datesRead = true;
                break;
            }
            const auto m = range.match(part);
            // Parts that are neither a day nor a range are passed over, so a range after them is
            // still found.
            if (!m.hasMatch())
                continue;
            // A missing side is an empty capture and gives an invalid QDate, which stands for an
            // open end.
            r.StartDate = QDate::fromString(m.captured(1), QStringLiteral("yyyy/MM/dd"));
            r.EndDate = QDate::fromString(m.captured(2), QStringLiteral("yyyy/MM/dd"));
            datesRead = true;
            break;
        }
        if (!datesRead)
            warnings_.append(QStringLiteral("%1:%2: dates \"%3\" not understood, row kept without dates")
                                 .arg(path)
                                 .arg(lineNumber)
                                 .arg(dates));
        rows_.append(r);
    }
    return true;
}
