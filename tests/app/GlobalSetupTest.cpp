// The global setup: its start-up choices, its update-check switches and the
// auto-update files, alone and in the program as main() builds it.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "app/EntryHelpers.h"
#include "app/TfmAutoupdateFileEdit.h"
#include "app/TfmCallsignList.h"
#include "app/TfmGlobalSetup.h"
#include "core/ProgressJob.h"
#include "platform/HttpHelpers.h"
#include "platform/LastModifiedProbe.h"
#include "reference/UpdateChecks.h"
#include "widgets/FormStorage.h"
#include "FileBytes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// The start-up choices are stored under this form's name, so the tests seed and read them here and
// not under the setup window's own name.
const QString kMain = QStringLiteral("TfmEditNewQso");


// Every hook is replaced by a recorder, so a test sees what the setup asked for without a real
// window opening or a real download starting. The setup itself is not built by the fixture: each
// test first seeds the storage, the records file or a hook and then calls Create(), because the
// update switches and the file list are read at creation.
class GlobalSetupTest : public ::testing::Test {
protected:
    GlobalSetupTest() : storage_(QString(), SecretStore::Backend::FileOnly) {
        hooks_.Online = [] { return true; };
        hooks_.DownloadNow = [this](const QString& name) { downloads_ << name; };
        // The name and the state go into one string, such as "IfShowOmniRig=1", so a single list
        // comparison checks which windows were handled, in what order and with what choice.
        hooks_.ApplyStartupWindow = [this](const QString& stored, bool show) {
            applied_ << stored + (show ? QStringLiteral("=1") : QStringLiteral("=0"));
        };
    }
    std::unique_ptr<TfmGlobalSetup> Create() {
        return std::make_unique<TfmGlobalSetup>(storage_, dialogs_, probe_, hooks_);
    }
    // Opening for writing empties the file, so the records given replace the whole list; they are
    // written back to back with nothing between them. The file is closed when the helper returns,
    // before Create() reads it. The assertion leaves only this helper, not the calling test.
    void WriteRecords(const QList<QByteArray>& records) {
        QFile file(AutoupdateFileModel::FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray& record : records)
            file.write(record);
    }

    // Declared first, so it is constructed before the storage and the dialogs and, as members are
    // destroyed in reverse order, outlives them.
    TestEnvironment env_;
    FormStorage storage_;
    ScriptedDialogs dialogs_;
    LastModifiedProbe probe_;
    TfmGlobalSetup::Hooks hooks_;
    QStringList downloads_;
    QStringList applied_;
};

} // namespace

