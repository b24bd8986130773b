// The export writes each record from the stored row's own bytes; what it
// writes must be what the writer makes of the same contact read as a record.
#include "AdifLogFixture.h"
#include "core/ProgressSink.h"
#include "data/log/LogTableCursor.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/formats/adif/AdifWriter.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "FileBytes.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using AdifStoredRowExportTest = AdifLogFixture;

// Values whose blanks, line breaks, letters and encodings the writer changes.
QList<QsoRecord> Contacts() {
    // The first contact is the newest, and the other two share one date and time, so the
    // comparison of whole files also covers the order in which the export and the cursor give the
    // rows.
    QList<QsoRecord> contacts;
    QsoRecord qso;
    // Blanks inside the call go as well as those around it: the file has UA3AAA with length 6.
    qso.CallSign = " UA 3AAA ";
    qso.QSODate = QDate(2024, 5, 12);
    qso.QSOTime = "18:30";
    qso.QSOBand = "14.0740";
    qso.DigiBand = 14;
    // Written as psk31 in the Upload form, trimmed but in its own case. The Full form writes PSK,
    // which Style gives for PSK31, so that lookup has to ignore blanks and case.
    qso.QSOMode = " psk31 ";
    qso.QSOReportSent = "599";
    qso.QSOReportRecived = "579";
    qso.OMName = QString::fromUtf8("Пётр");
    // The no-break and ideographic spaces are trimmed like plain blanks, which leaves six letters
    // of two bytes each, hence QTH:12.
    qso.OMQTH = QString::fromUtf8("\u00a0Москва\u3000 ");
    qso.State = "MO`";
    qso.QSLSentAdv = "p";
    // The last line break is dropped. COMMENT turns the remaining CR and LF into a blank each, 8 +
    // 2 + 8 = 18 bytes, and NOTES keeps the pair, also 18.
    qso.QSOAddInfo = "line one\r\nline two\n";
    qso.AwardsEx = "RDA:MO-01\r\nWW:KO85\n";
    qso.QSLInfo = "TNX\rQSO";
    qso.LoTWRecDate = QDate(2023, 1, 2);
    qso.ValidDX = false;
    contacts << qso;

    // Starts from an empty record, so nothing of the first contact carries over.
    qso = QsoRecord();
    qso.CallSign = "K1ABC";
    qso.QSODate = QDate(2024, 5, 11);
    qso.QSOTime = "07:05";
    qso.DigiBand = 7; // no frequency: the band comes from the band number
    qso.QSOMode = "FT8";
    qso.QSOReportSent = "-10";
    qso.QSOReportRecived = "-12";
    qso.QSLSentAdv = "t";
    qso.Marker = 1;
    qso.QSLRec = true;
    qso.NoCalcDXCC = true;
    qso.ValidDX = true;
    contacts << qso;

    qso = QsoRecord();
    qso.CallSign = "EA8XYZ";
    qso.QSODate = QDate(2024, 5, 11);
    qso.QSOTime = "07:05";
    qso.QSOBand = "11.000"; // outside every band: a frequency, no band
    qso.QSOMode = "sstv";
    qso.QSOReportSent = "59";
    qso.QSOReportRecived = "59";
    qso.QSLSentAdv = "Q";
    qso.ValidDX = true;
    contacts << qso;
    return contacts;
}

AdifRecordStyle Style(AdifRecordForm form) {
    AdifRecordStyle style;
    style.Form = form;
    style.Operator = " DL1AAA ";
    style.AdifModes = {{"PSK31", "PSK"}, {"SSTV", " "}};
    return style;
}


} // namespace

