#include "AdmLogFixture.h"
#include "ReferenceListsLoaded.h"
#include "core/ProgressSink.h"
#include "logbook/formats/adif/AdifImportJob.h"
#include "logbook/formats/text/TextColumnTemplate.h"
#include "logbook/formats/text/TextLogConverter.h"
#include "logbook/formats/text/TfmImportFromTextFile.h"
#include "widgets/FormStorage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtEndian>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace {

QList<TextColumn> PartTemplate() {
    return {{"CallSign", "", 1, 9},
            {"QSODate", "dd-mmm-yy", 10, 9},
            {"QSOTime", "", 20, 4},
            {"QSOBand", "Meters", 25, 2}};
}

} // namespace

TEST(TextColumnTemplate, RecordsAreFiftyBytesLaidOutAsTheFileFormatSays) {
    const QList<TextColumn> columns{{"QSODate", "dd-mmm-yyyy", 10, 11},
                                    {"", "", 3, 3}, // no field: not written
                                    {"OMName", "", 300, -1}};
    const QByteArray bytes = TextColumnTemplate::Encode(columns);
    ASSERT_EQ(bytes.size(), 100);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes.mid(1, 7), "QSODate");
    EXPECT_EQ(bytes[21], 11);
    EXPECT_EQ(bytes.mid(22, 11), "dd-mmm-yyyy");
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 42), 10);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 46), 11);
    EXPECT_EQ(bytes.mid(50, 7), QByteArray("\x06OMName", 7));
    EXPECT_EQ(bytes.mid(92, 8), QByteArray("\x2c\x01\x00\x00\xff\xff\xff\xff", 8));

    // Bytes after a text's length carry nothing; a cut last record is left out.
    QByteArray read = bytes;
    read[8] = 'x';
    read += QByteArray(49, '\x05');
    EXPECT_EQ(TextColumnTemplate::Decode(read), (QList<TextColumn>{columns[0], columns[2]}));

    // Long names are cut to twenty characters.
    const QByteArray cut = TextColumnTemplate::Encode({{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", 1, 1}});
    EXPECT_EQ(cut[0], 20);
    EXPECT_EQ(TextColumnTemplate::Decode(cut).value(0).TypeRec, "ABCDEFGHIJKLMNOPQRST");
}

TEST(TextLogConverter, LinesBecomeRecordsOrAreRejected) {
    struct Case {
        const char* what;
        QString line;
        QList<TextColumn> columns;
        const char* record; // empty: rejected
    };
    const Case cases[] = {
        {"the documented line", "UA1ABC   12-JAN-07 1402 20", PartTemplate(),
         "<CALL:6>UA1ABC<QSO_DATE:8>20070112<TIME_ON:4>1402<FREQ:2>14<EOR>"},
        {"a time with a colon", "14:02", {{"QSOTime", "", 1, 5}}, "<TIME_ON:4>1402<EOR>"},
        {"a time with seconds", "14:02:30", {{"QSOTime", "", 1, 8}}, ""},
        {"a band in metres", "20m", {{"QSOBand", "Meters", 1, 3}}, "<FREQ:2>14<EOR>"},
        {"kilohertz", "14025", {{"QSOBand", "KHz", 1, 5}}, "<FREQ:6>14.025<EOR>"},
        {"kilohertz with a comma", "14025,5", {{"QSOBand", "KHz", 1, 7}}, "<FREQ:7>14.0255<EOR>"},
        {"megahertz with a comma", "3,5", {{"QSOBand", "MHz", 1, 3}}, ""},
        {"an unknown band", "21m", {{"QSOBand", "Meters", 1, 3}}, ""},
        {"a lower-case y confirms", "y", {{"QSL_RCVD", "", 1, 1}}, "<QSL_RCVD:1>Y<EOR>"},
        {"N gives no item", "K1AB N", {{"CallSign", "", 1, 4}, {"QSL_RCVD", "", 6, 1}}, "<CALL:4>K1AB<EOR>"},
        {"an empty line", "", PartTemplate(), ""},
        {"a bad date", "UA1ABC   32-JAN-07 1402 20", PartTemplate(), ""},
        {"names in UTF-8 bytes", QString::fromUtf8("Пётр"), {{"OMName", "", 1, 10}}, "<NAME:8>Пётр<EOR>"},
        // Places as a damaged or hostile template file gives them.
        {"a start of INT_MIN", "UA1ABC", {{"CallSign", "", std::numeric_limits<qint32>::min(), 6}}, ""},
        {"a start of INT_MAX", "UA1ABC", {{"CallSign", "", std::numeric_limits<qint32>::max(), 6}}, ""},
        {"a length of INT_MIN", "UA1ABC", {{"CallSign", "", 1, std::numeric_limits<qint32>::min()}}, ""},
        {"a length of INT_MAX", "UA1ABC", {{"CallSign", "", 1, std::numeric_limits<qint32>::max()}},
         "<CALL:6>UA1ABC<EOR>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QString> record = TextLogConverter::ConvertLine(c.line, c.columns);
        EXPECT_EQ(record.value_or(QString()), QString::fromUtf8(c.record));
    }
}

TEST(TextLogConverter, DatesInEveryOfferedForm) {
    const QDate today(2026, 6, 1);
    const std::tuple<const char*, const char*, QDate> cases[] = {
        {"12-01-07", "dd-mm-yy", QDate(2007, 1, 12)},
        {"12.01.2007", "dd-mm-yyyy", QDate(2007, 1, 12)},
        {"12-Jan-07", "dd-mmm-yy", QDate(2007, 1, 12)},
        {"12/jan/1987", "dd-mmm-yyyy", QDate(1987, 1, 12)},
        {"01-12-07", "mm-dd-yy", QDate(2007, 1, 12)},
        {"Jan-12-2007", "mmm-dd-yyyy", QDate(2007, 1, 12)},
        {"07-01-12", "yy-mm-dd", QDate(2007, 1, 12)},
        {"2007-01-12", "yyyy-mm-dd", QDate(2007, 1, 12)},
        {"120107", "dd-mm-yy", QDate(2007, 1, 12)},
        {"99-Dec-31", "yy-mmm-dd", QDate(1999, 12, 31)},
        {"12-13-07", "dd-mm-yy", QDate()},
        {"12-Foo-07", "dd-mmm-yy", QDate()},
    };
    for (const auto& [text, format, date] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(TextLogConverter::ParseDate(text, format, today), date);
    }
}

TEST(TextLogConverter, FilesBesideTheTextKeepTheirFolder) {
    EXPECT_EQ(TextLogConverter::AdifFileName("/home/op/.logs/old.log.txt",
                                             QDateTime(QDate(2024, 5, 7), QTime(9, 3))),
              "/home/op/.logs/old_log_txt_2405070903.adi");
    EXPECT_EQ(TextLogConverter::ErrorFileName("/home/op/.logs/old.log.txt"),
              "/home/op/.logs/old_log_txt.error");
}

TEST(TfmImportFromTextFile, MarkedColumnsMakeATemplateAndTheFileImportsIntoTheLog) {
    LoadShippedTablesOnce();
    AdmLogFixture log;
    log.Module().CurrentLog.LogFileName = log.Table();
    QTemporaryDir dir;
    const QString textFile = dir.filePath("old.log");
    {
        QFile file(textFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("UA1ABC   12-JAN-07 1402 20 599 579\n"
                   "DL1ABC   13-JAN-07 1405 40 599 599\n"
                   "garbage\n"
                   "K1AB     14-JAN-07 0901 80 57  55\n");
    }
    FormStorage storage;
    storage.SaveValue("TfmImportFromTextFile", "fneFilename", textFile);
    const QString templateFile = dir.filePath("layout.pos");
    QStringList opened;
    QString imported;
    TfmImportFromTextFile::Hooks hooks;
    hooks.OpenFile = [&](const QString& path) { opened << path; };
    hooks.ImportAdif = [&](const QString& path) { imported = path; };
    hooks.AskTemplateName = [&] { return templateFile; };
    auto owned = std::make_unique<TfmImportFromTextFile>(storage, hooks);
    TfmImportFromTextFile& window = *owned;
    window.show();
    EXPECT_EQ(window.Memo.document()->blockCount(), 5) << "the file is loaded when the window opens";
    EXPECT_FALSE(window.btSaveTemplate.isEnabled());

    // Marks a column of the first line, right to left as well.
    const auto mark = [&](int from, int length, bool backwards, const QString& field,
                          const QString& format = {}) {
        QTextCursor cursor(window.Memo.document());
        const int start = from - 1;
        cursor.setPosition(backwards ? start + length : start);
        cursor.setPosition(backwards ? start : start + length, QTextCursor::KeepAnchor);
        window.Memo.setTextCursor(cursor);
        window.MarkSelection();
        window.ChooseField(field, format);
    };
    mark(1, 9, false, "CallSign");
    mark(10, 9, true, "QSODate", "dd-mmm-yy");
    mark(20, 5, false, "QSOTime");
    mark(25, 3, false, "QSOBand", "Meters");
    mark(28, 4, false, "QSOReportSent");
    mark(31, 4, false, "QSOReportRecived");
    mark(28, 3, false, "QSOReportSent"); // the same field again changes its row
    EXPECT_EQ(window.ImportTable.rowCount(), 6);
    EXPECT_EQ(window.fneFilenameTemplate.text(), templateFile) << "the first mark asked for the file";
    const QList<TextColumn> expected{{"CallSign", "", 1, 9},       {"QSODate", "dd-mmm-yy", 10, 9},
                                     {"QSOTime", "", 20, 5},       {"QSOBand", "Meters", 25, 3},
                                     {"QSOReportSent", "", 28, 3}, {"QSOReportRecived", "", 31, 4}};
    EXPECT_EQ(window.Columns(), expected);
    EXPECT_EQ(TextColumnTemplate::Load(templateFile), expected) << "every mark is saved at once";

    window.ConvertToAdif();
    ASSERT_FALSE(window.LastAdifFile().isEmpty());
    EXPECT_EQ(window.LastErrorFile(), dir.filePath("old_log.error"));
    EXPECT_EQ(opened, QStringList({window.LastErrorFile(), window.LastAdifFile()}));
    EXPECT_EQ(imported, window.LastAdifFile());
    QFile errors(window.LastErrorFile());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_EQ(errors.readAll(), "garbage\r\n\r\n") << "the rejected line and the empty last one";

    // The written file goes through the ADIF import into the log.
    AdifImportHooks importHooks;
    importHooks.Format = [] { return FrequencyFormat::Freqformat4; };
    AdifImportJob job(log.Module(), storage, importHooks);
    const AdifImportResult result = job.ImportFile(imported, {});
    EXPECT_EQ(result.Imported, 3);
    EXPECT_EQ(log.Logs()
                  .Scalar(QStringLiteral(
                              "SELECT group_concat(CallSign || ' ' || QSOTime || ' ' || QSOBand || ' ' || "
                              "QSOReportSent || ' ' || QSOReportRecived, ';') FROM \"%1\"")
                              .arg(log.Table()))
                  .toString()
                  .toStdString(),
              "UA1ABC 14:02 14 599 579;DL1ABC 14:05 7 599 599;K1AB 09:01 3.5 57 55");

    // A second window loads the template the first one kept.
    owned.reset();
    TfmImportFromTextFile again(storage, hooks);
    EXPECT_EQ(again.Columns(), expected);
}

// The window filters the mouse of its text view: closing it while a column
// was just marked must leave the text view alone as both go away.
TEST(TfmImportFromTextFile, ClosesAfterAColumnWasMarkedWithTheMouse) {
    AdmLogFixture log;
    QTemporaryDir dir;
    const QString textFile = dir.filePath("old.log");
    {
        QFile file(textFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("UA1ABC   12-JAN-07 1402 20 599 579\n");
    }
    FormStorage storage;
    storage.SaveValue("TfmImportFromTextFile", "fneFilename", textFile);
    TfmImportFromTextFile::Hooks hooks;
    hooks.AskTemplateName = [] { return QString(); };
    auto window = std::make_unique<TfmImportFromTextFile>(storage, hooks);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kEventWaitMs));
    QTextCursor cursor(window->Memo.document());
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    window->Memo.setTextCursor(cursor);
    QTest::mouseRelease(window->Memo.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->FieldMenu.isVisible(); }, kEventWaitMs));
    window->FieldMenu.close();
    window->close();
    window.reset();
    EXPECT_EQ(storage.ReadValue("TfmImportFromTextFile", "fneFilename", QString()).toString(), textFile)
        << "the closed window kept its file for the next time";
}
