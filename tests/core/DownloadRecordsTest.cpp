#include "TestEnvironment.h"
#include "core/AutoupdateFile.h"
#include "core/ProgramVersion.h"
#include "core/TimeZoneReply.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(ProgramVersion, NewerByMajorThenMinorThenBuild) {
    const ProgramVersion own = ProgramVersion::Parse("3.31-29");
    const struct {
        const char* server;
        bool newer;
    } cases[] = {{"3.31-30", true}, {"3.4-1", false}, {"4.0-0", true}, {"3.31-29", false},
                 {"3.32-0", true},  {"", false},      {"junk", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ProgramVersion::Parse(c.server).IsNewerThan(own), c.newer) << c.server;
    const ProgramVersion parsed = ProgramVersion::Parse("3.31-29");
    EXPECT_EQ(parsed.Major, 3);
    EXPECT_EQ(parsed.Minor, 31);
    EXPECT_EQ(parsed.Build, 29);
}

TEST(ProgramVersion, ReplyWordsSkipEmptyOnes) {
    const VersionReply reply = VersionReply::Parse("||3.31-30 | build 30 |notes");
    EXPECT_EQ(reply.Version, "3.31-30 ");
    EXPECT_EQ(reply.BuildText, "build 30");
    EXPECT_TRUE(VersionReply::Parse("").Version.isEmpty());
}

TEST(TimeZoneReply, OffsetsKeepTheirFraction) {
    const auto xml = [](const char* offset) {
        return QStringLiteral("<geonames><timezone><gmtOffset>%1</gmtOffset></timezone></geonames>")
            .arg(QString::fromLatin1(offset));
    };
    EXPECT_EQ(TimeZoneReply::ParseOffset(xml("5.5")), 5.5);
    EXPECT_EQ(TimeZoneReply::ParseOffset(xml("5.75")), 5.75);
    EXPECT_EQ(TimeZoneReply::ParseOffset(xml("-3.5")), -3.5);
    EXPECT_EQ(TimeZoneReply::ParseOffset("0\r\n" + xml("3")), 3.0) << "lines of a lone 0 are dropped";
    EXPECT_EQ(TimeZoneReply::ParseOffset("0\n"), 0.0);
    EXPECT_FALSE(TimeZoneReply::ParseOffset(xml("east")).has_value());
    EXPECT_FALSE(TimeZoneReply::ParseOffset("<html>busy</html>").has_value());
}

TEST(TimeZoneReply, RequestCarriesThePositionAndTheUserNameOfTheSetting) {
    const QString url = TimeZoneReply::RequestUrl("http://127.0.0.1:8080", 55.75, -37.5, "ua3aaa");
    EXPECT_EQ(url, "http://127.0.0.1:8080/timezone?lat=55.75&lng=-37.5&username=ua3aaa");
    EXPECT_FALSE(TimeZoneReply::RequestUrl("http://127.0.0.1", 1, 2, "").contains("username"));
}

TEST(AutoupdateFile, RecordsOf1025BytesRoundTrip) {
    TestEnvironment env;
    const TAutoupdateFileRecord record{"https://example.org/list.txt", "/home/op/Download", "list.txt",
                                       "Tue, 08 Dec 2026 10:00:00 GMT", true};
    const QByteArray bytes = AutoupdateFile::EncodeRecord(record);
    ASSERT_EQ(bytes.size(), 1025);
    EXPECT_EQ(bytes[0], char(record.Url.size()));
    EXPECT_EQ(bytes.mid(257, 17), "/home/op/Download");
    EXPECT_EQ(bytes[1024], char(1));
    EXPECT_EQ(AutoupdateFile::DecodeRecord(bytes), record);

    // An AutoLoad byte of 2 reads as on and is written back as 1; a part-record at the end is dropped.
    QByteArray two = bytes;
    two[1024] = 2;
    const QString path = env.Home() + AutoupdateFile::FileName;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(two + QByteArray(100, 'x'));
    file.close();
    QList<TAutoupdateFileRecord> records;
    ASSERT_TRUE(AutoupdateFile::Read(path, records));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(records[0].AutoLoad);
    ASSERT_TRUE(AutoupdateFile::Write(path, records));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    file.close();
    ASSERT_TRUE(AutoupdateFile::Write(path, {}));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "an empty list leaves an empty file";
    EXPECT_EQ(record.LocalPath(), "/home/op/Download/list.txt");
}
