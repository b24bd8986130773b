#include "logbook/formats/vhfreport/VhfReportDocument.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableCursor.h"
#include "logbook/formats/ContestRowFields.h"
#include "logbook/formats/edi/EdiReportValues.h"
#include "logbook/formats/edi/EdiReport.h"
#include "platform/SaveFileCommit.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <limits>

namespace {

constexpr int kHeadingRows = 2;
constexpr int kVhfProgressStep = 500;

QTextTable* FindTable(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child))
            return table;
        if (QTextTable* inner = FindTable(child))
            return inner;
    }
    return nullptr;
}

} // namespace

namespace VhfReportDocument {

QString TemplateName() {
    return QStringLiteral("VHFReport.html");
}

QStringList Placeholders() {
    QStringList names{QStringLiteral("<Title>")};
    for (int i = 1; i <= 9; ++i)
        names << QStringLiteral("<Data%1>").arg(i);
    return names;
}

bool LoadTemplate(QTextDocument& document, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    document.setHtml(TextCodec::Decode(file.readAll()).text);
    return true;
}

void ReplacePlaceholders(QTextDocument& document, const QStringList& values) {
    // One pass over the template: a value that holds a placeholder's text stays as typed.
    const QStringList names = Placeholders();
    static const QRegularExpression anyPlaceholder(QStringLiteral("<Title>|<Data[1-9]>"));
    QTextCursor found = document.find(anyPlaceholder, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull()) {
        const qsizetype i = names.indexOf(found.selectedText());
        found.insertText(i >= 0 && i < values.size() ? values.at(i) : QString());
        found = document.find(anyPlaceholder, found, QTextDocument::FindCaseSensitively);
    }
}

QTextTable* FirstTable(QTextDocument& document) {
    return FindTable(document.rootFrame());
}

QStringList RowValues(const QsoRecord& qso) {
    const EdiReportValues report = EdiReportValues::From(qso.QSOReportSent, qso.QSOReportRecived);
    QString time = qso.QSOTime;
    time.remove(time.indexOf(QLatin1Char(':')), 1);
    return {QLocale().toString(qso.QSODate, QLocale::ShortFormat),
            EdiReport::BandText(qso.DigiBand),
            qso.QSOMode,
            time,
            qso.CallSign,
            report.S1,
            report.S2,
            report.S3,
            report.R1,
            report.R2,
            report.R3};
}

QList<QStringList> Rows(const SqlExecutor& logs, const QString& table, ProgressSink& progress) {
    LogTableCursor cursor(logs, table);
    const int total = int(std::clamp<qint64>(cursor.Count(), 1, std::numeric_limits<int>::max()));
    QList<QStringList> rows;
    rows.reserve(qsizetype(cursor.Count()));
    progress.Progress(total, 1);
    QsoRecord qso;
    while (cursor.Next(qso)) {
        rows << RowValues(qso);
        if (rows.size() % kVhfProgressStep == 0)
            progress.Progress(total, int(rows.size()));
    }
    progress.Progress(total, total);
    return rows;
}

void FillTable(QTextTable& table, const QList<QStringList>& rows) {
    if (rows.isEmpty())
        return;
    const int dataRow = kHeadingRows;
    if (table.rows() <= dataRow)
        table.appendRows(dataRow + 1 - table.rows());
    if (rows.size() > 1)
        table.insertRows(dataRow + 1, int(rows.size()) - 1);
    QTextCursor edit(table.document());
    edit.beginEditBlock();
    const int columns = table.columns();
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const QStringList& values = rows.at(n);
        for (int column = 0; column < columns && column < values.size(); ++column) {
            if (values.at(column).isEmpty())
                continue;
            QTextCursor cell = table.cellAt(dataRow + int(n), column).firstCursorPosition();
            cell.insertText(values.at(column));
        }
    }
    edit.endEditBlock();
}

bool WriteOdt(const QTextDocument& document, const QString& path, QString* error) {
    QTextDocumentWriter writer(path, "odf");
    if (writer.write(&document))
        return true;
    *error = CannotWriteText(path, writer.device() ? writer.device()->errorString() : QString());
    return false;
}

bool WritePdf(const QTextDocument& document, const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = CannotWriteText(path, file.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setTitle(QStringLiteral("VHF contest report"));
        document.print(&pdf);
    }
    if (file.error() != QFileDevice::NoError) {
        *error = CannotWriteText(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace VhfReportDocument
