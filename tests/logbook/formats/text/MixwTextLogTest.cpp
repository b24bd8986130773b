/*
 * Checks the MixW text export and the JT65 variants of the ADIF export. A contact becomes one line
 * of 33 fields separated by semicolons, which is tested first without a database. The fixture
 * tests then store contacts in a log table, export them under a condition and read the file back
 * as bytes, so order, line ends and selection are all visible. The current date is passed in as a
 * fixed value, because it can end up in the output.
 */
#include "logbook/formats/text/MixwTextLog.h"
#include "../adif/AdifLogFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogTableWriter.h"
#include "logbook/formats/adif/ProgramAdifExport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stands in the expected lines as 20260304 wherever a marked QSL has no date.
const QDate kMixwToday(2026, 3, 4);

// Reports and QSL marks stay unset, so each test adds just what it examines. The frequency is text
// in MHz: "14.076" comes out as 14076000.
QsoRecord MixwContact(const char* call, const QDate& date, const char* time, const char* mode) {
    QsoRecord qso;
    qso.CallSign = call;
    qso.QSODate = date;
    qso.QSOTime = time;
    qso.QSOBand = "14.076";
    qso.QSOMode = mode;
    return qso;
}

// Taking the contact by value gives Insert a modifiable object even when the caller passes a
// temporary.
void Store(LogTableWriter& writer, QsoRecord qso) {
    writer.Insert(qso);
}

// The marker keeps an unreadable file apart from an empty one, which is a valid result for an
// empty log.
QByteArray MixwFileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MixwTextLogTest : public AdifLogFixture {
protected:
    LogAdifExport::Outcome Export(const LogCondition& where, const QString& path) {
        NullProgress progress;
        return MixwTextLog::Export(adm_.LogWorkQuery(), log_.LogFileName, where, log_.CallSign, kMixwToday, path,
                                   progress, nullptr, &error_);
    }
    QString error_;
};

} // namespace

