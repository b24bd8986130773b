#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ProgressSink;
class QTextDocument;
class QTextTable;
class SqlExecutor;
struct QsoRecord;

// The paper report of a VHF contest, made from a template document of the
// data folder: the placeholders "<Title>" and "<Data1>" to "<Data9>" of its
// text take the operator's data, and its first table (two heading rows and
// one data row) gets one row per contact. The result is written as ODT and PDF.
namespace VhfReportDocument {

inline constexpr int kColumns = 11;
// The name of the template in the data folder.
QString TemplateName();
// "<Title>", "<Data1>", ... "<Data9>".
QStringList Placeholders();

// Reads the template (HTML) into the document; false with the reason in *error.
bool LoadTemplate(QTextDocument& document, const QString& path, QString* error);
// Every occurrence of each placeholder in the document's text becomes its value
// (missing values are empty).
void ReplacePlaceholders(QTextDocument& document, const QStringList& values);
// The first table of the document; null when it has none.
QTextTable* FirstTable(QTextDocument& document);
// Columns 1 to 11 of a contact's row: date, band, mode, time (hhmm), call,
// sent RST, number and third word, received RST, number and locator.
QStringList RowValues(const QsoRecord& qso);
// The contacts of the table in date and time order. Throws DatabaseError.
QList<QStringList> Rows(const SqlExecutor& logs, const QString& table, ProgressSink& progress);
// One table row per contact from the third row on; columns beyond the
// table's are dropped, columns the values lack stay empty.
void FillTable(QTextTable& table, const QList<QStringList>& rows);

bool WriteOdt(const QTextDocument& document, const QString& path, QString* error);
bool WritePdf(const QTextDocument& document, const QString& path, QString* error);

} // namespace VhfReportDocument
