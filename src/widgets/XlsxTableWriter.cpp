#include "widgets/XlsxTableWriter.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace {

const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" )"
    R"(ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

const char* const kPackageRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
    R"(Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

const char* const kWorkbook =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

const char* const kWorkbookRelations =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
    R"(Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" )"
    R"(Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" )"
    R"(Target="styles.xml"/>)"
    R"(</Relationships>)";

// Cell styles: 0 plain, 1 bold title, 2 date, 3 date and time, 4 time, 5 bold
// centred, 6 bold centred with thin lines around, 7 text format, 8 centred,
// 9 bold for a total line.
enum Style {
    kPlain = 0,
    kTitle = 1,
    kDate = 2,
    kDateTime = 3,
    kTime = 4,
    kBoldCentred = 5,
    kBoxedTitle = 6,
    kTextFormat = 7,
    kCentred = 8,
    kTotal = 9
};

const char* const kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="3"><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd"/>)"
    R"(<numFmt numFmtId="165" formatCode="yyyy\-mm\-dd\ hh:mm:ss"/>)"
    R"(<numFmt numFmtId="166" formatCode="hh:mm:ss"/></numFmts>)"
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/></font>)"
    R"(<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill>)"
    R"(<fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>)"
    R"(<border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/><diagonal/></border>)"
    R"(</borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="10"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="165" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="166" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1">)"
    R"(<alignment horizontal="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1">)"
    R"(<alignment horizontal="center"/></xf>)"
    R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1">)"
    R"(<alignment horizontal="center"/></xf>)"
    R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

const QDate kDayZero(1899, 12, 30);
constexpr qint64 kZip64Cells = 10'000'000;

QByteArray SerialText(double days) {
    return QByteArray::number(days, 'g', 15);
}

