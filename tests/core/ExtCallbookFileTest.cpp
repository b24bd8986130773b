#include "core/ExtCallbookFile.h"
#include "TestEnvironment.h"
#include "FileBytes.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {


} // namespace

TEST(ExtCallbookFile, RecordBytesAreLengthPrefixedCodePage1251) {
    const QByteArray bytes =
        ExtCallbookFile::EncodeRecord({QString::fromUtf8("Позывные"), QStringLiteral("/home/op/cb.dat")});
    ASSERT_EQ(bytes.size(), 512);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 8);
    EXPECT_EQ(bytes.mid(1, 8), QByteArray("\xCF\xEE\xE7\xFB\xE2\xED\xFB\xE5"));
    EXPECT_EQ(bytes[9], '\0');
    EXPECT_EQ(static_cast<unsigned char>(bytes[256]), 15);
    EXPECT_EQ(bytes.mid(257, 15), QByteArray("/home/op/cb.dat"));
    EXPECT_EQ(bytes.mid(272), QByteArray(512 - 272, '\0'));
}

TEST(ExtCallbookFile, RoundTripCutsLongTextsAndIgnoresAPartRecord) {
    TestEnvironment env;
    const QString path = env.Home() + ExtCallbookFile::FileName;
    const QList<TExtCallbookRecord> records{{QStringLiteral("A"), QStringLiteral("/a.dat")},
                                            {QString(300, QChar('x')), QString::fromUtf8("/дом/b.dat")}};
    ASSERT_TRUE(ExtCallbookFile::Write(path, records));
    QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 1024);

    QList<TExtCallbookRecord> read;
    ASSERT_TRUE(ExtCallbookFile::Read(path, read));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], records[0]);
    EXPECT_EQ(read[1].Title, QString(255, QChar('x')));
    EXPECT_EQ(read[1].Path, records[1].Path);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("stray");
    file.close();
    ASSERT_TRUE(ExtCallbookFile::Read(path, read));
    EXPECT_EQ(read.size(), 2);

    EXPECT_FALSE(ExtCallbookFile::Read(env.Home() + "missing.vaz", read));
    EXPECT_TRUE(read.isEmpty());
}
