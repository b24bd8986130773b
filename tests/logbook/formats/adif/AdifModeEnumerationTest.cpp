/*
 * Checks the mode names an ADIF export writes by sending one contact for each mode through a real
 * log and back. The test seeds the mode tables, gathers the names, stores the contacts with
 * LogTableWriter, exports them with LogAdifExport and reads the file with AdifReader. The time of
 * the contact is the key throughout: it ties a record read back to its entry in the list of modes.
 * IsAdif314 then judges each pair against the table in Adif314Modes, and the closing checks pin
 * single modes to exact names.
 */
#include "AdmLogFixture.h"
#include "CallbackProgress.h"
#include "core/QsoRecord.h"
#include "core/adif/AdifReader.h"
#include "data/ModeTable.h"
#include "data/log/LogTableWriter.h"
#include "logbook/formats/adif/LogAdifExport.h"
#include "reference/ReferenceStartup.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The Mode enumeration of ADIF 3.1.4 with the submodes of each mode, as
// published at adif.org (modes marked import-only left out).
const QHash<QString, QStringList>& Adif314Modes() {
    // Built once, on the first call, and shared after that. The keys are modes only, so PSK31 is
    // found in the list of PSK and not as a key; an empty list means that the mode takes no
    // submode.
    static const QHash<QString, QStringList> modes{
        {"AM", {}},
        {"ARDOP", {}},
        {"ATV", {}},
        {"CHIP", {"CHIP64", "CHIP128"}},
        {"CLO", {}},
        {"CONTESTI", {}},
        {"CW", {"PCW"}},
        {"DIGITALVOICE", {"C4FM", "DMR", "DSTAR", "FREEDV", "M17"}},
        {"DOMINO",
         {"DOM-M", "DOM4", "DOM5", "DOM8", "DOM11", "DOM16", "DOM22", "DOM44", "DOM88", "DOMINOEX",
          "DOMINOF"}},
        {"DYNAMIC", {"VARA HF", "VARA SATELLITE", "VARA FM 1200", "VARA FM 9600"}},
        {"FAX", {}},
        {"FM", {}},
        {"FSK441", {}},
        {"FT8", {}},
        {"HELL", {"FMHELL", "FSKHELL", "HELL80", "HELLX5", "HELLX9", "HFSK", "PSKHELL", "SLOWHELL"}},
        {"ISCAT", {"ISCAT-A", "ISCAT-B"}},
        {"JT4", {"JT4A", "JT4B", "JT4C", "JT4D", "JT4E", "JT4F", "JT4G"}},
        {"JT6M", {}},
        {"JT9",
         {"JT9-1", "JT9-2", "JT9-5", "JT9-10", "JT9-30", "JT9A", "JT9B", "JT9C", "JT9D", "JT9E", "JT9E FAST",
          "JT9F", "JT9F FAST", "JT9G", "JT9G FAST", "JT9H", "JT9H FAST"}},
        {"JT44", {}},
        {"JT65", {"JT65A", "JT65B", "JT65B2", "JT65C", "JT65C2"}},
        {"MFSK",
         {"FSQCALL", "FST4", "FST4W", "FT4", "JS8", "JTMS", "MFSK4", "MFSK8", "MFSK11", "MFSK16", "MFSK22",
          "MFSK31", "MFSK32", "MFSK64", "MFSK64L", "MFSK128", "MFSK128L", "Q65"}},
        {"MSK144", {}},
        {"MT63", {}},
        {"OLIVIA",
         {"OLIVIA 4/125", "OLIVIA 4/250", "OLIVIA 8/250", "OLIVIA 8/500", "OLIVIA 16/500", "OLIVIA 16/1000",
          "OLIVIA 32/1000"}},
        {"OPERA", {"OPERA-BEACON", "OPERA-QSO"}},
        {"PAC", {"PAC2", "PAC3", "PAC4"}},
        {"PAX", {"PAX2"}},
        {"PKT", {}},
        {"PSK",
         {"8PSK125",    "8PSK125F",  "8PSK125FL", "8PSK250",    "8PSK250F",   "8PSK250FL",  "8PSK500",
          "8PSK500F",   "8PSK1000",  "8PSK1000F", "8PSK1200F",  "FSK31",      "PSK10",      "PSK31",
          "PSK63",      "PSK63F",    "PSK63RC4",  "PSK63RC5",   "PSK63RC10",  "PSK63RC20",  "PSK63RC32",
          "PSK125",     "PSK125C12", "PSK125R",   "PSK125RC10", "PSK125RC12", "PSK125RC16", "PSK125RC4",
          "PSK125RC5",  "PSK250",    "PSK250C6",  "PSK250R",    "PSK250RC2",  "PSK250RC3",  "PSK250RC5",
          "PSK250RC6",  "PSK250RC7", "PSK500",    "PSK500C2",   "PSK500C4",   "PSK500R",    "PSK500RC2",
          "PSK500RC3",  "PSK500RC4", "PSK800C2",  "PSK800RC2",  "PSK1000",    "PSK1000C2",  "PSK1000R",
          "PSK1000RC2", "PSKAM10",   "PSKAM31",   "PSKAM50",    "PSKFEC31",   "QPSK31",     "QPSK63",
          "QPSK125",    "QPSK250",   "QPSK500",   "SIM31"}},
        {"PSK2K", {}},
        {"Q15", {}},
        {"QRA64", {"QRA64A", "QRA64B", "QRA64C", "QRA64D", "QRA64E"}},
        {"ROS", {"ROS-EME", "ROS-HF", "ROS-MF"}},
        {"RTTY", {"ASCI"}},
        {"RTTYM", {}},
        {"SSB", {"LSB", "USB"}},
        {"SSTV", {}},
        {"T10", {}},
        {"THOR",
         {"THOR-M", "THOR4", "THOR5", "THOR8", "THOR11", "THOR16", "THOR22", "THOR25X4", "THOR50X1",
          "THOR50X2", "THOR100"}},
        {"THRB", {"THRBX", "THRBX1", "THRBX2", "THRBX4", "THROB1", "THROB2", "THROB4"}},
        {"TOR", {"AMTORFEC", "GTOR", "NAVTEX", "SITORB"}},
        {"V4", {}},
        {"VOI", {}},
        {"WINMOR", {}},
        {"WSPR", {}},
    };
    return modes;
}

