#include "awards/AwardExchangeFile.h"

#include "core/CommaText.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>

namespace {

using namespace AwardExchangeFile;

const QDate kZeroDate(1899, 12, 30);

QDateTime StoredDateTime(const QVariant& value) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = text.size() > 11 ? QTime::fromString(text.mid(11, 8), Qt::ISODate) : QTime(0, 0);
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

QString DateTimeText(const QDateTime& moment) {
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(Qt::ISODate);
    return moment.date().toString(Qt::ISODate) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("HH:mm:ss"));
}

QString MemoAsList(const QVariant& memo) {
    QString text = memo.toString();
    text.replace(QLatin1String("\r\n"), QLatin1String("|"));
    text.replace(QLatin1Char('\n'), QLatin1Char('|'));
    return text;
}

QString ColumnText(const QVariantMap& award, const char* name) {
    return award.value(QLatin1String(name)).toString();
}

QVariant ConvertDate(const QString& text, bool* ok) {
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2}|\d{1,2}\.\d{1,2}\.\d{4})(?:[ T](\d{1,2}:\d{2}(?::\d{2})?))?$)"));
    const QRegularExpressionMatch match = form.match(text);
    *ok = false;
    if (!match.hasMatch())
        return {};
    const QString day = match.captured(1);
    const QDate date = day.contains(QLatin1Char('-')) ? QDate::fromString(day, Qt::ISODate)
                                                       : QDate::fromString(day, QStringLiteral("d.M.yyyy"));
    QTime time(0, 0);
    if (!match.captured(2).isEmpty()) {
        const QString clock = match.captured(2);
        time = QTime::fromString(clock, clock.count(QLatin1Char(':')) == 2 ? QStringLiteral("H:mm:ss")
                                                                             : QStringLiteral("H:mm"));
    }
    if (!date.isValid() || !time.isValid())
        return {};
    *ok = true;
    return DateTimeText(QDateTime(date, time));
}

// The value as its column stores it; a blank value clears the column.
QVariant Convert(const AwardColumn& column, const QString& text, bool* ok) {
    *ok = true;
    if (text.isEmpty())
        return QVariant();
    const QString& type = column.Type;
    if (type.startsWith(QLatin1String("BIT"))) {
        static const QStringList yes{QStringLiteral("True"), QStringLiteral("-1"), QStringLiteral("1"),
                                     QStringLiteral("Yes")};
        static const QStringList no{QStringLiteral("False"), QStringLiteral("0"), QStringLiteral("No")};
        if (yes.contains(text.trimmed(), Qt::CaseInsensitive))
            return -1;
        if (no.contains(text.trimmed(), Qt::CaseInsensitive))
            return 0;
        *ok = false;
        return {};
    }
    if (type.contains(QLatin1String("INT")))
        return text.trimmed().toLongLong(ok);
    if (type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("REAL")) ||
        type.startsWith(QLatin1String("NUMERIC")))
        return text.trimmed().toDouble(ok);
    if (type.startsWith(QLatin1String("DATE")))
        return ConvertDate(text.trimmed(), ok);
    if (column.Name.compare(QLatin1String("ValidDXCC"), Qt::CaseInsensitive) == 0 ||
        column.Name.compare(QLatin1String("ValidPrefix"), Qt::CaseInsensitive) == 0) {
        QString memo = text;
        return memo.replace(QLatin1Char('|'), QLatin1String("\r\n"));
    }
    if (column.Name.compare(QLatin1String("Field"), Qt::CaseInsensitive) == 0) {
        for (const QString& field : FieldColumns()) {
            if (field.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                return field;
        }
        *ok = false;
        return {};
    }
    return column.Width > 0 ? text.left(column.Width) : text;
}

const AwardColumn* FindColumn(const QList<AwardColumn>& columns, const QString& name) {
    for (const AwardColumn& column : columns) {
        if (column.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// A key holding "=" is quoted, so the line is never taken for a column's.
QString ItemLine(const AwardItem& item) {
    QString line = CommaText({item.AKey, item.bKey, item.Description});
    if (item.AKey.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('"'))) {
        QString key = item.AKey;
        key.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        line = QLatin1Char('"') + key + QLatin1Char('"') + line.mid(item.AKey.size());
    }
    return line;
}

// The fields of an item line: separated by commas only, so blanks stay inside
// a field; a field in double quotes is taken whole, its doubled quotes made
// single; blanks around a field are not part of it.
QStringList ItemFields(const QString& line) {
    QStringList fields;
    qsizetype i = 0;
    while (true) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        QString field;
        if (i < line.size() && line[i] == QLatin1Char('"')) {
            for (++i; i < line.size(); ++i) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            field += line.mid(i, (comma < 0 ? line.size() : comma) - i).trimmed();
            i = comma < 0 ? line.size() : comma;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            field = line.mid(i, (comma < 0 ? line.size() : comma) - i).trimmed();
            i = comma < 0 ? line.size() : comma;
        }
        fields << field;
        if (i >= line.size())
            break;
        ++i; // the comma
    }
    return fields;
}

// Text files hold no control characters but tabs and line ends.
bool HoldsBinary(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n')) ||
               c.unicode() == 0x7F || c == QChar::ReplacementCharacter;
    });
}

} // namespace

AwardExchangeFile::FormatError::FormatError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

const QStringList& AwardExchangeFile::FieldColumns() {
    static const QStringList fields{
        QStringLiteral("CallSign"), QStringLiteral("Call"),    QStringLiteral("DXCCPrefix"), QStringLiteral("DXCC"),
        QStringLiteral("MainPrefix"), QStringLiteral("State"), QStringLiteral("Grid"),      QStringLiteral("IOTA"),
        QStringLiteral("CQZone"),   QStringLiteral("ITUZone"), QStringLiteral("WPX"),       QStringLiteral("QSOMode"),
        QStringLiteral("State1"),   QStringLiteral("State2"),  QStringLiteral("State3"),    QStringLiteral("State4"),
        QStringLiteral("OMQTH")};
    return fields;
}