// Text as a cell holds it: no characters XML 1.0 forbids, at most the cell's limit.
QString CellText(const QString& text) {
    QString clean;
    clean.reserve(std::min<qsizetype>(text.size(), XlsxTableWriter::kMaxCellText));
    for (const QChar c : text) {
        if (clean.size() == XlsxTableWriter::kMaxCellText)
            break;
        const char16_t code = c.unicode();
        if (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r')
            continue;
        if (code == 0xFFFE || code == 0xFFFF)
            continue;
        clean += c;
    }
    return clean;
}

// The sheet's XML is made by hand into a block that goes to the archive when it
// is large: a big export is mostly this part, and few large writes to the
// archive are much faster than many small ones.
class SheetWriter {
public:
    explicit SheetWriter(QIODevice& target) : target_(target) {
        block_.reserve(kBlockSize + 64 * 1024);
        block_ +=
            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
            "\n"
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    }
    void StartRow(int row) {
        row_ = QByteArray::number(row);
        block_ += "<row r=\"" + row_ + "\">";
    }
    void EndRow() {
        block_ += "</row>";
        if (block_.size() >= kBlockSize)
            Flush();
    }
    void Text(int column, const QString& text, int style) {
        const QString clean = CellText(text);
        if (clean.isEmpty()) {
            // Frame cells keep their lines and alignment when empty.
            if (style >= kBoldCentred)
                Value(column, {}, style);
            return;
        }
        StartCell(column, style, "inlineStr");
        block_ +=
            clean.front().isSpace() || clean.back().isSpace() ? "<is><t xml:space=\"preserve\">" : "<is><t>";
        AppendEscaped(clean);
        block_ += "</t></is></c>";
    }
    void Value(int column, const QByteArray& value, int style, const char* type = nullptr) {
        StartCell(column, style, type);
        block_ += value.isEmpty() ? QByteArray("</c>") : "<v>" + value + "</v></c>";
    }
    void Cell(int column, const QVariant& value) {
        if (!value.isValid() || value.isNull())
            return;
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            return Value(column, value.toBool() ? "1" : "0", kPlain, "b");
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return Value(column, QByteArray::number(value.toLongLong()), kPlain);
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
            return Value(column, QByteArray::number(value.toULongLong()), kPlain);
        case QMetaType::Double:
        case QMetaType::Float: {
            const double number = value.toDouble();
            if (std::isfinite(number))
                return Value(column, SerialText(number), kPlain);
            break;
        }
        case QMetaType::QDate:
            if (value.toDate().isValid())
                return Value(column, SerialText(double(kDayZero.daysTo(value.toDate()))), kDate);
            return;
        case QMetaType::QDateTime: {
            const QDateTime when = value.toDateTime();
            if (!when.isValid())
                return;
            const double days =
                double(kDayZero.daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
            return Value(column, SerialText(days), kDateTime);
        }
        case QMetaType::QTime:
            if (value.toTime().isValid())
                return Value(column, SerialText(value.toTime().msecsSinceStartOfDay() / 86400000.0), kTime);
            return;
        default:
            break;
        }
        Text(column, value.toString(), kPlain);
    }
    // Cells of one row from column first to last (counted from 0) shown as one.
    void Merge(int row, int first, int last) {
        merges_ += "<mergeCell ref=\"" + XlsxTableWriter::ColumnName(first).toLatin1() + QByteArray::number(row) +
                   ':' + XlsxTableWriter::ColumnName(last).toLatin1() + QByteArray::number(row) + "\"/>";
        ++mergeCount_;
    }
    void Finish() {
        block_ += "</sheetData>";
        if (mergeCount_ > 0)
            block_ += "<mergeCells count=\"" + QByteArray::number(mergeCount_) + "\">" + merges_ + "</mergeCells>";
        block_ += "</worksheet>";
        Flush();
    }
    bool HasError() const { return failed_; }

private:
    void StartCell(int column, int style, const char* type) {
        while (columnNames_.size() <= column)
            columnNames_ << XlsxTableWriter::ColumnName(int(columnNames_.size())).toLatin1();
        block_ += "<c r=\"" + columnNames_[column] + row_ + '"';
        if (style != kPlain)
            block_ += " s=\"" + QByteArray::number(style) + '"';
        if (type)
            block_ += QByteArray(" t=\"") + type + '"';
        block_ += '>';
    }
    void AppendEscaped(const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        for (const char c : utf8) {
            switch (c) {
            case '&':
                block_ += "&amp;";
                break;
            case '<':
                block_ += "&lt;";
                break;
            case '>':
                block_ += "&gt;";
                break;
            default:
                block_ += c;
            }
        }
    }
    void Flush() {
        if (!block_.isEmpty() && target_.write(block_) != block_.size())
            failed_ = true;
        block_.truncate(0); // keeps the block's memory for the next rows
    }

    static constexpr qsizetype kBlockSize = 1 << 20;
    QIODevice& target_;
    QByteArray block_;
    QByteArray row_;
    QList<QByteArray> columnNames_;
    QByteArray merges_;
    int mergeCount_ = 0;
    bool failed_ = false;
};

bool WriteMember(QuaZip& zip, const QString& name, const QByteArray& content) {
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
        return false;
    const bool written = file.write(content) == content.size();
    file.close();
    return written && file.getZipError() == 0;
}

} // namespace

XlsxTableWriter::XlsxTableWriter(const QAbstractItemModel& model) : model_(model) {}