TEST_F(GlobalSetupTest, ClosingStoresTheChoicesAndOpensEachChosenWindowOnce) {
    storage_.SaveValue(kMain, "IfShowMMari", true);
    // This choice has two names: it is stored as fmCallsignList, while its box is called
    // ifShowCallsignList. IfShowMMari, IfShowOmniRig and IfShowStatistic use one name for both.
    storage_.SaveValue(kMain, "fmCallsignList", true);
    auto setup = Create();
    setup->show(); // showing takes the stored boxes
    EXPECT_TRUE(setup->Box("IfShowMMari")->isChecked());
    EXPECT_TRUE(setup->Box("ifShowCallsignList")->isChecked());
    EXPECT_FALSE(setup->Box("IfShowOmniRig")->isChecked());

    // One box goes from on to off and the other from off to on, so Cancel has to restore both
    // directions and cannot pass by just clearing or setting everything.
    setup->Box("IfShowMMari")->setChecked(false);
    setup->Box("IfShowOmniRig")->setChecked(true);
    setup->ToolButton2->click(); // Cancel shows the stored choices again
    EXPECT_TRUE(setup->Box("IfShowMMari")->isChecked());
    EXPECT_FALSE(setup->Box("IfShowOmniRig")->isChecked());

    // Cancel has undone the first edits, so the same ones are made again before Save.
    setup->Box("IfShowMMari")->setChecked(false);
    setup->Box("IfShowOmniRig")->setChecked(true);
    setup->ToolButton1->click(); // Save
    EXPECT_FALSE(setup->isVisible());
    // The default passed is the opposite of the expected value, here and in the next line. If Save
    // had left the key out, the read would return true here and the check would fail.
    EXPECT_FALSE(storage_.ReadValue(kMain, "IfShowMMari", true).toBool());
    EXPECT_TRUE(storage_.ReadValue(kMain, "IfShowOmniRig", false).toBool());
    // Band map first, then the fixed order; each window once, so the call-sign
    // list does not take the entered call twice.
    EXPECT_EQ(applied_,
              (QStringList{"ifShowBandMaster=0", "IfShowOmniRig=1", "IfShowStatistic=0", "fmCallsignList=1",
                           "IfShowfmAccuWeather=0", "IfShowMMari=0", "IfShowfmFindCallsignInInternet=0"}));

    // Closing the window any other way stores the same.
    applied_.clear();
    setup->show();
    setup->Box("IfShowStatistic")->setChecked(true);
    setup->close();
    EXPECT_TRUE(storage_.ReadValue(kMain, "IfShowStatistic", false).toBool());
    // Only one box changed, yet the hook is called for all seven windows again. The list was
    // emptied just before, so seven also means that closing made a single pass.
    EXPECT_EQ(applied_.size(), 7);
}

TEST_F(GlobalSetupTest, UpdateSwitchesAreReadAtCreationSavedAtCloseAndSeenByTheChecks) {
    // The checks and the setup share storage_. What is switched off here is what Create() finds,
    // and the same object sees the values saved at close without being built again.
    UpdateChecks checks(storage_, probe_, {});
    checks.SetSwitch("Automaticallycheckforupdates5", false);
    auto setup = Create();
    // Only one switch was ever stored, so the others show that a switch with no stored value
    // counts as on. The name is wrapped in a QByteArray to compare the text and not the pointers.
    for (const TfmGlobalSetup::Choice& choice : TfmGlobalSetup::UpdateSwitches())
        EXPECT_EQ(setup->Box(choice.Name)->isChecked(),
                  QByteArray(choice.Name) != "Automaticallycheckforupdates5")
            << choice.Name;
    setup->Box("Automaticallycheckforupdates8")->setChecked(false);
    setup->Box("Automaticallycheckforupdates5")->setChecked(true);
    // The window was never shown in this test; closing it stores the switches all the same.
    setup->reject(); // closed by the title bar
    EXPECT_FALSE(checks.SwitchOn("Automaticallycheckforupdates8"));
    EXPECT_TRUE(checks.SwitchOn("Automaticallycheckforupdates5"));

    // The "Download" beside a switch fetches at once.
    setup->findChild<QPushButton*>("Automaticallycheckforupdates3Download")->click();
    // The button is named after its switch with "Download" added, but the hook receives the
    // switch's name without that ending, and it is called once.
    EXPECT_EQ(downloads_, QStringList{"Automaticallycheckforupdates3"});
}