QByteArray AwardExchangeFile::Write(const QVariantMap& award, const QList<AwardItem>& items) {
    QStringList lines;
    lines << QStringLiteral("Description=") + ColumnText(award, "Description")
          << QStringLiteral("Founder=") + ColumnText(award, "Founder")
          << QStringLiteral("Website=") + ColumnText(award, "Website")
          << QStringLiteral("Email=") + ColumnText(award, "Email")
          << QStringLiteral("Type=") + ColumnText(award, "Type")
          << QStringLiteral("Field=") + ColumnText(award, "Field")
          << QStringLiteral("PLength=") + ColumnText(award, "PLength")
          << QStringLiteral("NewQSO=") +
                 (award.value(QStringLiteral("NewQSO")).toInt() != 0 ? QStringLiteral("True")
                                                                      : QStringLiteral("False"))
          << QStringLiteral("ValidDXCC=") + MemoAsList(award.value(QStringLiteral("ValidDXCC")))
          << QStringLiteral("ValidPrefix=") + MemoAsList(award.value(QStringLiteral("ValidPrefix")));
    for (const char* name : {"DateStart", "DateEnd"}) {
        const QDateTime moment = StoredDateTime(award.value(QLatin1String(name)));
        if (moment.isValid() && moment.date() > kZeroDate)
            lines << QLatin1String(name) + QLatin1Char('=') + DateTimeText(moment);
    }
    // What no operation reads is written too, so a file brings the award back whole.
    for (const char* name : {"UseLog", "QSLType"})
        lines << QLatin1String(name) + QLatin1Char('=') + ColumnText(award, name);
    for (const char* name : {"UseeQSL", "UseeQSLcc", "UseeLotW", "All"}) {
        lines << QLatin1String(name) + QLatin1Char('=') +
                     (award.value(QLatin1String(name)).toInt() != 0 ? QStringLiteral("True") : QStringLiteral("False"));
    }
    for (const AwardItem& item : items)
        lines << ItemLine(item);
    const QString text = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    return TextCodec::EncodeWindowsText(text);
}

AwardExchangeFile::Parsed AwardExchangeFile::Read(const QByteArray& bytes, const QList<AwardColumn>& columns) {
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    const QString text = TextCodec::Decode(bytes).text;
    if (HoldsBinary(text))
        throw FormatError(QStringLiteral("This file is no award list: it holds characters no text file holds"));
    const QStringList lines = text.split(lineEnd);
    Parsed parsed;
    QStringList seen;
    int firstNonItem = 0; // the number of the first line that is neither an award line nor an item
    for (int number = 0; number < lines.size(); ++number) {
        const QString& line = lines[number];
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const AwardColumn* column = equals > 0 ? FindColumn(columns, line.left(equals).trimmed()) : nullptr;
        if (column && column->Name.compare(QLatin1String("Id"), Qt::CaseInsensitive) != 0) {
            if (seen.contains(column->Name, Qt::CaseInsensitive))
                continue; // the first line of a name counts
            seen << column->Name;
            const QString text = line.mid(equals + 1);
            if (column->Name.compare(QLatin1String("Description"), Qt::CaseInsensitive) == 0) {
                parsed.Description = text;
                continue;
            }
            bool ok = false;
            const QVariant value = Convert(*column, text, &ok);
            if (!ok)
                throw FormatError(QStringLiteral("Line %1: \"%2\" is no value for %3")
                                      .arg(number + 1)
                                      .arg(line, column->Name));
            parsed.Values.append({column->Name, value});
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        const QStringList fields = ItemFields(trimmed);
        if (fields.size() >= 3)
            parsed.Items.append({fields[0], fields[1], fields[2]});
        else if (firstNonItem == 0)
            firstNonItem = number + 1;
    }
    if (seen.isEmpty() && parsed.Items.isEmpty())
        throw FormatError(QStringLiteral("This file is no award list: it holds no award line and no item"));
    // A list of items alone is taken only when every line is an item: any text file has lines with commas.
    if (seen.isEmpty() && firstNonItem > 0)
        throw FormatError(QStringLiteral("This file is no award list: it holds no award line, and line %1 "
                                         "is no item (key, filter, name)")
                              .arg(firstNonItem));
    return parsed;
}

qint64 AwardExchangeFile::Import(const AwardTable& table, const QByteArray& bytes, std::optional<qint64> fallbackId) {
    return *ImportUnlessStopped(table, bytes, fallbackId, {});
}

std::optional<qint64> AwardExchangeFile::ImportUnlessStopped(const AwardTable& table, const QByteArray& bytes,
                                                             std::optional<qint64> fallbackId,
                                                             const AwardTable::StopAsked& stop) {
    const Parsed parsed = Read(bytes, table.Columns());
    std::optional<qint64> target = fallbackId;
    AwardTable::Values values = parsed.Values;
    if (parsed.Description) {
        target = table.FindByDescription(*parsed.Description);
        values.prepend({QStringLiteral("Description"), *parsed.Description});
    }
    if (!target && !parsed.Description)
        throw FormatError(QStringLiteral("The file names no award and none is selected"));
    return table.StoreUnlessStopped(target, parsed.Description.value_or(QString()), values, parsed.Items, stop);
}

QString AwardExchangeFile::ProposedFileName(const QString& description) {
    QString name = description;
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.remove(c);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        return name.left(dot) + QStringLiteral(".stc1");
    return name + QStringLiteral(".stc1");
}
