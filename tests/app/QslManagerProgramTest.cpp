// The QSL manager list reached from the main window: the Settings menu, the
// QSL-via field of the entry, the "QSL info" dialog and the saved list offered
// for upload.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/QslManagerCommands.h"
#include "app/QslMarkCommands.h"
#include "core/ProgressJob.h"
#include "core/QsoRecord.h"
#include "data/log/QslManagerLookup.h"
#include "data/log/QslManagerList.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/qsl/TfmManager.h"
#include "logbook/qsl/TfmQSLInfo.h"
#include "logbook/qsl/TfmUploadFileToFtp.h"
#include "platform/ZipArchive.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Starts the program with three known managers in the working database; the expected texts of the
// tests below come from these rows.
class QslManagerProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        QslManagerList::Import(adm_->WorkConnection(), {{"UA3AAA", "RA3Z", "", "", ""},
                                                        {"DL1ABC", "W3HNK", "2024", "", ""},
                                                        {"JA1XYZ", "JA1ZZ", "", "", ""}});
    }
    // The list button is a QAction attached to the line edit and is found by its object name. Null
    // means it is absent, so a test asserts on it before triggering it.
    QAction* FieldButton() const {
        for (QAction* action : window_->NewQSOPanel->SQLVia.actions())
            if (action->objectName() == "ShowManager")
                return action;
        return nullptr;
    }
};

} // namespace

TEST_F(QslManagerProgramTest, TheListOpensOnTheEnteredCallAndOkFillsQslVia) {
    QAction* item = MenuItem("ShowQSLmanagerlist1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Show QSL manager list");
    ASSERT_NE(FieldButton(), nullptr) << "the QSL-via field has its list button";
    EXPECT_EQ(FieldButton()->toolTip(), "Show Manager");
    // Only DL1ABC is in the list, so W3HNK can be found only if the /P suffix is left out of the
    // match.
    window_->NewQSOPanel->Calling.setText("DL1ABC/P");
    QString shownOn;
    // The handler plays the user while trigger() runs, and its return value is the dialog's
    // result. The reference cast throws std::bad_cast if some other dialog opens.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& list = dynamic_cast<TfmManager&>(dialog);
        shownOn = list.ChosenManager();
        EXPECT_NE(list.ToolBar, nullptr) << "the list can be edited";
        return int(QDialog::Accepted);
    };
    FieldButton()->trigger();
    EXPECT_EQ(shownOn, "W3HNK");
    EXPECT_EQ(window_->NewQSOPanel->SQLVia.text(), "W3HNK");

    // The field is emptied and the call changed to one with a manager, RA3Z, so a Cancel that
    // still wrote something would show up.
    window_->NewQSOPanel->SQLVia.clear();
    window_->NewQSOPanel->Calling.setText("UA3AAA");
    dialogs_.modal = [](QDialog&) { return int(QDialog::Rejected); };
    item->trigger();
    EXPECT_EQ(window_->NewQSOPanel->SQLVia.text(), "") << "Cancel writes nothing";
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(QslManagerProgramTest, TheZippedListLoadsFromTheMenuAndTheListDownloadStillImports) {
    QAction* item = MenuItem("LoadQSLManagerlistfromfileManagerListzip1");
    ASSERT_NE(item, nullptr);
    program_->QslManagers()->ChooseFile = [](const QString&) {
        return QStringLiteral(VORNIK_TEST_DATA "/qslmgr/ManagerList.zip");
    };
    item->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(QslManagerLookup::FindManager(adm_->WorkConnection(), "3Z100N"), QStringLiteral("SP7PCA"));
    // The job of the downloaded list keeps its own routine after the window borrowed the job.
    QslManagerList::Import(adm_->WorkConnection(), {{"3Z100N", "SOMEONE", "", "", ""}});
    // SOMEONE was imported just before, so finding SP7PCA again shows that this job ran its
    // import.
    window_->RunJob(ProgressJob::ImportManagerList);
    EXPECT_EQ(QslManagerLookup::FindManager(adm_->WorkConnection(), "3Z100N"), QStringLiteral("SP7PCA"));
}

