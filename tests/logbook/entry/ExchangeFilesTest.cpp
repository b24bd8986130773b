// The files through which outside programs follow the entry panel, written in
// a fresh data folder: at once per change, or once per file at the end of a batch.
#include "logbook/entry/ExchangeFiles.h"
#include "TestEnvironment.h"
#include "platform/IniDocument.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class ExchangeFilesTest : public ::testing::Test {
protected:
    QString Value(const TIni& ini, const QString& key) const {
        return IniDocument::Load(ini.ProfilePath()).Value("QSO", key).value_or("<missing>");
    }

    TestEnvironment env;
    ExchangeFiles files;
};

TEST_F(ExchangeFilesTest, ABatchWritesEachChangedFileOnceWhenItCloses) {
    files.WriteBoth("Call", "DL1ABC");
    files.WriteName("Иван");
    EXPECT_EQ(Value(files.Vovov(), "Call"), "DL1ABC");
    EXPECT_EQ(Value(files.LogInput(), "Name"), "Иван");
    // An outside program's own line stays.
    IniDocument outside = IniDocument::Load(files.LogInput().ProfilePath());
    outside.SetValue("QSO", "Extra", "1");
    ASSERT_TRUE(outside.Save(files.LogInput().ProfilePath()));
    {
        const ExchangeFiles::Batch batch(files);
        files.WriteBoth("Call", "");
        {
            const ExchangeFiles::Batch inner(files);
            files.WriteName("");
            files.WriteQth("Moscow");
        }
        // Nothing reaches the files while a batch is open.
        EXPECT_EQ(Value(files.Vovov(), "Call"), "DL1ABC");
        EXPECT_EQ(Value(files.LogInput(), "Name"), "Иван");
        EXPECT_EQ(Value(files.Vovov(), "QTH"), "<missing>");
    }
    const struct {
        const TIni& Ini;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {files.Vovov(), "Call", ""},       {files.Vovov(), "Name", ""},
        {files.Vovov(), "TName", ""},      {files.Vovov(), "QTH", "Moscow"},
        {files.Vovov(), "TQTH", "Moscow"}, {files.LogInput(), "Call", ""},
        {files.LogInput(), "Name", ""},    {files.LogInput(), "QTH", "Moscow"},
        {files.LogInput(), "Extra", "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(c.Ini, c.Key), c.Expected) << c.Ini.ProfilePath().toStdString() << " " << c.Key;

    // A batch that changes nothing leaves the files alone: the same file, not a replaced one.
    const auto inode = [](const TIni& ini) {
        struct stat status {};
        return ::stat(QFile::encodeName(ini.ProfilePath()).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const auto vovovBefore = inode(files.Vovov());
    const auto loginputBefore = inode(files.LogInput());
    {
        const ExchangeFiles::Batch batch(files);
        files.WriteBoth("Call", "");
        files.WriteQth("Moscow");
    }
    EXPECT_EQ(inode(files.Vovov()), vovovBefore);
    EXPECT_EQ(inode(files.LogInput()), loginputBefore);
}

} // namespace
