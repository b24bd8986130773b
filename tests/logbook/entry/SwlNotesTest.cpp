// The listener's notes: the lines of an hour, frequencies picked from them, the file.
#include "logbook/entry/SwlNotes.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(SwlNotesTest, TheLinesOfTheHourAreThoseThatBeginWithIt) {
    const QStringList lines = {"13 9410 BBC", "14 9410 BBC", "note", "14:30 11750", "1", "", "21 14"};
    // The results are line indexes. "21 14" contains the hour but does not begin with it, and the
    // lone "1" is too short to match.
    EXPECT_EQ(SwlNotes::HourLines(lines, "14"), QList<int>({1, 3}));
    EXPECT_EQ(SwlNotes::HourLines(lines, "14:05:00"), QList<int>({1, 3}));
    EXPECT_EQ(SwlNotes::HourLines(lines, ""), QList<int>());
}

TEST(SwlNotesTest, OnlyARunOfMoreThanTwoDigitsIsAFrequency) {
    // The digits are kHz, so 9410 gives 9410000 Hz. Blanks, dots, units and digits of other
    // scripts rule a text out, and so does a number too large to hold.
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"9410", 9410000},       {"94", std::nullopt},   {"9410 kHz", std::nullopt},
        {"941", 941000},         {"", std::nullopt},     {"9.41", std::nullopt},
        {" 9410", std::nullopt}, {"٩٤١٠", std::nullopt}, {"999999999999999999999", std::nullopt}};
    for (const auto& [selected, hz] : cases)
        EXPECT_EQ(SwlNotes::SelectedFrequencyHz(QString::fromUtf8(selected)), hz) << selected;
}

TEST(SwlNotesTest, TheNotesAreReadInEitherEncodingAndWrittenBack) {
    TestEnvironment env;
    const QString path = env.Home() + "SWL.dat";
    // A missing file reads as no notes.
    EXPECT_EQ(SwlNotes::Load(path), QStringList());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("14 9410 \xc1\xc8\xc1\xc8\r\n15 11750\r\n"); // "БИБИ" in the Windows code page
    }
    // Neither the carriage returns nor the final line break may add anything to the lines.
    EXPECT_EQ(SwlNotes::Load(path), QStringList({"14 9410 БИБИ", "15 11750"}));
    ASSERT_TRUE(SwlNotes::Save(path, {"14 9410 BBC", "Привет"}));
    EXPECT_EQ(SwlNotes::Load(path), QStringList({"14 9410 BBC", "Привет"}));
}

} // namespace