QString XlsxTableWriter::ColumnName(int column) {
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QList<int> XlsxTableWriter::Columns() const {
    if (!columns_.isEmpty())
        return columns_;
    QList<int> all;
    for (int column = 0; column < model_.columnCount(); ++column)
        all << column;
    return all;
}

bool XlsxTableWriter::Write(const QString& fileName, const QList<int>& rows) {
    lastError_.clear();
    if (rows.size() > kMaxDataRows) {
        lastError_ =
            QStringLiteral("Too many rows for one sheet: %1 (at most %2)").arg(rows.size()).arg(kMaxDataRows);
        return false;
    }
    const QList<int> columns = Columns();
    if (columns.size() > kMaxColumns) {
        lastError_ = QStringLiteral("Too many columns for one sheet: %1").arg(columns.size());
        return false;
    }
    // Written beside the target and put in its place at the end, so a failed
    // export never leaves a half-written file or destroys the one that was there.
    const QString partName = fileName + QStringLiteral(".part");
    bool ok = false;
    {
        QuaZip zip(partName);
        // Zip64 lets the sheet pass 4 GB unpacked; spreadsheet programs may warn about
        // it, so only sheets that could come near that size get it.
        zip.setZip64Enabled(qint64(rows.size()) * columns.size() > kZip64Cells);
        if (zip.open(QuaZip::mdCreate)) {
            ok = WriteMember(zip, QStringLiteral("[Content_Types].xml"), kContentTypes) &&
                 WriteMember(zip, QStringLiteral("_rels/.rels"), kPackageRelations) &&
                 WriteMember(zip, QStringLiteral("xl/workbook.xml"), kWorkbook) &&
                 WriteMember(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), kWorkbookRelations) &&
                 WriteMember(zip, QStringLiteral("xl/styles.xml"), kStyles);
            QuaZipFile sheetFile(&zip);
            // The fastest deflate level: the sheet is most of the work of a big export.
            ok = ok && sheetFile.open(QIODevice::WriteOnly,
                                      QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml")), nullptr, 0,
                                      Z_DEFLATED, Z_BEST_SPEED);
            if (ok) {
                SheetWriter sheet(sheetFile);
                const int lastColumn = std::max(0, int(columns.size()) - 1);
                int row = 1;
                if (!form_.title.isEmpty()) {
                    for (int blank = -1; blank < form_.blankRowsAfterTitle; ++blank, ++row) {
                        sheet.StartRow(row);
                        sheet.Text(0, blank < 0 ? form_.title : QString(), blank < 0 ? kBoldCentred : kCentred);
                        sheet.EndRow();
                        sheet.Merge(row, 0, lastColumn);
                    }
                }
                sheet.StartRow(row++);
                for (qsizetype i = 0; i < columns.size(); ++i)
                    sheet.Text(int(i), model_.headerData(columns[i], Qt::Horizontal).toString(),
                               form_.boxedHeader ? kBoxedTitle : kTitle);
                sheet.EndRow();
                for (qsizetype r = 0; r < rows.size() && !sheet.HasError(); ++r, ++row) {
                    sheet.StartRow(row);
                    for (qsizetype i = 0; i < columns.size(); ++i) {
                        const QVariant value = model_.data(model_.index(rows[r], columns[i]));
                        if (form_.textColumns.contains(int(i)))
                            sheet.Text(int(i), value.toString(), kTextFormat);
                        else
                            sheet.Cell(int(i), value);
                    }
                    sheet.EndRow();
                }
                if (!form_.total.isEmpty()) {
                    sheet.StartRow(row);
                    for (qsizetype i = 0; i < columns.size(); ++i)
                        sheet.Text(int(i), i == 0 ? form_.total : QString(), kTotal);
                    sheet.EndRow();
                    sheet.Merge(row++, 0, std::min(1, lastColumn));
                    sheet.StartRow(row);
                    sheet.Text(0, QString(), kCentred);
                    sheet.EndRow();
                    sheet.Merge(row, 0, lastColumn);
                }
                sheet.Finish();
                ok = !sheet.HasError();
                sheetFile.close();
                ok = ok && sheetFile.getZipError() == 0;
            }
            zip.close();
            ok = ok && zip.getZipError() == 0;
        }
    }
    // rename() replaces the old file in one step.
    if (!ok ||
        std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(fileName).constData()) != 0) {
        lastError_ = QStringLiteral("Cannot write %1").arg(fileName);
        QFile::remove(partName);
        return false;
    }
    return true;
}