TEST(MixwTextLog, EachContactGivesOneLineOf33Fields) {
    QsoRecord full = MixwContact("UA3AAA", QDate(2024, 5, 12), "18:30", "CW");
    full.QSOReportSent = "599 001";
    // A hyphen parts report and serial here, giving 579 and 012, whereas a leading minus belongs
    // to the value: "-10 -005" below gives -10 and -005.
    full.QSOReportRecived = "579-012";
    full.OMName = QString::fromUtf8("Пётр; Иван");
    full.OMQTH = "Paris;France";
    // Carriage return and line feed each become a blank, hence the two blanks in "first
    // second,third".
    full.QSOAddInfo = "first\r\nsecond;third";
    full.State = "MO";
    full.QSLManager = "W1AW";
    full.IOTA = "EU-001";
    full.Grid = "KO85";
    full.QSLInfo = "via bureau;direct";
    full.QSLSentAdv = "T";
    full.QSLSentDate = QDate(2024, 6, 1);
    full.QSLRec = true;
    full.QSLRecDate = QDate(2024, 7, 2);
    full.LoTWRec = true;
    // This date is later than the card's, so the expected 20240702 shows that the card decides,
    // not the latest date.
    full.LoTWRecDate = QDate(2024, 8, 3);

    QsoRecord eqslOnly = MixwContact("DL1AB", QDate(2024, 1, 2), "07:05", "FT8");
    eqslOnly.QSOBand = "7";
    eqslOnly.QSOReportSent = "-10 -005";
    eqslOnly.QSLReceQSLcc = true;
    eqslOnly.QSLRecDate = QDate(2024, 2, 3);

    QsoRecord lotwWithoutDate = MixwContact("K1ABC", QDate(2024, 1, 2), "23:59", "JT65");
    lotwWithoutDate.QSOBand = "50.313";
    lotwWithoutDate.LoTWRec = true;
    // Sent and received are both marked without a date, so both date fields take the current day.
    lotwWithoutDate.QSLSentAdv = "T";

    QsoRecord queued = MixwContact("EI2XYZ", QDate(2024, 1, 2), "00:00", "SSB");
    queued.QSOBand = "0.1375";
    // "Q" does not count as sent, so the date set below must not reach the line.
    queued.QSLSentAdv = "Q";
    queued.QSLSentDate = QDate(2024, 6, 1);
    queued.QSLRecDate = QDate(2024, 6, 1); // received-date without a received mark

    const struct {
        QsoRecord qso;
        const char* line;
    } cases[] = {
        // Paper card outweighs LoTW; ";" becomes "," and line breaks blanks so the count stays 33.
        {full, "DL1AAA;UA3AAA;20240512183000;;20240601;20240702;14076000;0;;CW;599;579;001;012;Пётр, Иван;"
               "Paris,France;first  second,third;MO;W1AW;;EU-001;KO85;via bureau,direct;;;;;;;;;;"},
        {eqslOnly, "DL1AAA;DL1AB;20240102070500;;;20240203;7000000;0;;FT8;-10;;-005;;;;;;;;;;;;;;;;;;;;"},
        // A marked QSL without its date gives today.
        {lotwWithoutDate, "DL1AAA;K1ABC;20240102235900;;20260304;20260304;50313000;0;;JT65;;;;;;;;;;;;;;;;;;;;;;;"},
        // Frequencies below 1 MHz keep six digits.
        {queued, "DL1AAA;EI2XYZ;20240102000000;;;;137500;0;;SSB;;;;;;;;;;;;;;;;;;;;;;;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qso.CallSign.toStdString());
        const QString line = MixwTextLog::Line(c.qso, QStringLiteral("DL1AAA"), kMixwToday);
        EXPECT_EQ(line, QString::fromUtf8(c.line));
        // 32 separators make 33 fields; a semicolon left inside a value would raise the count and
        // shift every later field.
        EXPECT_EQ(line.count(QLatin1Char(';')), 32);
        EXPECT_TRUE(line.endsWith(QStringLiteral(";;;;;;;;;;")));
    }
}

// Contacts are stored out of date order, and two share a day, so the time must decide between
// them. "JT65B" is absent from the second case because the condition does not accept a longer mode
// name.
TEST_F(MixwTextLogTest, TheFileHoldsTheChosenContactsInDateOrderWithCrLf) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    Store(writer, MixwContact("K1ABC", QDate(2024, 3, 1), "10:00", "JT65"));
    Store(writer, MixwContact("UA3AAA", QDate(2024, 1, 5), "09:00", "CW"));
    Store(writer, MixwContact("DL1AB", QDate(2024, 1, 5), "08:00", "JT65"));
    Store(writer, MixwContact("EI2XYZ", QDate(2024, 2, 1), "12:00", "JT65B"));

    const struct {
        LogCondition where;
        QStringList calls;
    } cases[] = {
        {{}, {"DL1AB", "UA3AAA", "EI2XYZ", "K1ABC"}},
        {ProgramAdifExport::Jt65Contacts(), {"DL1AB", "K1ABC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.join(',').toStdString());
        // Both rounds use the same path, so the second export passes only if it replaces the four
        // lines of the first.
        const QString path = env_.Home() + "MixW2.Log";
        ASSERT_EQ(Export(c.where, path), LogAdifExport::Outcome::Written) << error_.toStdString();
        const QByteArray text = MixwFileBytes(path);
        ASSERT_TRUE(text.endsWith("\r\n"));
        QStringList calls;
        // Dropping the last line feed avoids an empty final part after the split; each line must
        // then still end in its carriage return.
        for (const QByteArray& line : text.chopped(1).split('\n')) {
            ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
            const QList<QByteArray> fields = line.chopped(1).split(';');
            ASSERT_EQ(fields.size(), 33);
            EXPECT_EQ(fields[0], "DL1AAA");
            calls << QString::fromUtf8(fields[1]);
        }
        EXPECT_EQ(calls, c.calls);
    }
}

// No contacts is a success that leaves a file of zero bytes, with no heading line. A missing
// folder is not created: the export fails, and the error names the full path.
TEST_F(MixwTextLogTest, AnEmptyLogWritesAnEmptyFileAndABadFolderIsReported) {
    const QString path = env_.Home() + "empty.log";
    ASSERT_EQ(Export({}, path), LogAdifExport::Outcome::Written) << error_.toStdString();
    EXPECT_EQ(MixwFileBytes(path), QByteArray());

    const QString nowhere = env_.Home() + "no/such/folder/MixW2.Log";
    EXPECT_EQ(Export({}, nowhere), LogAdifExport::Outcome::Failed);
    EXPECT_TRUE(error_.contains(nowhere)) << error_.toStdString();
}

TEST_F(MixwTextLogTest, Jt65AdifLogHoldsOnlyJt65ContactsAndKeepsTheOldLog) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    Store(writer, MixwContact("K1ABC", QDate(2024, 3, 1), "10:00", "JT65"));
    Store(writer, MixwContact("UA3AAA", QDate(2024, 1, 5), "09:00", "JT9-1"));
    const QString path = env_.Home() + "JT65-HF-Comfort-3.ADI";
    {
        // The old file must be closed before the export replaces it, so it lives in its own block.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old log");
    }
    AdifExportRequest request;
    request.Table = log_.LogFileName;
    request.Where = ProgramAdifExport::Jt65Contacts();
    NullProgress progress;
    QString backup;
    ASSERT_EQ(ProgramAdifExport::ExportAdifForProgram(adm_.LogWorkQuery(), request, path,
                                                      QDateTime(kMixwToday, QTime(10, 0)), progress, nullptr,
                                                      &backup, &error_),
              LogAdifExport::Outcome::Written)
        << error_.toStdString();
    // The export returns the backup's path, and the old bytes must be found there unchanged.
    EXPECT_EQ(MixwFileBytes(backup), "old log");
    const QString text = QString::fromUtf8(MixwFileBytes(path));
    // The number in an ADIF tag is the length of the value: five for K1ABC, ten for the program
    // name below.
    EXPECT_TRUE(text.contains("<CALL:5>K1ABC")) << text.toStdString();
    EXPECT_FALSE(text.contains("UA3AAA"));
    EXPECT_TRUE(text.contains("<PROGRAMID:10>VORNIK_log")) << text.toStdString();
}

// The kind depends on the extension alone, not on the rest of the name: "/tmp/adi" has no dot and
// is therefore Unknown.
TEST(MixwTextLog, Jt65LogKindFollowsTheExtensionInAnyCase) {
    using Kind = ProgramAdifExport::Jt65LogKind;
    const struct {
        const char* path;
        Kind kind;
    } cases[] = {
        {"/home/u/JT65-HF-Comfort-3.adi", Kind::Adif}, {"C:/JT65/log.ADI", Kind::Adif},
        {"/tmp/JT65-HF-Comfort-3.Log", Kind::Text},    {"/tmp/log.txt", Kind::Unknown},
        {"/tmp/adi", Kind::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramAdifExport::Jt65LogKindOf(QString::fromUtf8(c.path)), c.kind) << c.path;
    EXPECT_TRUE(ProgramAdifExport::Jt65ExtensionMessage(0).startsWith(
        "The file must have the extension of the file name to the \".log\" or \".adi\",\r"));
    // For 1 only the line layout is checked, by its four carriage returns, not the wording.
    EXPECT_EQ(ProgramAdifExport::Jt65ExtensionMessage(1).count('\r'), 4);
}
