/*
 * Runs AutoupdateRun against a loopback HTTP server and checks which files it fetches, where it
 * puts them and what it notes in their records. The fixture's model lists the addresses, the probe
 * asks the server for dates, and the run replaces local files and records the new date after a
 * good fetch. A start-up run handles the whole list before it returns, while a download by hand
 * returns at once and reports through FetchEnded. Further tests cover the target path rules and
 * the model's sorting and saving.
 */
#include "reference/AutoupdateRun.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "core/ProgressSink.h"
#include "platform/DataFolder.h"
#include "platform/LastModifiedProbe.h"
#include "reference/AutoupdateFileModel.h"
#include "FileBytes.h"
#include "LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Two HTTP dates: records mostly start with the old one, and the server sends the new one where a
// file is to count as changed.
const QByteArray kOld = "Tue, 01 Dec 2026 10:00:00 GMT";
const QByteArray kNew = "Tue, 08 Dec 2026 10:00:00 GMT";

// Gives no bytes when the file is not installed. The start-up test asserts that it got some, since
// it needs real content to be accepted under the name cty.dat.
QByteArray RealCtyDat() {
    QFile file(QStringLiteral("/usr/share/hamradio-files/cty.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}


// Makes the folder first, as the Download folder does not exist in a new environment.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Keeps each step as "position/max", so the third of seven rows reads "3/7", although the call
// passes the maximum first.
class RecordingProgress final : public ProgressSink {
public:
    bool Progress(int max, int position) override {
        steps << QStringLiteral("%1/%2").arg(position).arg(max);
        return true;
    }
    void SetCaption(const QString& caption) override { captions << caption; }
    QStringList steps;
    QStringList captions;
};

class AutoupdateRunTest : public ::testing::Test {
protected:
    // Fills the record in the order address, folder, file name, last date, fetch at start. The
    // address path and the file name are separate, so a file can be saved under another name than
    // the server uses.
    TAutoupdateFileRecord Entry(const QString& path, const QString& name, bool autoLoad,
                                const QString& lastModified = {}) {
        return {server_.Url(path), folder_, name, lastModified, autoLoad};
    }
    // Looks a record up by file name because the model sorts by address, so a row number does not
    // follow the order of adding. Gives nullptr when no record has the name.
    const TAutoupdateFileRecord* Find(const QString& name) const {
        for (const TAutoupdateFileRecord& record : files_.Records())
            if (record.FileName == name)
                return &record;
        return nullptr;
    }

    TestEnvironment env_;
    LoopbackHttpServer server_;
    LastModifiedProbe probe_{kEventWaitMs}; // no answer here is slow enough to switch probing off
    AutoupdateFileModel files_;
    // Must stay below env_, as members are initialised in the order of declaration and this one
    // calls env_.Home().
    QString folder_ = env_.Home() + QStringLiteral("Download");
    QStringList told_;
};

} // namespace

TEST_F(AutoupdateRunTest, StartupFetchesWhatChangedOrIsMissingAndKeepsGoodCopies) {
    const QByteArray cty = RealCtyDat();
    ASSERT_FALSE(cty.isEmpty());
    // Each address stands for one case: a newer date, an entry not marked for start, an unchanged
    // date, a lost local file, a reply without a date and one cut short. An address that is never
    // put here answers 404.
    server_.Put("/new.dat", {.Body = cty, .LastModified = kNew});
    server_.Put("/manual.dat", {.Body = "manual", .LastModified = kNew});
    server_.Put("/same.dat", {.Body = "fresh", .LastModified = kOld});
    server_.Put("/deleted.dat", {.Body = "again", .LastModified = kOld});
    server_.Put("/nodate.dat", {.Body = "no date"});
    server_.Put("/cut.dat", {.Body = QByteArray(40000, 'x'), .LastModified = kNew, .CutHalf = true});
    // Saved as cty.dat although the address says new.dat; messages use the file name, while
    // captions and the sort order use the address.
    files_.Add(Entry("/new.dat", "cty.dat", true, QString::fromLatin1(kOld)));
    files_.Add(Entry("/manual.dat", "manual.dat", false));
    files_.Add(Entry("/same.dat", "same.dat", true, QString::fromLatin1(kOld)));
    files_.Add(Entry("/deleted.dat", "deleted.dat", true, QString::fromLatin1(kOld)));
    files_.Add(Entry("/nodate.dat", "nodate.dat", true));
    files_.Add(Entry("/cut.dat", "cut.dat", true, QString::fromLatin1(kOld)));
    files_.Add(Entry("/missing.dat", "missing.dat", true)); // 404
    // Only these two entries have a local copy. Their content differs from what the server holds,
    // so an unwanted overwrite would show.
    WriteFile(folder_ + "/same.dat", "kept");
    WriteFile(folder_ + "/cut.dat", "good copy");

    AutoupdateRun run(files_, probe_);
    RecordingProgress progress;
    run.RunAutoupdateFiles(progress, [this](const QString& text) { told_ << text; });

    // Every row counts in the progress, the skipped ones too.
    const int rows = static_cast<int>(files_.Records().size());
    // The seven entries give the steps "1/7" to "7/7", whether a row is fetched, skipped or fails.
    ASSERT_EQ(progress.steps.size(), rows);
    EXPECT_EQ(progress.steps.first(), QStringLiteral("1/%1").arg(rows));
    EXPECT_EQ(progress.steps.last(), QStringLiteral("%1/%1").arg(rows));
    EXPECT_TRUE(progress.captions.contains(server_.Url("/new.dat")));

    // Changed on the server: fetched whole, its date taken.
    EXPECT_EQ(ReadAll(folder_ + "/cty.dat"), cty);
    EXPECT_EQ(Find("cty.dat")->LastModified, QString::fromLatin1(kNew));
    // Local file gone: fetched although the dates agree.
    EXPECT_EQ(ReadAll(folder_ + "/deleted.dat"), "again");
    // The entry of cty.dat comes second because its address is /new.dat, which sorts after
    // /deleted.dat. The cut and missing files are not reported here.
    EXPECT_EQ(told_,
              (QStringList{"Downloaded file: deleted.dat", "Downloaded file: cty.dat"})); // in address order
    // Not marked for start: not even asked.
    EXPECT_EQ(server_.Requests("/manual.dat"), 0);
    EXPECT_FALSE(QFile::exists(folder_ + "/manual.dat"));
    // Same date and a copy present: only the date is asked.
    EXPECT_EQ(server_.Requests("/same.dat"), 1);
    EXPECT_EQ(ReadAll(folder_ + "/same.dat"), "kept");
    // No date or no file on the server: left alone.
    EXPECT_FALSE(QFile::exists(folder_ + "/nodate.dat"));
    EXPECT_EQ(Find("nodate.dat")->LastModified, QString());
    EXPECT_FALSE(QFile::exists(folder_ + "/missing.dat"));
    // A reply cut short keeps the good copy and the old date, so the next start tries again.
    EXPECT_EQ(ReadAll(folder_ + "/cut.dat"), "good copy");
    EXPECT_EQ(Find("cut.dat")->LastModified, QString::fromLatin1(kOld));
    EXPECT_FALSE(run.IsBusy());
}

TEST_F(AutoupdateRunTest, ASilentServerEndsItsWaitAtTheTimeOutWhileTheWindowKeepsWorking) {
    server_.Put("/silent.dat", {.Silent = true});
    server_.Put("/zafter.dat", {.Body = "after", .LastModified = kNew});
    files_.Add(Entry("/silent.dat", "silent.dat", true));
    // Sorted after the silent one; not fetched at start, so the short wait below
    // is the silent entry's alone and nothing else has to finish within it.
    files_.Add(Entry("/zafter.dat", "after.dat", false));

    AutoupdateRun::Limits limits;
    // Short enough to keep the test quick, yet twenty times the 20 ms tick of the clock below, so
    // the timer has ample chance to fire.
    limits.WaitMs = 400;
    AutoupdateRun run(files_, probe_, limits);
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(20);
    RecordingProgress progress;
    LogCapture log("vornik.reference");
    run.RunAutoupdateFiles(progress, [this](const QString& text) { told_ << text; });

    // One tick is enough as proof: a wait that blocked the thread would give none, and asking for
    // more could fail on a busy machine.
    EXPECT_GE(ticks, 1); // the event loop ran while the server kept silent
    ASSERT_EQ(log.Warnings().size(), 1); // given up at the time-out, not failed otherwise
    EXPECT_TRUE(log.Warnings().first().contains(server_.Url("/silent.dat") + " took too long"));
    EXPECT_EQ(progress.steps, (QStringList{"1/2", "2/2"})); // the run went on past the time-out
    EXPECT_FALSE(QFile::exists(folder_ + "/silent.dat"));
    EXPECT_TRUE(told_.isEmpty());
    EXPECT_FALSE(run.IsBusy());

    // The question still open to the silent server holds up no later fetch.
    QSignalSpy ended(&run, &AutoupdateRun::FetchEnded);
    // Row 1 is after.dat, since /silent.dat sorts before /zafter.dat. It is not marked for start,
    // but a download by hand does not ask for that mark.
    ASSERT_TRUE(run.DownloadSelectedFile(1));
    ASSERT_TRUE(ended.wait(kEventWaitMs));
    // The second argument of FetchEnded is the outcome and the third its text. The spy is made
    // before the download begins, so that the signal cannot be missed.
    EXPECT_EQ(ended.first().at(1).value<AutoupdateRun::Outcome>(), AutoupdateRun::Outcome::Downloaded);
    EXPECT_EQ(ReadAll(folder_ + "/after.dat"), "after");
}

TEST_F(AutoupdateRunTest, FilesGoOnlyWhereThePlainNameAndFolderAllow) {
    struct Case {
        QString location;
        QString name;
        QString expected; // empty: refused
    };
    // Links in the path are resolved first, because the targets are compared as exact text.
    const QString home = QDir(env_.Home()).canonicalPath();
    // A relative folder is taken from the data folder, and an empty one means the data folder
    // itself. A name may hold no separator, the backslash included, although Linux would allow it
    // in a file name. The program's folder, a folder below it and the shared data folder are
    // refused whatever the name.
    const Case cases[] = {
        {"Download", "list.txt", home + "/Download/list.txt"},
        {"", "list.txt", home + "/list.txt"},
        {"Download", "../list.txt", {}},
        {"Download", "sub/list.txt", {}},
        {"Download", "sub\\list.txt", {}},
        {"Download", "..", {}},
        {"Download", "", {}},
        {QCoreApplication::applicationDirPath(), "list.txt", {}},
        {QCoreApplication::applicationDirPath() + "/sub", "list.txt", {}},
        {DataFolder::SharePath(), "cty.dat", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.location + " | " + c.name));
        QString error;
        const QString target =
            AutoupdateRun::TargetPath({"https://example.invalid/x", c.location, c.name, {}, true}, &error);
        EXPECT_EQ(target, c.expected);
        // An error text and a target exclude each other: a refusal must give a reason, and an
        // accepted path must leave the text empty.
        EXPECT_EQ(error.isEmpty(), !c.expected.isEmpty());
    }
}

TEST_F(AutoupdateRunTest, AManualDownloadFetchesAnyEntryOnceAndNeverLeavesItExecutable) {
    server_.Put("/tool.sh", {.Body = "#!/bin/sh\necho hi\n", .LastModified = kNew});
    files_.Add(Entry("/tool.sh", "tool.sh", false, QString::fromLatin1(kOld)));
    WriteFile(folder_ + "/tool.sh", "old");
    // The old file is made executable so that the test also catches a replacement that takes over
    // the permissions of the file before it.
    QFile::setPermissions(folder_ + "/tool.sh", QFile::permissions(folder_ + "/tool.sh") | QFile::ExeOwner |
                                                    QFile::ExeUser | QFile::ExeGroup);

    AutoupdateRun run(files_, probe_);
    QSignalSpy ended(&run, &AutoupdateRun::FetchEnded);
    ASSERT_TRUE(run.DownloadSelectedFile(0));
    // The first fetch cannot have ended yet, as no event has been served since it began. The
    // refused call returns false and must not disturb it.
    EXPECT_FALSE(run.DownloadSelectedFile(0)); // one fetch at a time
    ASSERT_TRUE(ended.wait(kEventWaitMs));
    EXPECT_EQ(ended.first().at(1).value<AutoupdateRun::Outcome>(), AutoupdateRun::Outcome::Downloaded);
    EXPECT_EQ(ReadAll(folder_ + "/tool.sh"), "#!/bin/sh\necho hi\n");
    // Masks out the read and write bits and compares the rest with no permission at all, so a
    // single execute bit left for anyone fails.
    EXPECT_EQ(QFile::permissions(folder_ + "/tool.sh") &
                  (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(files_.Record(0).LastModified, QString::fromLatin1(kNew));

    // An entry that names no plain file fails without asking the server.
    server_.Put("/evil", {.Body = "x", .LastModified = kNew});
    // The list has one entry, so the replaced one stays at row 0 whatever its address.
    files_.Replace(0, Entry("/evil", "../evil.sh", false));
    // Empties the spy, so that first() below is the result of the second download and not of the
    // one before.
    ended.clear();
    // True means only that the attempt was accepted. The bad name is reported through FetchEnded
    // like any other failure, so a caller has one place to look for the result.
    ASSERT_TRUE(run.DownloadSelectedFile(0)); // free again
    ASSERT_TRUE(ended.wait(kEventWaitMs));
    EXPECT_EQ(ended.first().at(1).value<AutoupdateRun::Outcome>(), AutoupdateRun::Outcome::Failed);
    EXPECT_TRUE(ended.first().at(2).toString().contains("../evil.sh"));
    EXPECT_EQ(server_.Requests("/evil"), 0);
    EXPECT_FALSE(run.IsBusy());
}

TEST(AutoupdateFileModel, KeepsRowsSortedByAddressAndWritesThemInThatOrder) {
    TestEnvironment env;
    AutoupdateFileModel model;
    model.Load(AutoupdateFileModel::FilePath()); // no file yet: an empty list
    EXPECT_EQ(model.rowCount(), 0);
    model.Add({"https://b.example/list", "Download", "b.txt", {}, true});
    // Add answers the row where the sorted list put the entry. This one goes before the b address,
    // which moves to row 1.
    const int row = model.Add({"HTTPS://A.example/list", "Download", "a.txt", {}, false});
    EXPECT_EQ(row, 0);
    EXPECT_EQ(model.index(0, AutoupdateFileModel::AutoColumn).data().toString(), "No");
    EXPECT_EQ(model.headerData(AutoupdateFileModel::FileNameColumn, Qt::Horizontal).toString(), "File name");
    // An edit that moves the row answers its new place.
    EXPECT_EQ(model.Replace(0, {"https://c.example/list", "Download", "c.txt", {}, true}), 1);

    ASSERT_TRUE(model.Save(AutoupdateFileModel::FilePath()));
    // Read back with AutoupdateFile and not through the model, so the order seen is the one in the
    // file and not one that loading has sorted again.
    QList<TAutoupdateFileRecord> written;
    ASSERT_TRUE(AutoupdateFile::Read(AutoupdateFileModel::FilePath(), written));
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).FileName, "b.txt");
    EXPECT_EQ(written.at(1).FileName, "c.txt");

    // An emptied list leaves an empty file behind.
    model.Remove(1);
    model.Remove(0);
    ASSERT_TRUE(model.Save(AutoupdateFileModel::FilePath()));
    EXPECT_EQ(QFileInfo(AutoupdateFileModel::FilePath()).size(), 0);
}

TEST_F(AutoupdateRunTest, AnErrorPageInPlaceOfAFileKeepsTheOldCopyAndItsDate) {
    // The server answers with success and a newer date, so only the content can show that this is
    // not the file asked for.
    const QByteArray page = "<!DOCTYPE html><html><body>Please sign in</body></html>";
    server_.Put("/cty.dat", {.Body = page, .LastModified = kNew});
    server_.Put("/MASTER.SCP", {.Body = page, .LastModified = kNew});
    const QByteArray cty = RealCtyDat();
    WriteFile(folder_ + "/cty.dat", cty);
    WriteFile(folder_ + "/MASTER.SCP", "K1ABC\nDL1XYZ\n");
    files_.Add(Entry("/cty.dat", "cty.dat", true, QString::fromLatin1(kOld)));
    files_.Add(Entry("/MASTER.SCP", "MASTER.SCP", true, QString::fromLatin1(kOld)));

    AutoupdateRun run(files_, probe_);
    for (int row = 0; row < files_.rowCount(); ++row) {
        SCOPED_TRACE(files_.Record(row).FileName.toStdString());
        // A new spy for each row, so that first() belongs to this download.
        QSignalSpy ended(&run, &AutoupdateRun::FetchEnded);
        ASSERT_TRUE(run.DownloadSelectedFile(row));
        ASSERT_TRUE(ended.wait(kEventWaitMs));
        EXPECT_EQ(ended.first().at(1).value<AutoupdateRun::Outcome>(), AutoupdateRun::Outcome::Failed);
        // The text matches the one TDownloadUrl gives when its check refuses a staged file, which
        // happens before the target is replaced.
        EXPECT_TRUE(ended.first().at(2).toString().contains("was not taken"))
            << ended.first().at(2).toString().toStdString();
        EXPECT_EQ(files_.Record(row).LastModified, QString::fromLatin1(kOld))
            << "offered again at the next start";
    }
    // Checked after both downloads, so neither of them may have touched the copy of the other.
    EXPECT_EQ(ReadAll(folder_ + "/cty.dat"), cty);
    EXPECT_EQ(ReadAll(folder_ + "/MASTER.SCP"), "K1ABC\nDL1XYZ\n");
}