TEST_F(GlobalSetupTest, TheListIsReadAtCreationEditedAndWrittenBackAtClose) {
    TAutoupdateFileRecord marked{"https://b.example/list.txt", "Download", "b.txt", "Mon, 01 Jun 2026", true};
    QByteArray odd = AutoupdateFile::EncodeRecord(marked);
    // The mark of an entry stands at offset 1024 of its encoded record. The value 2 is one the
    // encoder does not write for a marked entry, which the check near the end of the test relies
    // on.
    odd[1024] = 2; // any non-zero byte marks the entry
    WriteRecords(
        {odd, AutoupdateFile::EncodeRecord({"https://a.example/x", "Download", "a.txt", {}, false})});
    auto setup = Create();
    AutoupdateFileModel& files = setup->Files();
    ASSERT_EQ(files.rowCount(), 2);
    // The b.txt entry was written first but is shown in row 1, after a.txt. Rows therefore do not
    // follow the order of the file, and the steps below pick entries by the row shown.
    EXPECT_EQ(files.index(1, AutoupdateFileModel::AutoColumn).data().toString(), "Yes");

    // New: the folder preset to the data folder's Download, the rest typed.
    dialogs_.modal = [this](QDialog& dialog) {
        // The cast to a reference throws if some other dialog was opened, so the test fails there
        // and does not go on with the wrong window.
        auto& edit = dynamic_cast<TfmAutoupdateFileEdit&>(dialog);
        EXPECT_EQ(edit.Location->text(), env_.Home() + "Download");
        edit.URL->setText("https://c.example/c.txt");
        edit.FileName->setText("c.txt");
        edit.cbAutoStart->setChecked(true);
        // The click ends the dialog and sets its result, so it has to come before result() is
        // returned as the answer of the modal run.
        edit.OkButton->click();
        return edit.result();
    };
    setup->actAddAutoupdateFile.trigger();
    ASSERT_EQ(files.rowCount(), 3);
    EXPECT_EQ(files.Record(2).FileName, "c.txt");

    // Edit: the entry's date is cleared, so the next start fetches it again.
    setup->SrcList->setCurrentIndex(files.index(1, 0));
    dialogs_.modal = [](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmAutoupdateFileEdit&>(dialog);
        EXPECT_EQ(edit.FileName->text(), "b.txt");
        EXPECT_TRUE(edit.cbAutoStart->isChecked());
        edit.FileName->setText("b2.txt");
        edit.OkButton->click();
        return edit.result();
    };
    setup->actEditAutoupdateFile.trigger();
    EXPECT_EQ(files.Record(1).FileName, "b2.txt");
    EXPECT_EQ(files.Record(1).LastModified, "");

    // Delete asks first; No keeps the entry.
    setup->SrcList->setCurrentIndex(files.index(0, 0));
    // Row 0 is a.txt. The same action is triggered twice with different scripted answers, so the
    // count stays at 3 and then drops to 2, leaving b2.txt and c.txt.
    dialogs_.answers["Delete ?"] = false;
    setup->actDeleteAutoupdateFile.trigger();
    EXPECT_EQ(files.rowCount(), 3);
    dialogs_.answers["Delete ?"] = true;
    setup->actDeleteAutoupdateFile.trigger();
    EXPECT_EQ(files.rowCount(), 2);

    // The edits above changed only the list in memory as far as this test checks; the file is read
    // after the close, which writes it.
    setup->reject();
    QList<TAutoupdateFileRecord> written;
    ASSERT_TRUE(AutoupdateFile::Read(AutoupdateFileModel::FilePath(), written));
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).FileName, "b2.txt");
    // The byte was 2 in the file at the start. Reading turned it into a plain yes or no, so
    // encoding the entry again gives 1.
    EXPECT_EQ(static_cast<int>(AutoupdateFile::EncodeRecord(written.at(0)).at(1024)), 1);
    EXPECT_EQ(written.at(1).FileName, "c.txt");
}

