#include "logbook/formats/text/TextLogConverter.h"

#include "core/FrequencyConversion.h"
#include "core/adif/AdifVersion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

struct Field {
    const char* name;
    const char* adif;
};

constexpr Field kFields[] = {{"CallSign", "CALL"},
                             {"QSODate", "QSO_DATE"},
                             {"QSOTime", "TIME_ON"},
                             {"QSOBand", "FREQ"},
                             {"QSOMode", "MODE"},
                             {"QSOReportRecived", "RST_RCVD"},
                             {"QSOReportSent", "RST_SENT"},
                             {"OMName", "NAME"},
                             {"OMQTH", "QTH"},
                             {"Grid", "GRIDSQUARE"},
                             {"QSOAddInfo", "COMMENT"},
                             {"IOTA", "IOTA"},
                             {"State", "STATE"},
                             {"State1", "STATE1"},
                             {"State2", "STATE2"},
                             {"State3", "STATE3"},
                             {"State4", "STATE4"},
                             {"QSL_SENT", "QSL_SENT"},
                             {"QSL_RCVD", "QSL_RCVD"}};

const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The shortest decimal form of a number ("14.025", "14").
QString Shortest(double value) {
    return QString::number(value, 'g', 15);
}

// The field's value for the record; nothing rejects the line, an empty value gives no item.
std::optional<QString> FieldValue(const TextColumn& column, const QString& value) {
    const QString& field = column.TypeRec;
    if (field == QLatin1String("QSODate")) {
        const QDate date = TextLogConverter::ParseDate(value, column.FormatRec);
        if (!date.isValid())
            return std::nullopt;
        return date.toString(QStringLiteral("yyyyMMdd"));
    }
    if (field == QLatin1String("QSOTime")) {
        QString time = value;
        const qsizetype colon = time.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            time.remove(colon, 1);
        if (time.size() != 4)
            return std::nullopt;
        return time;
    }
    if (field == QLatin1String("QSOBand")) {
        bool number = false;
        if (column.FormatRec == QLatin1String("Meters")) {
            QString band = value;
            const qsizetype m = band.indexOf(QLatin1Char('M'), 0, Qt::CaseInsensitive);
            if (m >= 0)
                band.remove(m, 1);
            band += QLatin1Char('M');
            for (const TBandRecord& row : ProgramBandTable().Rows()) {
                if (row.BandName == band)
                    return row.MhzText;
            }
            return std::nullopt;
        }
        if (column.FormatRec == QLatin1String("KHz")) {
            QString khz = value;
            const qsizetype comma = khz.indexOf(QLatin1Char(','));
            if (comma >= 0)
                khz[comma] = QLatin1Char('.');
            const double number_ = khz.toDouble(&number);
            return number ? std::optional<QString>(Shortest(number_ / 1000.0)) : std::nullopt;
        }
        if (column.FormatRec == QLatin1String("MHz")) {
            const double mhz = value.toDouble(&number);
            return number ? std::optional<QString>(Shortest(mhz)) : std::nullopt;
        }
        return std::nullopt;
    }
    if (field == QLatin1String("QSL_SENT") || field == QLatin1String("QSL_RCVD"))
        return value.toUpper() == QLatin1String("Y") ? QStringLiteral("Y") : QString();
    return value;
}

} // namespace

const QStringList& TextLogConverter::FieldNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const Field& field : kFields)
            list << QString::fromLatin1(field.name);
        return list;
    }();
    return names;
}

QStringList TextLogConverter::Formats(const QString& field) {
    if (field == QLatin1String("QSODate"))
        return {"dd-mm-yy",  "dd-mm-yyyy",  "dd-mmm-yy", "dd-mmm-yyyy", "mm-dd-yy",  "mm-dd-yyyy",
                "mmm-dd-yy", "mmm-dd-yyyy", "yy-mm-dd",  "yyyy-mm-dd",  "yy-mmm-dd", "yyyy-mmm-dd"};
    if (field == QLatin1String("QSOBand"))
        return {"Meters", "MHz", "KHz"};
    return {};
}

