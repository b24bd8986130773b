/*
 * Unzips a workbook and turns its sheet XML into rows of strings. Rows loads the shared strings
 * first, then streams through the sheet and places each value by the row and cell references
 * around it. A member that cannot be opened is read as empty, so a missing sheet yields no rows
 * instead of an error.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QXmlStreamReader>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

// Reads the first sheet of an .xlsx file back as text cells, for checking what
// an export wrote. Cells keep their column from the cell reference; a number
// is its stored text, a Boolean "1" or "0".
class XlsxSheetReader {
public:
    explicit XlsxSheetReader(const QString& fileName) : zip_(fileName) { ok_ = zip_.open(QuaZip::mdUnzip); }

    bool IsOpen() const { return ok_; }
    QStringList Members() { return ok_ ? zip_.getFileNameList() : QStringList(); }
    // The raw XML of one member, for checks of styles and merges.
    QByteArray Part(const QString& name) { return Member(name); }

    QList<QStringList> Rows() {
        const QStringList shared = SharedStrings();
        QList<QStringList> rows;
        QXmlStreamReader xml(Member(QStringLiteral("xl/worksheets/sheet1.xml")));
        QString type;
        int column = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                const int number = xml.attributes().value(QLatin1String("r")).toInt();
                // Row numbers count from 1 and a sheet may leave out empty rows: when row 3
                // follows row 1, an empty list is added for row 2, which keeps index = number - 1.
                while (rows.size() < number)
                    rows.append(QStringList());
            } else if (xml.name() == QLatin1String("c")) {
                type = xml.attributes().value(QLatin1String("t")).toString();
                column = ColumnOf(xml.attributes().value(QLatin1String("r")).toString());
            } else if (xml.name() == QLatin1String("v") || xml.name() == QLatin1String("t")) {
                QString text = xml.readElementText();
                // Type "s" means the cell stores an index into the shared strings; an index out of
                // range gives an empty string.
                if (type == QLatin1String("s"))
                    text = shared.value(text.toInt());
                QStringList& row = rows.last();
                while (row.size() <= column)
                    row.append(QString());
                row[column] = text;
            }
        }
        return rows;
    }

private:
    static int ColumnOf(const QString& reference) {
        int column = 0;
        for (const QChar c : reference) {
            if (!c.isLetter())
                break;
            // Letters are base-26 digits with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28,
            // returned as the zero-based 27. Expects capitals.
            column = column * 26 + (c.unicode() - 'A' + 1);
        }
        return column - 1;
    }

    QByteArray Member(const QString& name) {
        if (!ok_ || !zip_.setCurrentFile(name))
            return {};
        QuaZipFile file(&zip_);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    QStringList SharedStrings() {
        QStringList strings;
        QXmlStreamReader xml(Member(QStringLiteral("xl/sharedStrings.xml")));
        while (!xml.atEnd()) {
            xml.readNext();
            // Each t element becomes one entry, so the sheet's indexes fit only while every shared
            // item holds a single t.
            if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                strings << xml.readElementText();
        }
        return strings;
    }

    QuaZip zip_;
    bool ok_ = false;
};
