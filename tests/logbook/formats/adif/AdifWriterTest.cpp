#include "logbook/formats/adif/AdifWriter.h"
#include "TestEnvironment.h"
#include "core/QsoRecord.h"
#include "platform/TextCodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

QsoRecord Contact(const QString& call) {
    QsoRecord qso;
    qso.CallSign = call;
    qso.QSODate = QDate(2024, 5, 7);
    qso.QSOTime = "09:03";
    qso.ValidDX = true; // counts for DXCC: no ValidDX item
    return qso;
}

QByteArray Written(const QsoRecord& qso, TextCodec::Form encoding = TextCodec::Form::Utf8) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer, encoding);
    EXPECT_TRUE(writer.Record(qso));
    EXPECT_TRUE(writer.End());
    return buffer.data();
}

// A disk that takes `room` bytes and then reports itself full.
class FullDisk : public QIODevice {
public:
    explicit FullDisk(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    qint64 written = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override {
        if (written + length > room_) {
            setErrorString("No space left on device");
            return -1;
        }
        written += length;
        return length;
    }

private:
    qint64 room_;
};

} // namespace

TEST(AdifWriter, FreqIsTheFrequencyOfTheContactInMhz) {
    const struct {
        const char* qsoBand;
        double digiBand;
        const char* freq;
        const char* band;
    } cases[] = {
        {"14.074", 14, "<FREQ:6>14.074", "<BAND:3>20m"},
        {"14.0740", 14, "<FREQ:6>14.074", "<BAND:3>20m"},
        {"14074", 14, "<FREQ:6>14.074", "<BAND:3>20m"},
        {"14074,5", 14, "<FREQ:7>14.0745", "<BAND:3>20m"},
        {"20M", 14, "", "<BAND:3>20m"},
        {"144.30", 144, "<FREQ:5>144.3", "<BAND:2>2m"},
        {"1296.2", 1200, "<FREQ:6>1296.2", "<BAND:4>23cm"},
        // Outside every band: the frequency alone.
        {"11.2", 11, "<FREQ:4>11.2", ""},
        // Bands ADIF knows and the band table does not.
        {"3456", 3456, "<FREQ:4>3456", "<BAND:3>9cm"},
        {"5.3515", 5, "<FREQ:6>5.3515", "<BAND:3>60m"},
        // Known only as a band: its round figure lies outside ADIF's edges
        // of the band, so the band alone.
        {"17M", 18, "", "<BAND:3>17m"},
        {"18", 18, "", "<BAND:3>17m"},
        {"18.000", 18, "", "<BAND:3>17m"},
        {"12M", 24, "", "<BAND:3>12m"},
        {"30M", 10, "", "<BAND:3>30m"},
        {"10", 10, "", "<BAND:3>30m"},
        // The band's own figure, as the log keeps a contact known by its
        // band alone, names the band even inside ADIF's edges: no FREQ.
        {"28", 28, "", "<BAND:3>10m"},
        {"7.000.00", 7, "", "<BAND:3>40m"},
        {"0.472", 0.472, "", "<BAND:4>630m"},
        {"0.501", 0.501, "", "<BAND:4>560m"},
        // Other round figures inside their band are frequencies of it.
        {"29", 28, "<FREQ:2>29", "<BAND:3>10m"},
        {"18.1", 18, "<FREQ:4>18.1", "<BAND:3>17m"},
        {"0.475", 0.472, "<FREQ:5>0.475", "<BAND:4>630m"},
        // No frequency: the band alone, from the stored band.
        {"", 7, "", "<BAND:3>40m"},
        {"abc", 3.5, "", "<BAND:3>80m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.qsoBand);
        QsoRecord qso = Contact("DL1ABC");
        qso.QSOBand = c.qsoBand;
        qso.DigiBand = c.digiBand;
        qso.QSOMode = "FT8";
        // The band follows the mode, as the log's columns do.
        EXPECT_EQ(Written(qso), QByteArray("<CALL:6>DL1ABC<QSO_DATE:8>20240507<TIME_ON:4>0903") + c.freq +
                                    "<MODE:3>FT8" + c.band + "<EOR>\r\n");
    }
}

TEST(AdifWriter, LengthsCountTheBytesOfTheFilesEncoding) {
    QsoRecord qso = Contact("R1ABC");
    qso.OMName = QString::fromUtf8("  Jürgen ");
    qso.OMQTH = QString::fromUtf8("Москва");
    qso.QSOAddInfo = QString::fromUtf8("73!\r\nдо встречи");
    const QByteArray utf8 = Written(qso);
    EXPECT_TRUE(utf8.contains(QString::fromUtf8("<NAME:7>Jürgen<QTH:12>Москва").toUtf8()))
        << utf8.constData();
    // The note on one line, then whole with its line break.
    EXPECT_TRUE(utf8.contains(
        QString::fromUtf8("<COMMENT:24>73!  до встречи<NOTES:24>73!\r\nдо встречи<EOR>\r\n").toUtf8()))
        << utf8.constData();

    const QByteArray cp1251 = Written(qso, TextCodec::Form::CodePage);
    EXPECT_TRUE(cp1251.contains("<QTH:6>" +
                                TextCodec::Encode(QString::fromUtf8("Москва"), TextCodec::Form::CodePage)))
        << cp1251.toHex().constData();
    EXPECT_EQ(TextCodec::Decode(cp1251).text.count("<"), QString::fromUtf8(utf8).count("<"));
}

TEST(AdifWriter, HeaderComesFirstAndNeverStartsWithAField) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer);
    ASSERT_TRUE(writer.Start({}, {{"ADIF_VER", "3.1.0"}, {"PROGRAMID", QString::fromUtf8("Журнал")}}));
    ASSERT_TRUE(writer.Record(Contact("K1ABC")));
    ASSERT_TRUE(writer.End());
    EXPECT_EQ(QString::fromUtf8(buffer.data()),
              QCoreApplication::applicationName() + QString::fromUtf8("\r\n<ADIF_VER:5>3.1.0\r\n"
                                                                      "<PROGRAMID:12>Журнал\r\n<EOH>\r\n"
                                                                      "<CALL:5>K1ABC<QSO_DATE:8>20240507"
                                                                      "<TIME_ON:4>0903<EOR>\r\n"));
}

TEST(AdifWriter, RecordsReachTheDeviceAsTheyComeAndAFullDiskIsReported) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    AdifWriter streaming(buffer);
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(streaming.Record(Contact(QStringLiteral("K%1ABC").arg(i))));
    // Most of the records are on the device before the end.
    EXPECT_GT(buffer.size(), 5000 * 50 - (1 << 17));
    ASSERT_TRUE(streaming.End());
    EXPECT_EQ(buffer.data().count("<EOR>\r\n"), 5000);

    FullDisk disk(100000);
    AdifWriter writer(disk);
    bool written = writer.Start({"test"});
    for (int i = 0; written && i < 5000; ++i)
        written = writer.Record(Contact(QStringLiteral("K%1ABC").arg(i)));
    EXPECT_FALSE(written && writer.End());
    EXPECT_EQ(writer.ErrorString(), "No space left on device");
    EXPECT_FALSE(writer.End()) << "a failed writer stays failed";
}