TEST_F(QslManagerProgramTest, SavingTheListZipsItAndOffersItForUpload) {
    QAction* item = MenuItem("SaveQSLManagerlisttofiledbManagerListzip1");
    ASSERT_NE(item, nullptr);
    QUrl shownFolder;
    program_->QslManagers()->OpenFolder = [&](const QUrl& folder) { shownFolder = folder; };
    QString offered;
    QStringList members;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& upload = dynamic_cast<TfmUploadFileToFtp&>(dialog);
        offered = upload.FileName();
        EXPECT_TRUE(ZipArchive::List(offered, &members));
        return int(QDialog::Rejected);
    };
    item->trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    // Both sides become absolute paths, so a relative file name would still compare equal.
    EXPECT_EQ(QFileInfo(offered).absoluteFilePath(), QFileInfo(env_.Home() + "db/ManagerList.zip").absoluteFilePath());
    EXPECT_EQ(members, QStringList({"ManagerList.xml"}));
    // The XML exists only as a member of the archive; no loose copy may stay in the home folder.
    EXPECT_FALSE(QFile::exists(env_.Home() + "ManagerList.xml"));
    EXPECT_EQ(QFileInfo(shownFolder.toLocalFile()).absoluteFilePath(), QFileInfo(env_.Home() + "db").absoluteFilePath());
}

TEST_F(QslManagerProgramTest, TheQslInfoDialogFindsTheManagerOfTheFocusedContact) {
    QsoRecord qso;
    qso.CallSign = "JA1XYZ";
    qso.QSODate = QDate(2026, 12, 1);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14.025";
    qso.QSOMode = "CW";
    const qint64 key = SaveShown(qso);
    // The QSL info command works on the focused contact, so the row is selected before the menu
    // item is triggered.
    window_->DBGrid1->GoToKey(key);
    LoopbackHttpServer server;
    server.Put("/manager/bblogger/bblogger.php", {.Body = "JA1ZZ|2025|bureau"});
    // The lookup host is a stored setting. Pointing it at the loopback server keeps the request on
    // this machine and lets the test read its target.
    window_->FormStorage1().SaveValue("TfmEditNewQso", QslManagerCommands::LookupHostSetting, server.Url(""));
    QString fromList;
    // This handler is entered twice, one call inside the other. The info dialog comes first;
    // clicking SpeedButton2 opens the manager list, which takes the branch below. Accepting there
    // puts JA1ZZ into eQSLvia before mouseClick returns.
    dialogs_.modal = [&](QDialog& dialog) {
        if (auto* list = dynamic_cast<TfmManager*>(&dialog)) {
            fromList = list->ChosenManager();
            return int(QDialog::Accepted);
        }
        auto& info = dynamic_cast<TfmQSLInfo&>(dialog);
        QTest::mouseClick(info.SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(info.eQSLvia->text(), "JA1ZZ");
        info.eQSLvia->clear();
        // The spy records only signals emitted after it is made, so it precedes the click. wait()
        // then runs the event loop for up to 30 s until the lookup ends.
        QSignalSpy looked(&info, &TfmQSLInfo::LookupFinished);
        QTest::mouseClick(info.SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(looked.wait(30000));
        return int(QDialog::Rejected);
    };
    program_->QslMarks()->Item("QSLInfo")->trigger();
    EXPECT_EQ(fromList, "JA1ZZ") << "the list opens on the contact's call";
    EXPECT_EQ(server.LastTarget("/manager/bblogger/bblogger.php"), "/manager/bblogger/bblogger.php?call=JA1XYZ");
    // The reply JA1ZZ|2025|bureau is split at the bars into the three labelled values. value()
    // gives an empty string if nothing was asked, so the check fails without an out-of-range
    // access.
    EXPECT_EQ(dialogs_.asked.value(dialogs_.asked.size() - 1).toStdString(), "Meneger:JA1ZZ\r  Year:2025\r  Info:bureau");
}
