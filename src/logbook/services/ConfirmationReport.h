#pragma once

#include "core/adif/AdifReader.h"

#include <QFile>
#include <QList>
#include <QString>

// Which service wrote a confirmation report.
enum class ConfirmationSource { Lotw, Eqsl };

// One confirmation of a report: the items the matching and the LoTW update
// use (the last of a repeated item), and the record as the file gave it for
// the error list.
struct ConfirmationRecord {
    QString Call;
    QString Band;
    QString Mode;
    QString QsoDate; // yyyymmdd as the report wrote it
    QString QslrDate;
    QString GridSquare;
    QString Cqz;
    QString Ituz;
    QString State;
    QString Cnty;
    QString Cont;
    QString Iota;
    QString Text;
};

// A downloaded or chosen report, read whole and checked to be what the
// service writes: LoTW's status report or an eQSL inbox file.
class ConfirmationReport {
public:
    enum class Outcome {
        Read,      // the records are there
        Missing,   // no such file: nothing to do
        WrongKind, // not this service's report; nothing may change
        Cut,       // a LoTW report without its end mark: only a part came; nothing may change
    };

    Outcome Result = Outcome::Missing;
    QList<ConfirmationRecord> Records;
    // A web page the service answered with, renamed to ".htm" beside the
    // report so it opens in the browser; empty otherwise.
    QString HtmlPage;

    // Checks the report and, with withRecords, reads all its records.
    static ConfirmationReport Read(const QString& path, ConfirmationSource source, bool withRecords = true);
    // A download at staged replaces the report at target only when it is the
    // service's whole report: a web page, another file or a cut report never
    // takes the place of the last good report. The path the import is to read: target once
    // replaced, else staged.
    static QString PutInPlace(const QString& staged, const QString& target, ConfirmationSource source);

    // The text every LoTW report carries at its top.
    static QString LotwMarker() { return QStringLiteral("ARRL Logbook of the World Status Report"); }
    // The item LoTW closes every report with: a report without it was cut.
    static QString LotwEndMark() { return QStringLiteral("<APP_LoTW_EOF>"); }
    // The service's name as eQSL writes it into its report header.
    static QString EqslMarker() { return QStringLiteral("eQSL.cc"); }
    // What the error box says for a file of another kind.
    static QString WrongKindText(ConfirmationSource source);
    // What the error box says for a LoTW report without its end.
    static QString CutText();
};

// The records of a report that Read found to be one, read one at a time: a
// report of any size needs the memory of a single record. A LoTW report ends
// at its end mark.
class ConfirmationStream {
public:
    ConfirmationStream(const QString& path, ConfirmationSource source);
    ~ConfirmationStream();
    ConfirmationStream(const ConfirmationStream&) = delete;
    ConfirmationStream& operator=(const ConfirmationStream&) = delete;

    bool Next(ConfirmationRecord& record);
    qint64 BytesRead() const { return reader_.BytesRead(); }
    qint64 TotalBytes() const { return reader_.TotalBytes(); }

private:
    QFile file_;
    AdifReader reader_;
    AdifRecord record_;
};
