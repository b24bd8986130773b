// Every ADIF file the program writes declares its version the same way: the
// header field ADIF_VER, its length the value's, the version its records
// follow (they carry SUBMODE, an ADIF 3 field).
#include "FileBytes.h"
#include "core/FileHelpers.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifReader.h"
#include "core/records/TCallLogRecords.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "logbook/formats/adif/ImportErrorFile.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "logbook/formats/text/TextLogConverter.h"
#include "logbook/maintenance/DxccErrorList.h"
#include "logbook/services/lotw/LotwUploadFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

// Six writers are wrapped in functions that each give the whole text of a file holding one
// contact, so one loop can hold them all to the same checks. The text is checked twice: as raw
// bytes, and as AdifReader understands it when it reads the file back.
TEST(AdifHeaderVersion, EveryWriterDeclaresOneVersionUnderAdifVer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDate day(2024, 5, 12);
    const std::pair<const char*, std::function<QByteArray()>> writers[] = {
        {"import error list",
         [&] {
             // The error mark stands before the contact as a field of length 0, so the line still
             // reads back as one record without a problem.
             return ReadAll(ImportErrorFile::Write(dir.path(), day, {"<error_CALLSIGN:0><CALL:4>Q1AB<EOR>"}));
         }},
        {"DXCC error list",
         [&] {
             DxccErrorList list;
             QsoRecord qso;
             qso.CallSign = "Q1ABC";
             qso.QSODate = day;
             qso.QSOTime = "12:00";
             qso.QSOBand = "14.074";
             qso.QSOMode = "PSK63";
             list.Add(qso);
             return ReadAll(list.Write(dir.path(), day, "1.0"));
         }},
        {"LoTW upload file",
         [&] {
             return LotwUploadFile::Text({{1, "W1AW", day, "10:15", "14.0250", "CW", ""}}, {},
                                         QDateTime(day, QTime(7, 8, 9)), "1.0");
         }},
        {"text log converted", [] { return TextLogConverter::AdifText({"<CALL:4>W1AW<EOR>"}); }},
        {"call log records",
         [] {
             TCallLogRecords log;
             log.SetField(log.AddRecord(), "CALL", "W1AW");
             QStringList lines;
             log.SaveToStrings(lines);
             // The lines come without their ends; joining them with CRLF and adding the last one
             // lets the loop's search for the version line, CRLF included, match here too.
             return (lines.join("\r\n") + "\r\n").toUtf8();
         }},
        {"log export",
         [] {
             const LogAdifExport::HeaderText header = LogAdifExport::Header(
                 AdifFileHeader::Range, "1.0", QDateTime(QDate(2024, 5, 12), QTime(1, 2)));
             QBuffer buffer;
             buffer.open(QIODevice::WriteOnly);
             AdifWriter writer(buffer);
             QsoRecord qso;
             qso.CallSign = "W1AW";
             writer.Start(header.Lines, header.Fields);
             writer.Record(qso);
             writer.End();
             return buffer.data();
         }},
    };
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        QByteArray text = write();
        ASSERT_FALSE(text.isEmpty());
        // The 5 is the length of 3.1.4, and the CRLF in the searched text proves that nothing
        // follows the value on its line.
        EXPECT_TRUE(text.contains("<ADIF_VER:5>3.1.4\r\n")) << text.left(300).toStdString();
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        AdifReader reader;
        QStringList problems;
        // Connected before Start, so that a problem found while the header is read is collected as
        // well as one found in the record.
        QObject::connect(&reader, &AdifReader::ProblemFound,
                         [&problems](const AdifProblem& problem) { problems << problem.Text(); });
        reader.Start(buffer);
        EXPECT_EQ(reader.Header().Value(u"ADIF_VER"), "3.1.4");
        // ADIF_VER has 8 characters, so a longer name with that beginning, such as ADIF_VERSION
        // with 12, fails, while the exact name passes.
        for (const AdifField& field : reader.Header().fields)
            EXPECT_FALSE(field.name.startsWith("ADIF_VER", Qt::CaseInsensitive) && field.name.size() > 8)
                << field.name.toStdString();
        AdifRecord record;
        int records = 0;
        while (reader.Next(record))
            ++records;
        EXPECT_EQ(records, 1);
        EXPECT_EQ(problems, QStringList());
    }
}

// The error lists name the program's version as the export headers do.
TEST(AdifHeaderVersion, ErrorListsNameTheProgramVersionOfTheExports) {
    QTemporaryDir dir;
    // The application version belongs to the whole process. Both the list and the export header
    // must be made while it is set.
    QCoreApplication::setApplicationVersion("0.1.0");
    const QByteArray list =
        ReadAll(ImportErrorFile::Write(dir.path(), QDate(2024, 5, 12), {"<CALL:4>W1AW<EOR>"}));
    const LogAdifExport::HeaderText header = LogAdifExport::Header(
        AdifFileHeader::Range, ProgramVersionText(), QDateTime(QDate(2024, 5, 12), QTime(1, 2)));
    // Taken back before the checks, so that tests run later in this process do not meet it.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_TRUE(list.startsWith("VORNIK log v.0.10-0\r\n")) << list.toStdString();
    bool named = false;
    // The flag gathers over all fields, so the place of PROGRAMVERSION in the header does not
    // matter.
    for (const AdifWriter::Field& field : header.Fields)
        named = named || (field.Name == "PROGRAMVERSION" && field.Value == "0.10-0");
    EXPECT_TRUE(named);
}
