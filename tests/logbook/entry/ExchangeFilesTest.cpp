// The files through which outside programs follow the entry panel, written in
// a fresh data folder: at once per change, or once per file at the end of a batch.
#include "logbook/entry/ExchangeFiles.h"
#include "TestEnvironment.h"
#include "platform/IniDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <functional>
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

TEST_F(ExchangeFilesTest, ABatchIsWrittenOnTheEventLoopAndBeforeAnythingElseReadsOrWrites) {
    files.WriteBoth("Call", "DL1ABC");
    const QString vovov = files.Vovov().ProfilePath();
    const QString loginput = files.LogInput().ProfilePath();
    const auto stored = [](const QString& path, const char* key) {
        return IniDocument::Load(path).Value("QSO", key).value_or("<missing>");
    };
    const auto batch = [this](const std::function<void()>& changes) {
        const ExchangeFiles::Batch open(files);
        changes();
    };
    const struct {
        const char* Case;
        std::function<void()> Next; // what follows the batch before the event loop runs
        const char* Path;           // "vovov" or "loginput"
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"the event loop", [] { QCoreApplication::processEvents(); }, "vovov", "QTH", "Moscow"},
        {"a change", [this] { files.WriteBoth("Call", "UA3ABC"); }, "loginput", "QTH", "Moscow"},
        {"a batch", [&] { batch([this] { files.WriteBoth("Call", "UA3ABC"); }); }, "vovov", "QTH", "Moscow"},
        {"a read", [this] { files.Vovov(); }, "vovov", "QTH", "Moscow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        batch([this] { files.WriteQth(""); });
        QCoreApplication::processEvents();
        ASSERT_EQ(stored(vovov, "QTH"), "");
        batch([this] { files.WriteQth("Moscow"); });
        // Not yet on disk: the files are written once the event loop runs.
        EXPECT_EQ(stored(vovov, "QTH"), "");
        EXPECT_EQ(stored(loginput, "QTH"), "");
        c.Next();
        EXPECT_EQ(stored(std::string(c.Path) == "vovov" ? vovov : loginput, c.Key), c.Expected);
    }
    // A line an outside program writes while the batch waits stays.
    batch([this] { files.WriteQth("Kyiv"); });
    IniDocument outside = IniDocument::Load(vovov);
    outside.SetValue("QSO", "Extra", "2");
    ASSERT_TRUE(outside.Save(vovov));
    QCoreApplication::processEvents();
    EXPECT_EQ(stored(vovov, "QTH"), "Kyiv");
    EXPECT_EQ(stored(vovov, "Extra"), "2");
    // Nothing of a batch is lost when the files object goes first.
    {
        ExchangeFiles own;
        const ExchangeFiles::Batch open(own);
        own.WriteName("Hans");
    }
    EXPECT_EQ(stored(vovov, "Name"), "Hans");
    EXPECT_EQ(stored(loginput, "Name"), "Hans");
    QCoreApplication::processEvents();
}

} // namespace