QString TextLogConverter::AdifName(const QString& field) {
    for (const Field& known : kFields) {
        if (field == QLatin1String(known.name))
            return QString::fromLatin1(known.adif);
    }
    return {};
}

QDate TextLogConverter::ParseDate(const QString& text, const QString& format, const QDate& today) {
    QString value = text.toUpper();
    for (int month = 0; month < 12; ++month) {
        const qsizetype at = value.indexOf(QLatin1String(kMonths[month]));
        if (at >= 0)
            value.replace(at, 3, QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0')));
    }
    QChar separator;
    for (const QChar candidate : {QLatin1Char('.'), QLatin1Char('/'), QLatin1Char('-')}) {
        if (value.contains(candidate)) {
            separator = candidate;
            break;
        }
    }
    if (separator.isNull()) {
        separator = QLatin1Char('-');
        for (qsizetype i = 0; i < format.size(); ++i) {
            const QChar c = format.at(i).toLower();
            if (c != QLatin1Char('d') && c != QLatin1Char('m') && c != QLatin1Char('y') && i <= value.size())
                value.insert(i, separator);
        }
    }
    const QStringList parts = value.split(separator);
    // The order of day, month and year as the format names them.
    QString order;
    for (const QChar c : format.toLower()) {
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    if (parts.size() != 3 || order.size() != 3)
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    for (int i = 0; i < 3; ++i) {
        bool number = false;
        const QString part = parts[i].trimmed();
        const int n = part.toInt(&number);
        if (!number || part.isEmpty())
            return {};
        if (order[i] == QLatin1Char('d'))
            day = n;
        else if (order[i] == QLatin1Char('m'))
            month = n;
        else {
            year = n;
            // Two digits name the year within fifty years of today.
            if (part.size() <= 2) {
                year += today.year() / 100 * 100;
                if (year > today.year() + 50)
                    year -= 100;
                else if (year <= today.year() - 50)
                    year += 100;
            }
        }
    }
    return QDate(year, month, day);
}

std::optional<QString> TextLogConverter::ConvertLine(const QString& line, const QList<TextColumn>& columns) {
    QString record;
    for (const TextColumn& column : columns) {
        // A template is read from a file: its places are checked before use.
        if (column.FromPos < 1 || column.ToPos < 0)
            return std::nullopt;
        const QString value = line.mid(column.FromPos - 1, column.ToPos).trimmed();
        const QString adif = AdifName(column.TypeRec);
        const std::optional<QString> item = FieldValue(column, value);
        if (!item)
            return std::nullopt;
        if (item->isEmpty() || adif.isEmpty())
            continue;
        // Lengths count bytes of the UTF-8 file, as every ADIF length here does.
        record += QStringLiteral("<%1:%2>%3").arg(adif).arg(item->toUtf8().size()).arg(*item);
    }
    if (record.isEmpty())
        return std::nullopt;
    return record + QStringLiteral("<EOR>");
}

TextLogConverter::Result TextLogConverter::Convert(const QStringList& lines,
                                                   const QList<TextColumn>& columns) {
    Result result;
    for (const QString& line : lines) {
        if (std::optional<QString> record = ConvertLine(line, columns))
            result.Records << *record;
        else
            result.Rejected << line;
    }
    return result;
}

namespace {

// The text file's path with the dots of its name (not of its folders) as "_".
QString Undotted(const QString& textFile) {
    const QFileInfo info(textFile);
    return QDir(info.path()).filePath(info.fileName().replace(QLatin1Char('.'), QLatin1Char('_')));
}

} // namespace

QString TextLogConverter::AdifFileName(const QString& textFile, const QDateTime& localTime) {
    return Undotted(textFile) + QLatin1Char('_') + localTime.toString(QStringLiteral("yyMMddHHmm")) +
           QStringLiteral(".adi");
}

QString TextLogConverter::ErrorFileName(const QString& textFile) {
    return Undotted(textFile) + QStringLiteral(".error");
}

QByteArray TextLogConverter::AdifText(const QStringList& records) {
    QStringList lines{QStringLiteral("VORNIK_log"), QCoreApplication::applicationName(),
                      AdifVersionField(), QStringLiteral("<EOH>")};
    lines += records;
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
