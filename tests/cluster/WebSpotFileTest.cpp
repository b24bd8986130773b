// The web cluster's spot file read back in its fixed columns.
#include "cluster/web/WebSpotFile.h"
#include "cluster/web/WebSpotModel.h"

#include <gtest/gtest.h>

namespace {

// Spotter 1-12, frequency 14-22 ('.' next to last), DX 24-35, comment 37-69, then time and date.
QByteArray SpotLine(const QByteArray& spotter, const QByteArray& freq, const QByteArray& dx,
                    const QByteArray& comment, const QByteArray& tail = " 1234 14 Dec 2026") {
    return spotter.leftJustified(12, ' ') + " " + freq.rightJustified(9, ' ') + " " +
           dx.leftJustified(12, ' ') + " " + comment.leftJustified(33, ' ') + tail;
}

} // namespace

TEST(WebSpotFile, ReadsTheColumnsAndSkipsWhatIsNoSpot) {
    struct Case {
        QByteArray line;
        bool spot;
        const char* what;
    };
    const Case cases[] = {
        {SpotLine("DL1ABC", "14025.0", "K1ABC", "cq <up>"), true, "a spot"},
        {SpotLine("DL1ABC", "14025.", "K1ABC", ""), false, "the '.' one column too far right"},
        {SpotLine("DL1ABC", "1402.50", "K1ABC", ""), false, "the '.' one column too far left"},
        {SpotLine("DL1ABC", "14O25.0", "K1ABC", ""), false, "no number"},
        {SpotLine("", "", "", "", ""), false, "blank"},
        {"heading rest", false, "the rest of the <PRE> line"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebSpotFile::ParseLine(QString::fromLatin1(c.line)).has_value(), c.spot) << c.what;

    const std::optional<WebSpot> spot = WebSpotFile::ParseLine(
        QString::fromLatin1(SpotLine("OH2XYZ-@", "7003.5", "JA1QQQ", "tnx qso 0915 ")));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->de, "OH2XYZ      ");
    EXPECT_EQ(spot->Freq, "   7003.5");
    EXPECT_EQ(spot->DX.trimmed(), "JA1QQQ");
    EXPECT_EQ(spot->info.trimmed(), "tnx qso 0915");
    EXPECT_EQ(spot->UTC, "0915") << "the first four digits between blanks anywhere in the line";
    EXPECT_EQ(spot->Date, "14 Dec 2026");
    const std::optional<WebSpot> untimed =
        WebSpotFile::ParseLine(QString::fromLatin1(SpotLine("OH2XYZ", "7003.5", "JA1QQQ", "", " 12345")));
    ASSERT_TRUE(untimed);
    EXPECT_EQ(untimed->UTC, "0000");
}

TEST(WebSpotFile, TheLastLineIsTheNewestSpotAndTheGridShowsItFirst) {
    const QByteArray file = "heading rest\r\n" + SpotLine("DL1ABC", "14025.0", "K1ABC", "first") + "\r\n" +
                            SpotLine("OH2XYZ", "7003.5", "JA1QQQ", "second") + "\r\n";
    WebSpotModel model;
    model.SetSpots(WebSpotFile::ReadSpots(file));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, WebSpotModel::ColDx).data().toString(), "JA1QQQ");
    EXPECT_EQ(model.index(1, WebSpotModel::ColDx).data().toString(), "K1ABC");
    EXPECT_EQ(model.index(1, WebSpotModel::ColFreq).data().toString(), "14025.0");
    EXPECT_EQ(model.index(1, WebSpotModel::ColSpotter).data().toString(), "DL1ABC");
    EXPECT_EQ(model.index(1, WebSpotModel::ColComments).data().toString(), "first");
    EXPECT_EQ(model.headerData(WebSpotModel::ColSpotter, Qt::Horizontal).toString(), "Spotter");

    QList<WebSpot> kept = WebSpotFile::ReadSpots(file);
    EXPECT_FALSE(WebSpotFile::Read("/nonexistent/DxClaster.dat", kept));
    EXPECT_EQ(kept.size(), 2) << "a file that cannot be read keeps the spots of the last load";
}

TEST(WebSpotFile, ARepeatedSpotKeepsItsPlaceAndTakesTheLineNearerTheTop) {
    const QByteArray file = SpotLine("DL1ABC", "14025.0", "K1ABC", "upper") + "\r\n" +
                            SpotLine("OH2XYZ", "7003.5", "JA1QQQ", "between") + "\r\n" +
                            SpotLine("SP5XYZ", "14025.0", "K1ABC", "lower") + "\r\n" +
                            SpotLine("SP5XYZ", "14025.1", "K1ABC", "other frequency") + "\r\n";
    const QList<WebSpot> spots = WebSpotFile::ReadSpots(file);
    ASSERT_EQ(spots.size(), 3);
    EXPECT_EQ(spots[0].info.trimmed(), "other frequency");
    EXPECT_EQ(spots[1].info.trimmed(), "upper") << "the row of the lower line, the data of the upper";
    EXPECT_EQ(spots[1].de.trimmed(), "DL1ABC");
    EXPECT_EQ(spots[1].id, 3) << "lines are counted from the last";
    EXPECT_EQ(spots[2].DX.trimmed(), "JA1QQQ");
}