// Whether the pair is one ADIF 3.1.4 defines; an empty submode is the mode alone.
bool IsAdif314(const QString& mode, const QString& submode) {
    // The comparison is exact in case and spelling. PSK with PSK31 passes, PSK31 as a mode fails
    // because it is no key, and FT8 with a submode fails because its list is empty. The test
    // against cend comes first, so found is not read when the mode is unknown.
    const auto found = Adif314Modes().constFind(mode);
    return found != Adif314Modes().cend() && (submode.isEmpty() || found->contains(submode));
}

} // namespace

// Each mode of the shipped mode table, and each the digital window logs, is
// exported through the real export of a log and read back: every MODE and
// SUBMODE pair written is one of ADIF 3.1.4's.
TEST(AdifModeEnumeration, EveryModeWrittenIsOneOfAdif314) {
    AdmLogFixture log;
    // Seeding has to come before AllModes is asked for the rows, or there would be no shipped
    // modes to export.
    ReferenceStartup(log.Module()).SeedModeTables();
    QStringList modes;
    for (const ModeTable::Entry& row : ModeTable::AllModes(log.Logs()))
        modes << row.Mode;
    // Checked before the digital window's 17 names are added, since those alone would pass the
    // limit of 10 and hide an empty table.
    ASSERT_GE(modes.size(), 10) << "the shipped mode table";
    // The names the digital window gives its modes (family and speed).
    modes << QStringList{"BPSK31", "BPSK62", "BPSK125", "QPSK31",  "QPSK62", "QPSK125", "RTTY",
                         "MFSK16", "MFSK32", "FSK31",   "FSK16",   "FSK62",  "FSK200",  "FSK-W31",
                         "FSK-W75", "GMSK31", "GMSK62"};
    QList<QsoRecord> contacts;
    for (int i = 0; i < modes.size(); ++i) {
        QsoRecord qso;
        qso.CallSign = "DL1ABC";
        qso.QSODate = QDate(2026, 12, 16);
        // The index becomes the time, as hours and minutes: entry 5 gets 00:05 and entry 61 gets
        // 01:01. A name that stands in both lists still gets two contacts with times of their own.
        // The times stay distinct up to 1440 entries.
        qso.QSOTime =
            QStringLiteral("%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
        qso.QSOBand = "14.070";
        qso.DigiBand = 14;
        qso.QSOMode = modes[i];
        qso.QSOReportSent = qso.QSOReportRecived = "599";
        contacts << qso;
    }
    LogTableWriter(log.Logs(), log.Table()).InsertMany(contacts);

    AdifExportRequest request;
    request.Table = log.Table();
    request.Style.AdifModes = ModeTable::AdifNames(log.Logs());
    // Removes the folder with the exported file at the end of the test; file is declared later and
    // so closes first.
    QTemporaryDir dir;
    const QString path = dir.filePath("modes.adi");
    CallbackProgress progress;
    QString error;
    ASSERT_EQ(LogAdifExport::Export(log.Logs(), request, path, progress, nullptr, &error),
              LogAdifExport::Outcome::Written)
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    AdifReader reader;
    reader.Start(file);
    QHash<QString, std::pair<QString, QString>> written; // log mode by time -> MODE, SUBMODE
    QHash<QString, QString> kept;                         // by time -> our own field of the mode
    AdifRecord record;
    while (reader.Next(record)) {
        // TIME_ON comes back without the colon, so entry 61 is filed under 0101. A second record
        // with the same time would replace the first and leave the hash one short.
        written.insert(record.Value(u"TIME_ON"), {record.Value(u"MODE"), record.Value(u"SUBMODE")});
        kept.insert(record.Value(u"TIME_ON"), record.Value(u"APP_VORNIK_MODE"));
    }
    // Equal sizes show that no contact was dropped or merged on the way, so a lookup by time below
    // stands for one entry.
    ASSERT_EQ(written.size(), modes.size());
    for (int i = 0; i < modes.size(); ++i) {
        const auto [mode, submode] = written.value(
            QStringLiteral("%1%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
        // The loop goes on after a failure, so one run names each mode with a wrong pair.
        EXPECT_TRUE(IsAdif314(mode, submode))
            << modes[i].toStdString() << " written as " << mode.toStdString() << "/" << submode.toStdString();
    }
    // The digital window's BPSK31 is ADIF's PSK31, its 62.5 baud PSK63.
    const auto pairOf = [&](const QString& mode) {
        // Only the minutes are filled in, so the mode has to stand among the first 60 entries;
        // entry 7 is looked up as 0007. A name listed twice is found at its first place, and a
        // name not listed gives an empty pair.
        return written.value(QStringLiteral("00%1").arg(modes.indexOf(mode), 2, 10, QLatin1Char('0')));
    };
    EXPECT_EQ(pairOf("BPSK31"), std::make_pair(QString("PSK"), QString("PSK31")));
    EXPECT_EQ(pairOf("BPSK62"), std::make_pair(QString("PSK"), QString("PSK63")));
    EXPECT_EQ(pairOf("QPSK62"), std::make_pair(QString("PSK"), QString("QPSK63")));
    EXPECT_EQ(pairOf("FSK31"), std::make_pair(QString("PSK"), QString("FSK31")));
    // GMSK, FSK-W and FSK at other speeds have no ADIF name: PSK, with the
    // logged name in our own field for our import; so have the names ADIF
    // spells otherwise; a mode ADIF names as it is logged has none.
    for (const char* mode : {"GMSK31", "GMSK62", "FSK-W31", "FSK62"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(pairOf(mode), std::make_pair(QString("PSK"), QString()));
        EXPECT_EQ(kept.value(QStringLiteral("00%1").arg(modes.indexOf(mode), 2, 10, QLatin1Char('0'))), mode);
    }
    for (const char* mode : {"BPSK31", "BPSK62", "QPSK62"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(kept.value(QStringLiteral("00%1").arg(modes.indexOf(mode), 2, 10, QLatin1Char('0'))), mode);
    }
    // A null QString equals an empty one, so a time without a stored value compares like an empty
    // field here.
    for (const char* mode : {"PSK31", "QPSK31", "FSK31", "MFSK16"}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(kept.value(QStringLiteral("00%1").arg(modes.indexOf(mode), 2, 10, QLatin1Char('0'))), "");
    }
}
