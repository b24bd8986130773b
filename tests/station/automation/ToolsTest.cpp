#include "station/automation/ExtUtilFile.h"
#include "station/automation/TfmExternalUtilsForm.h"
#include "station/automation/TfmExtutilEdit.h"
#include "station/automation/ToolLauncher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QByteArray Field(const QByteArray& text) {
    QByteArray field(ExtUtilFile::FieldSize, '\0');
    field[0] = char(text.size());
    field.replace(1, text.size(), text);
    return field;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A tool that leaves its name in the marker file, in the folder it was started in.
QString MarkerTool(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    WriteAll(path, QStringLiteral("#!/bin/sh\necho %1 >> \"$PWD/started.txt\"\n").arg(name).toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST(ExtUtilFileTest, RecordsAreByteExactAndReadBackEqual) {
    QTemporaryDir dir;
    const QString path = dir.filePath("extutil.vaz");
    const QList<ExtUtilRecord> records = {{"Decoder", "/opt/dec/decoder", "/opt/dec/", true},
                                          {"Карта", "/usr/bin/map", "/usr/bin/", false}};
    ASSERT_TRUE(ExtUtilFile::Write(path, records));
    const QByteArray bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 2 * ExtUtilFile::RecordSize);
    EXPECT_EQ(bytes.left(ExtUtilFile::RecordSize),
              Field("Decoder") + Field("/opt/dec/decoder") + Field("/opt/dec/") + QByteArray(1, '\1'));
    EXPECT_EQ(ExtUtilFile::Read(path), records);
}

TEST(ExtUtilFileTest, LongTitlesAreCutAtACharacterAndWindowsTextsAndShortRecordsAreRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("extutil.vaz");
    // 300 characters of two bytes each: 127 whole ones fit in 255 bytes.
    const QString title(300, QChar(0x0416));
    ASSERT_TRUE(ExtUtilFile::Write(path, {{title, "/bin/true", "/bin/", false}}));
    const QList<ExtUtilRecord> read = ExtUtilFile::Read(path);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].Title, QString(127, QChar(0x0416)));
    EXPECT_EQ(ExtUtilFile::Kept(QString(300, 'a')), QString(255, 'a'));

    // A record written on Windows (CP1251 "Тест"), then 100 bytes of a cut-off one.
    const QByteArray windows = Field("\xD2\xE5\xF1\xF2") + Field("C:\\t.exe") + Field("C:\\") + QByteArray(1, '\0');
    WriteAll(path, windows + QByteArray(100, 'x'));
    const QList<ExtUtilRecord> fromWindows = ExtUtilFile::Read(path);
    ASSERT_EQ(fromWindows.size(), 1);
    EXPECT_EQ(fromWindows[0].Title, QString::fromUtf8("Тест"));
    EXPECT_FALSE(fromWindows[0].AutoStart);
}

TEST(ToolLauncherTest, AutoStartToolsStartLastFirstAndARunningOneIsNotStartedAgain) {
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QList<ExtUtilRecord> records = {{"one", MarkerTool(dir, "one"), folder, true},
                                          {"two", MarkerTool(dir, "two"), folder, false},
                                          {"three", MarkerTool(dir, "three"), folder, true}};
    QStringList asked;
    // The running check is given each program file's path.
    ToolLauncher::StartAutoStartTools(records, [&asked](const QString& path) {
        asked << path;
        return false;
    });
    EXPECT_EQ(asked, QStringList({records[2].Path, records[0].Path}));
    const QString marker = dir.filePath("started.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadAll(marker).count('\n') == 2; }, 15000)) << ReadAll(marker).data();
    // Each script wrote its own line; which one ended first is the system's choice.
    QStringList started = QString::fromUtf8(ReadAll(marker)).split('\n', Qt::SkipEmptyParts);
    started.sort();
    EXPECT_EQ(started, QStringList({"one", "three"}));

    EXPECT_FALSE(ToolLauncher::Run(records[1], [&](const QString& path) { return path == records[1].Path; }));
}

TEST(ExternalUtilsFormTest, AddedEditedAndRemovedRowsAreWrittenWhenTheWindowCloses) {
    QTemporaryDir dir;
    const QString path = dir.filePath("extutil.vaz");
    ASSERT_TRUE(ExtUtilFile::Write(path, {{"Zeta", "/z/zeta", "/z/", false}, {"Alpha", "/a/alpha", "/a/", true}}));
    TfmExternalUtilsForm form(path);
    EXPECT_EQ(form.Records().at(0).Title, "Alpha"); // sorted by title
    form.ExecModal = [](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmExtutilEdit&>(dialog);
        edit.ProgramChosen("/opt/m/middle");
        edit.cbAutoStart.setChecked(true);
        return int(QDialog::Accepted);
    };
    form.AddClick();
    form.SrcList.setCurrentItem(form.SrcList.findItems("Zeta", Qt::MatchExactly).value(0));
    form.Confirm = [](const QString& question) { return question == "Remove ?"; };
    form.RemoveClick();
    QTest::mouseClick(&form.btClose, Qt::LeftButton);
    const QList<ExtUtilRecord> expected = {{"Alpha", "/a/alpha", "/a/", true},
                                           {"middle", "/opt/m/middle", "/opt/m/", true}};
    const QList<ExtUtilRecord> written = ExtUtilFile::Read(path);
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written, expected) << written[1].Title.toStdString();
}
