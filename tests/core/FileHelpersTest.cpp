#include "core/FileHelpers.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(FileHelpers, RxLogIsOneFilePerUtcHour) {
    TestEnvironment env;
    const QDateTime evening(QDate(2026, 12, 12), QTime(19, 5), Qt::UTC);
    AppendToRxLog("text", "ch1", evening);
    AppendToRxLog("more", "ch1", evening.addSecs(60));
    AppendToRxLog("next hour", "ch1", evening.addSecs(3600));
    AppendToRxLog("escape", "../ch2", evening);
    EXPECT_EQ(ReadFile(env.Home() + "Rxlog/ch112122026_19.log"), "text\r\nmore\r\n");
    EXPECT_EQ(ReadFile(env.Home() + "Rxlog/ch112122026_20.log"), "next hour\r\n");
    EXPECT_EQ(ReadFile(env.Home() + "Rxlog/..ch212122026_19.log"), "escape\r\n");
    EXPECT_FALSE(QFile::exists(env.Home() + "ch212122026_19.log"));
}

TEST(FileHelpers, VersionTexts) {
    EXPECT_EQ(ShortVersionText("3.1.2.45"), "3.12-45");
    EXPECT_EQ(ShortVersionText("3.3.1.29"), "3.31-29");
    EXPECT_EQ(ShortVersionText("0.1.0"), "0.10-0");
    EXPECT_EQ(GetFileVersionText("/usr/bin/env"), "0.00-0");
    QCoreApplication::setApplicationVersion("1.2.3.4");
    EXPECT_EQ(GetFileVersionText("/some/where/vornik"), "1.23-4");
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), "1.23-4");
    EXPECT_EQ(ProgramVersionText(), "1.23-4") << "the one version of every window and file";
    QCoreApplication::setApplicationVersion(QString());
}

TEST(FileHelpers, ReadLastLinesNewestFirst) {
    TestEnvironment env;
    const QString path = env.Home() + "all.txt";
    WriteFile(path, "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
    QStringList lines;
    ReadLastLines(3, lines, path);
    EXPECT_EQ(lines, QStringList({"five", "four", "three"}));

    lines = {"kept"};
    ReadLastLines(10, lines, path);
    EXPECT_EQ(lines, QStringList({"kept", "five", "four", "three", "two", "one"}));

    lines.clear();
    ReadLastLines(3, lines, env.Home() + "missing.txt");
    EXPECT_TRUE(lines.isEmpty());
}

TEST(FileHelpers, ReadLastLinesAcrossBlocksAndLongLines) {
    TestEnvironment env;
    const QString path = env.Home() + "long.txt";
    QByteArray content;
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const QByteArray line = QByteArray::number(i) + ' ' + QByteArray(i % 7 == 0 ? 2500 : 30, 'x');
        content += line + '\n';
        expected.prepend(QString::fromLatin1(line));
    }
    content += "no newline at the end";
    expected.prepend("no newline at the end");
    WriteFile(path, content);
    QStringList lines;
    ReadLastLines(1000, lines, path);
    EXPECT_EQ(lines, expected);
}

TEST(FileHelpers, KeyboardLayoutsFromTheSystemConfiguration) {
    TestEnvironment env;
    const QString path = env.Home() + "keyboard";
    WriteFile(
        path,
        "# KEYBOARD CONFIGURATION FILE\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"us,ru,ua\"\nXKBVARIANT=\",,\"\n");
    const QList<KeyboardLayout> layouts = ListKeyboardLayouts(path);
    ASSERT_EQ(layouts.size(), 3);
    EXPECT_EQ(layouts[0].LanguageName, "English");
    EXPECT_EQ(layouts[1].LanguageName, "Russian");
    EXPECT_EQ(layouts[2].LanguageName, "Ukrainian");
    EXPECT_EQ(layouts[2].Layout, "ua");
    EXPECT_TRUE(ListKeyboardLayouts(env.Home() + "absent").isEmpty());
}
