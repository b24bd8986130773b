/*
 * Checks how a callsign is looked up through the index and data files of a QRZ CD. The fixture
 * writes both files into a folder, a lambda offers that folder to the reader, and a lookup returns
 * the whole matching data line or an empty string. A damaged index must either still lead to the
 * line or end in an exception. The files are in place before a reader's first lookup.
 */
#include "lookup/callbook/QrzCdFiles.h"
#include "QrzCdFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

QList<QByteArray> Calls(int count) {
    QList<QByteArray> calls{"Q 1ABC", "QQ1ABC", "W 1AW", "K 2XYZ"};
    // For i below 17576 no two calls are equal. i = 2105 gives digit 5 and the letters Z, C, D (25
    // + 2 * 26 + 3 * 676), the N5ZCD looked up below. ZZZ would need i = 17575, past the 3000
    // written, so N9ZZZ is absent.
    for (int i = 0; i < count; ++i)
        calls << QByteArray("N ") + QByteArray::number(i % 10) + QByteArray(1, char('A' + i % 26)) +
                     QByteArray(1, char('A' + (i / 26) % 26)) + QByteArray(1, char('A' + (i / 676) % 26));
    std::sort(calls.begin(), calls.end());
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    return calls;
}

} // namespace

TEST(QrzCdFiles, CallFormsSortBySuffixThenDigitThenPrefix) {
    // The space pads a one-letter prefix to two characters, so the digit is in third place in both
    // forms.
    EXPECT_EQ(QrzCdFiles::QrzDisplayCall("Q1ABC"), "Q 1ABC");
    EXPECT_EQ(QrzCdFiles::QrzDisplayCall("QQ1ABC"), "QQ1ABC");
    EXPECT_EQ(QrzCdFiles::QrzIndexKey("Q 1ABC"), "ABC1Q ");
    EXPECT_EQ(QrzCdFiles::QrzIndexKey("QQ1ABC"), "ABC1QQ");
}

TEST(QrzCdFiles, FindsCallsThroughTheIndexAndAnswersNothingForOthers) {
    QrzCdFixture cd(QStringLiteral("CallBk"), QStringLiteral("CALLBKC.IDX"), QStringLiteral("CallBkC.Dat"));
    cd.Write(Calls(3000), 2000);
    QrzCdFiles files([&] { return QStringList{QStringLiteral("/nonexistent"), cd.Root()}; });
    EXPECT_TRUE(files.FindQrzCdFolder().endsWith("/CallBk/"));

    struct Case {
        const char* call;
        QByteArray line;
    };
    const Case cases[] = {
        {"Q1ABC", QrzCdLine("Q 1ABC")},
        {"QQ1ABC", QrzCdLine("QQ1ABC")},
        {"N5ZCD", QrzCdLine("N 5ZCD")},
        {"N0AAA", QrzCdLine("N 0AAA")},
        {"W1AW", QrzCdLine("W 1AW")},
        {"N9ZZZ", ""},
        {"DL1XYZ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files.QrzCdLookup(c.call), QString::fromLatin1(c.line)) << c.call;
}

TEST(QrzCdFiles, ADamagedIndexNeverReadsOutsideTheDataFile) {
    QrzCdFixture cd;
    QrzCdFiles files([&] { return QStringList{cd.Root()}; });
    const QByteArray data = "W 1AW,HIRAM,,,,,,,,NEWINGTON,CT,06111,E,,\n";

    // A block length far beyond the file and entries that are not sorted.
    cd.WriteFiles(QByteArray(16, ' ') + "99999999" + QByteArray(24, ' ') + "ZZZZZZ      AAAAAA", data);
    EXPECT_EQ(files.QrzCdLookup("W1AW"), QString::fromLatin1(data));

    QrzCdFiles shortIndex([&] { return QStringList{cd.Root()}; });
    cd.WriteFiles("short", data);
    EXPECT_THROW(shortIndex.QrzCdLookup("W1AW"), std::runtime_error);

    QrzCdFiles badLength([&] { return QStringList{cd.Root()}; });
    // Letters inside the eight-character length field must raise an error, not pass as a shorter
    // number.
    cd.WriteFiles(QByteArray(16, ' ') + "12AB5678" + QByteArray(24, ' '), data);
    EXPECT_THROW(badLength.QrzCdLookup("W1AW"), std::runtime_error);
}

TEST(QrzCdFiles, NoCdMeansNoAnswer) {
    QTemporaryDir empty;
    QrzCdFiles files([&] { return QStringList{empty.path()}; });
    EXPECT_TRUE(files.FindQrzCdFolder().isEmpty());
    EXPECT_TRUE(files.QrzCdLookup("W1AW").isEmpty());
    EXPECT_EQ(QrzCdFiles::DefaultSearchFolders(" /data/cd ").value(0), "/data/cd");
}