TEST_F(GlobalSetupTest, TheStartupRunFetchesOnlyWhenOnLineAndWritesTheDatesBack) {
    LoopbackHttpServer server;
    server.Put("/list.txt", {.Body = "UA3AAA\nK1ABC\n", .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    // The record has no date yet, so the date found after the run can only come from the server.
    WriteRecords({AutoupdateFile::EncodeRecord({server.Url("/list.txt"), "Download", "list.txt", {}, true})});
    bool online = false;
    // The hook refers to the local variable, so changing it later switches the same setup from
    // off-line to on-line. The variable is declared before the setup and so outlives it.
    hooks_.Online = [&online] { return online; };
    auto setup = Create();
    NullProgress progress;

    setup->RunAutoupdateFiles(progress);
    // The server counts requests, which shows that off-line not even the file's date is asked for.
    EXPECT_EQ(server.Requests("/list.txt"), 0);

    online = true;
    setup->RunAutoupdateFiles(progress);
    EXPECT_EQ(ReadAll(env_.Home() + "Download/list.txt"), "UA3AAA\nK1ABC\n");
    EXPECT_EQ(dialogs_.shown, QStringList{"Downloaded file: list.txt"});
    QList<TAutoupdateFileRecord> written;
    ASSERT_TRUE(AutoupdateFile::Read(AutoupdateFileModel::FilePath(), written));
    ASSERT_EQ(written.size(), 1);
    // The header's text is stored unchanged. The setup is still open here, so it is the run itself
    // that wrote the file, not the closing of the window.
    EXPECT_EQ(written.first().LastModified, "Tue, 08 Dec 2026 10:00:00 GMT");
}

using GlobalSetupProgramTest = ProgramFixture;

TEST_F(GlobalSetupProgramTest, TheMenuItemsOpenTheSetupOnItsPagesAndItsChoicesReachTheWindows) {
    StartProgram();
    ASSERT_TRUE(progress_->Jobs().HasRoutine(ProgressJob::AutoUpdateFiles));
    QAction* startup = MenuItem("Setup1");
    QAction* internet = MenuItem("Getinformationfrominternet1");
    ASSERT_NE(startup, nullptr);
    ASSERT_NE(internet, nullptr);

    // No page has this number, so the check fails if the menu item never opens the dialog.
    int page = -1;
    dialogs_.modal = [&page](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmGlobalSetup&>(dialog);
        page = setup.PageControl->currentIndex();
        setup.Box("ifShowCallsignList")->setChecked(true);
        setup.ToolButton1->click();
        return setup.result();
    };
    // The scripted handler runs inside trigger(), so the page is known and the choices are already
    // applied when it returns.
    startup->trigger();
    EXPECT_EQ(page, TfmGlobalSetup::StartupPage);
    TfmCallsignList* list = window_->Helpers()->CallsignListWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());

    dialogs_.modal = [&page](QDialog& dialog) {
        auto& setup = dynamic_cast<TfmGlobalSetup&>(dialog);
        page = setup.PageControl->currentIndex();
        setup.Box("ifShowCallsignList")->setChecked(false);
        setup.reject();
        return setup.result();
    };
    internet->trigger();
    EXPECT_EQ(page, TfmGlobalSetup::InternetPage);
    EXPECT_TRUE(list == nullptr || !list->isVisible());
    EXPECT_FALSE(window_->FormStorage1().ReadValue(kMain, "fmCallsignList", true).toBool());
}

TEST_F(GlobalSetupProgramTest, TheStartupFetchesTheMarkedFilesBeforeTheLogOpens) {
    // The program uses its own connection check here, with no hook to replace it, so the test
    // depends on the state of the machine.
    if (!IsInternetConnected())
        GTEST_SKIP() << "this machine counts as off-line, and off-line the start-up fetches nothing";
    LoopbackHttpServer server;
    server.Put("/friends.ini", {.Body = "UA3AAA=me\r\n", .LastModified = "Tue, 08 Dec 2026 10:00:00 GMT"});
    const QByteArray record =
        AutoupdateFile::EncodeRecord({server.Url("/friends.ini"), "Download", "friends.ini", {}, true});
    // The list has to be in the data folder before StartProgram(), since the fetch is part of the
    // start.
    WriteDataFile(AutoupdateFile::FileName, record);
    StartProgram();
    EXPECT_EQ(ReadAll(env_.Home() + "Download/friends.ini"), "UA3AAA=me\r\n");
    EXPECT_TRUE(dialogs_.shown.contains("Downloaded file: friends.ini"));
    QList<TAutoupdateFileRecord> written;
    ASSERT_TRUE(AutoupdateFile::Read(env_.Home() + AutoupdateFile::FileName, written));
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.first().LastModified, "Tue, 08 Dec 2026 10:00:00 GMT");
}