TEST_F(AdifStoredRowExportTest, StoredRowsAreWrittenAsTheirRecordsAre) {
    LogTableWriter writer(adm_.LogWorkQuery(), log_.LogFileName);
    for (QsoRecord qso : Contacts())
        writer.Insert(qso);
    // Text that is no UTF-8 in the file, as another tool may leave it.
    adm_.LogWorkQuery().Exec(
        QStringLiteral("UPDATE \"%1\" SET \"Grid\" = CAST(x'4b4fff' AS TEXT) WHERE \"CallSign\" = 'K1ABC'")
            .arg(log_.LogFileName));

    // One fixed time goes into both the export and the expected header, which could differ if each
    // took the clock.
    const QDateTime created(QDate(2024, 6, 1), QTime(12, 0));
    for (const AdifRecordForm form : {AdifRecordForm::Full, AdifRecordForm::Upload}) {
        SCOPED_TRACE(int(form));
        AdifExportRequest request;
        request.Table = log_.LogFileName;
        request.Style = Style(form);
        request.VersionText = "1.0";
        request.Created = created;
        // Both forms use one path, so the second export has to replace the first file whole for
        // the comparison to hold.
        const QString path = env_.Home() + "rows.adi";
        NullProgress progress;
        QString error;
        ASSERT_EQ(LogAdifExport::Export(adm_.LogWorkQuery(), request, path, progress, nullptr, &error),
                  LogAdifExport::Outcome::Written)
            << error.toStdString();

        QBuffer expected;
        expected.open(QIODevice::WriteOnly);
        AdifWriter adif(expected);
        adif.SetStyle(request.Style);
        const LogAdifExport::HeaderText header =
            LogAdifExport::Header(request.Header, request.VersionText, created);
        ASSERT_TRUE(adif.Start(header.Lines, header.Fields));
        // Reads the same table as the export, but turns each row into a QsoRecord before it is
        // written.
        LogTableCursor cursor(adm_.LogWorkQuery(), log_.LogFileName);
        QsoRecord qso;
        while (cursor.Next(qso))
            ASSERT_TRUE(adif.Record(qso));
        // End has to come before data() is read, since the writer may hold back records until
        // then.
        ASSERT_TRUE(adif.End());
        const QByteArray written = ReadAll(path);
        EXPECT_EQ(written, expected.data());

        const QByteArray all = written;
        // Two paths with the same mistake would still agree, so these pieces fix the text itself.
        // The lengths count bytes: the Grid bytes 4b 4f ff become KO and the three-byte
        // replacement character, hence GRIDSQUARE:5.
        const std::pair<AdifRecordForm, const char*> fields[] = {
            {AdifRecordForm::Upload, "<OPERATOR:6>DL1AAA<CALL:5>K1ABC<QSO_DATE:8>20240511<TIME_ON:4>0705"
                                     "<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:3>-12<BAND:3>40m<EOR>"},
            {AdifRecordForm::Upload, "<CALL:6>EA8XYZ<QSO_DATE:8>20240511<TIME_ON:4>0705<FREQ:"},
            {AdifRecordForm::Upload, "<MODE:4>sstv<RST_SENT:2>59<RST_RCVD:2>59<EOR>"},
            {AdifRecordForm::Upload, "<CALL:6>UA3AAA"},
            {AdifRecordForm::Upload, "<MODE:5>psk31"},
            {AdifRecordForm::Upload, "<QSLMSG:7>TNX QSO"},
            {AdifRecordForm::Full, "<MODE:3>PSK"},
            {AdifRecordForm::Full, "<NAME:8>Пётр<QTH:12>Москва<STATE:3>MO`<QSL_STATUS:1>P"},
            {AdifRecordForm::Full, "<COMMENT:18>line one  line two<NOTES:18>line one\r\nline two<BAND:3>20m"},
            {AdifRecordForm::Full, "<GRIDSQUARE:5>KO\xef\xbf\xbd<QSL_SENT:1>Y<QSL_RCVD:1>Y"},
            {AdifRecordForm::Full, "<MARKER:1>Y<BAND:3>40m"},
            {AdifRecordForm::Full, "<LOTW_QSLRDATE:8>20230102"},
            {AdifRecordForm::Full, "<AwardsEx:17>RDA:MO-01|WW:KO85<ValidDX:1>N"},
            {AdifRecordForm::Full, "<NoCalcDXCC:1>Y<EOR>"},
        };
        for (const auto& [fieldForm, text] : fields) {
            if (fieldForm == form) {
                EXPECT_TRUE(all.contains(text)) << text << "\n in " << all.toStdString();
            }
        }
    }
}
