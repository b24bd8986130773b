/*
 * Decides whether a file is a whole report of the expected service and turns its ADIF records into
 * ConfirmationRecord values. KindOf is the one check, shared by Read and PutInPlace, and looks
 * only at the top of the file and, for LoTW, at its tail. ConfirmationStream makes no check of its
 * own, so a path should pass Read before it is streamed. Read uses the same stream when the caller
 * wants all the records in a list.
 */
#include "logbook/services/ConfirmationReport.h"

#include "core/adif/AdifReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// A header may hold a long query description; the marker is near its top.
constexpr qint64 kConfirmationHeaderPeek = 1 << 16;
// The end mark is the last item of a LoTW report, followed by line ends at most.
constexpr qint64 kConfirmationTailPeek = 256;

// The value of the last item of that name: a report that repeats an item
// means its second word.
QString LastConfirmationValue(const QList<AdifField>& fields, QStringView name) {
    // Searches from the end: with two MODE items the later one is returned. Names match in any
    // case, and an absent item gives an empty string.
    for (qsizetype i = fields.size() - 1; i >= 0; --i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return fields.at(i).value;
    return {};
}

// Rebuilds the record from its parsed fields, so spacing between items is not that of the file.
// The length is counted anew from the value: K1ABC under CALL is written with 5.
QString ConfirmationRecordText(const QList<AdifField>& fields) {
    QString text;
    for (const AdifField& field : fields)
        text += QStringLiteral("<%1:%2>%3 ").arg(field.name).arg(field.value.size()).arg(field.value);
    return text + QStringLiteral("<EOR>");
}

ConfirmationRecord ConfirmationOf(const QList<AdifField>& fields) {
    const auto value = [&fields](const char* name) {
        return LastConfirmationValue(fields, QString::fromLatin1(name)).trimmed();
    };
    ConfirmationRecord record;
    // Call, band and mode are put in upper case for the matching; the other items are only
    // trimmed.
    record.Call = value("CALL").toUpper();
    record.Band = value("BAND").toUpper();
    record.Mode = value("MODE").toUpper();
    record.QsoDate = value("QSO_DATE");
    record.QslrDate = value("QSLRDATE");
    record.GridSquare = value("GRIDSQUARE");
    record.Cqz = value("CQZ");
    record.Ituz = value("ITUZ");
    record.State = value("STATE");
    record.Cnty = value("CNTY");
    record.Cont = value("CONT");
    record.Iota = value("IOTA");
    record.Text = ConfirmationRecordText(fields);
    return record;
}

bool LooksLikeWebPage(const QByteArray& top) {
    // Leading blanks are skipped first, and 64 bytes are enough for either opening tag.
    const QByteArray start = top.trimmed().left(64).toLower();
    return start.startsWith("<html") || start.startsWith("<!doctype html");
}

} // namespace

QString ConfirmationReport::WrongKindText(ConfirmationSource source) {
    return source == ConfirmationSource::Lotw
               ? QStringLiteral("The file does not appear to be an ARRL LoTW ADIF file. Processing will not continue")
               : QStringLiteral("The file does not appear to be an eQSL ADIF file. Processing will not continue");
}

QString ConfirmationReport::CutText() {
    return QStringLiteral(
               "The LoTW report was cut off before its end (%1 is missing): it was not applied, and "
               "the date of the next request stays as it was. Please try again.")
        .arg(LotwEndMark());
}

namespace {

enum class FileKind { Missing, WebPage, Other, Cut, Report };

// Whether the file's last item is LoTW's end mark.
bool EndsWithLotwEndMark(QFile& file) {
    // A file of 1000 bytes is read from byte 744; one shorter than the peek is read from its
    // start, since the offset never goes below zero.
    const qint64 size = file.size();
    if (!file.seek(std::max<qint64>(0, size - kConfirmationTailPeek)))
        return false;
    const QByteArray tail = file.read(kConfirmationTailPeek).trimmed();
    return tail.toLower().endsWith(ConfirmationReport::LotwEndMark().toLatin1().toLower());
}

FileKind KindOf(const QString& path, ConfirmationSource source) {
    QFile file(path);
    // A folder counts as missing, and so does a file that cannot be opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return FileKind::Missing;
    const QByteArray top = file.peek(kConfirmationHeaderPeek);
    if (LooksLikeWebPage(top))
        return FileKind::WebPage;
    // The position is found in the raw bytes and used on the same bytes before they are decoded,
    // so characters of several bytes cannot shift it.
    const qsizetype end = top.toLower().indexOf("<eoh>");
    const QString header = QString::fromUtf8(end < 0 ? top : top.left(end));
    const QString marker =
        source == ConfirmationSource::Lotw ? ConfirmationReport::LotwMarker() : ConfirmationReport::EqslMarker();
    // The marker must stand inside the header; in the records it proves nothing. A header that
    // does not end within the peeked part is refused too.
    if (end < 0 || !header.contains(marker, Qt::CaseInsensitive))
        return FileKind::Other;
    // A reply that ends early, without a length to tell, is only part of the report.
    if (source == ConfirmationSource::Lotw && !EndsWithLotwEndMark(file))
        return FileKind::Cut;
    return FileKind::Report;
}

} // namespace

ConfirmationReport ConfirmationReport::Read(const QString& path, ConfirmationSource source, bool withRecords) {
    ConfirmationReport report;
    switch (KindOf(path, source)) {
    case FileKind::Missing:
        return report;
    case FileKind::WebPage: {
        const QFileInfo info(path);
        // "updateLotW.part1" becomes "updateLotW.htm": only the last suffix is replaced.
        const QString page = info.dir().filePath(info.completeBaseName() + QStringLiteral(".htm"));
        QFile::remove(page);
        if (QFile::rename(path, page))
            report.HtmlPage = page;
        // Wrong kind whether or not the rename worked; when it failed HtmlPage stays empty and the
        // file keeps its path.
        report.Result = Outcome::WrongKind;
        return report;
    }
    case FileKind::Other:
        report.Result = Outcome::WrongKind;
        return report;
    case FileKind::Cut:
        report.Result = Outcome::Cut;
        return report;
    case FileKind::Report:
        break;
    }
    // Without withRecords the result is Read while Records stays empty, so an empty list does not
    // mean an empty report.
    report.Result = Outcome::Read;
    if (!withRecords)
        return report;
    ConfirmationStream stream(path, source);
    ConfirmationRecord record;
    while (stream.Next(record))
        report.Records.append(record);
    return report;
}

QString ConfirmationReport::PutInPlace(const QString& staged, const QString& target, ConfirmationSource source) {
    // A refused file is handed back at its staged path, where the import checks it again and
    // reports the outcome.
    if (KindOf(staged, source) != FileKind::Report)
        return staged;
    // One rename: the target is the old report or the new one, never neither.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0)
        return staged;
    return target;
}

ConfirmationStream::ConfirmationStream(const QString& path, ConfirmationSource source) : file_(path) {
    // Only LoTW closes its report with an end mark; an eQSL file is read to its end.
    reader_.SetEndAtReportMark(source == ConfirmationSource::Lotw);
    // A file that does not open throws nothing: Next then returns false at once, as for a report
    // without records.
    if (file_.open(QIODevice::ReadOnly))
        reader_.Start(file_);
}

ConfirmationStream::~ConfirmationStream() {
    if (file_.isOpen())
        reader_.End();
}

// At the end the caller's record is left as it was, so it is valid only after true.
bool ConfirmationStream::Next(ConfirmationRecord& record) {
    if (!file_.isOpen() || !reader_.Next(record_))
        return false;
    record = ConfirmationOf(record_.fields);
    return true;
}
