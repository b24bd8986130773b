// The call books beyond the log as the operator reaches them from the main
// window: the external databases window, the QRZ CD and outside tables in
// the call analysis, and the internet search with its window and picture,
// every web service played by a server of the test on 127.0.0.1.
#include "app/WebCallbookCommands.h"
#include "DbfFileWriter.h"
#include "ProgramFixture.h"
#include "ReplayHttpServer.h"
#include "TestImages.h"
#include "app/NewQsoPanel.h"
#include "app/ProgramWiring.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmProgress.h"
#include "core/ExtCallbookFile.h"
#include "data/TAdm.h"
#include "data/log/UserLists.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/LookupModule.h"
#include "lookup/callbook/TfmEditExtCallbook.h"
#include "lookup/callbook/TfmExternalDBUnit.h"
#include "lookup/web/TfmFindCallsignInInternet.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Reply = ReplayHttpServer::Reply;

class WebCallbookCommandsTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        commands_ = window_->findChild<WebCallbookCommands*>();
        ASSERT_NE(commands_, nullptr);
    }

    // Every web service of the search and the pictures at the test's server.
    void PointServicesAt(const QString& url) {
        for (const char* host : {"RuCallbookHost", "HamQthHost", "QrzXmlHost", "RicCallbookHost",
                                 "UarlCallbookHost", "QthPageHost", "QrzPictureHost", "RuPhotoHost"})
            window_->FormStorage1().SaveValue("TfmEditNewQso", QLatin1String(host), url);
    }

    WebCallbookCommands* commands_ = nullptr;
};

} // namespace

// The QSO edit dialog's call-book button looks up the contact in edit, not
// the entered call, and the answer goes into that contact.
TEST_F(WebCallbookCommandsTest, TheEditDialogsButtonLooksUpItsContactAndTakesTheAnswer) {
    QStringList searched;
    ReplayHttpServer server([&](const QByteArray& t) {
        if (t.startsWith("/xml.php?u=op&p=pw"))
            return Reply{200, "<HamQTH><session><session_id>S9</session_id></session></HamQTH>"};
        if (t.toUpper().startsWith("/XML.PHP?ID=S9&CALLSIGN=")) {
            searched << QString::fromLatin1(t.mid(24).split('&').front()).toUpper();
            if (searched.back() == "DL1ABC")
                return Reply{200,
                             "<HamQTH><search><callsign>DL1ABC</callsign><nick>Hans</nick><qth>Bonn</qth>"
                             "<grid>JO30</grid><web>https://example.org/dl1abc</web></search></HamQTH>"};
        }
        return Reply{404, "<html>missing</html>", "text/html"};
    });
    PointServicesAt(server.Url());
    window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchRuCallbook", false);
    window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchQrzXml", false);
    adm_->CurrentLog.HamQTHUserName = "op";
    adm_->CurrentLog.HamQTHPassword = "pw";
    QsoRecord qso;
    qso.CallSign = "DL1ABC";
    qso.QSODate = QDate(2024, 3, 1);
    qso.QSOTime = "10:15";
    qso.QSOBand = "14.025";
    qso.QSOMode = "CW";
    const qint64 key = SaveShown(qso);
    ASSERT_TRUE(window_->DBGrid1->GoToKey(key));
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("UA9XX");

    QAction& search = commands_->FindCallsignininternet;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        EXPECT_FALSE(edit.SpeedButton1->isHidden());
        edit.SpeedButton1->click();
        TfmFindCallsignInInternet* found = commands_->Window();
        EXPECT_NE(found, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return search.isEnabled(); }, 20000));
        if (!found)
            return int(QDialog::Rejected);
        EXPECT_TRUE(found->Memo1.toPlainText().contains("     Name: Hans"))
            << found->Memo1.toPlainText().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !found->PictureBusy(); }, 20000));
        found->CopyAll.click();
        found->BitBtn1.click();
        EXPECT_EQ(edit.OMName->text(), "Hans");
        EXPECT_EQ(edit.OMQTH->text(), "Bonn");
        EXPECT_EQ(edit.Grid->text(), "JO30");
        EXPECT_TRUE(edit.QSOAddInfo->text().startsWith("Hans")) << edit.QSOAddInfo->text().toStdString();
        EXPECT_TRUE(edit.Pending());
        edit.SaveButton->click();
        return int(QDialog::Accepted);
    };
    window_->GridEditing().AEditQsoExecute();
    // The picture's look-up may ask for the call again.
    searched.removeDuplicates();
    EXPECT_EQ(searched, QStringList{"DL1ABC"}) << "the contact in edit is looked up, not the entered call";
    const std::optional<QsoRecord> stored = adm_->CurrentLogWriter().Read(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->OMName, "Hans");
    EXPECT_EQ(stored->Grid, "JO30");
    EXPECT_TRUE(panel.Name.text().isEmpty()) << "the entry keeps its fields";
    EXPECT_TRUE(panel.MNotesForQSO.toPlainText().isEmpty());
}

TEST_F(WebCallbookCommandsTest, ExternalDatabasesSwitchOnTheQrzCdAndTheOutsideTablesOfTheAnalysis) {
    // A QRZ CD in a folder the operator names, and an outside dBase call book.
    const QString cd = env_.Home() + "cdrom/callbk/";
    ASSERT_TRUE(QDir().mkpath(cd));
    QFile index(cd + "callbkc.idx"), data(cd + "callbkc.dat");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly) && data.open(QIODevice::WriteOnly));
    index.write(QByteArray(16, ' ') + "00001000" + QByteArray(24, ' ') + "W 1AW ");
    data.write("W 1AW,MAXIM,,HIRAM,,,,,225 MAIN ST,NEWINGTON,CT,06111,E,,\n");
    index.close();
    data.close();
    const QString table = env_.Home() + "book.dbf";
    ASSERT_TRUE(WriteDbfFile(table, {{"CALL", 10}, {"NAME", 17}, {"QTH", 20}, {"GRID", 6}, {"MANAGER", 10}},
                             {{"W1AW", "Someone", "Elsewhere", "FN31pr", "K1MGR"}}, "windows-1251"));

    QAction* item = MenuItem("Externaldatabases1");
    ASSERT_NE(item, nullptr);
    dialogs_.modal = [&](QDialog& dialog) {
        auto& window = dynamic_cast<TfmExternalDBUnit&>(dialog);
        window.Find_QRZ.setChecked(true);
        window.QrzCdFolder.setText(env_.Home() + "cdrom");
        window.ExecEntry = [&](TfmEditExtCallbook& entry) {
            entry.FileChosen(table);
            return true;
        };
        window.AddCallbookClick();
        window.BitBtn1.click();
        return window.result();
    };
    item->trigger();
    QList<TExtCallbookRecord> records;
    ASSERT_TRUE(ExtCallbookFile::Read(env_.Home() + "ExtCallbook.vaz", records));
    ASSERT_EQ(records.size(), 1);

    TFindCallbook answer;
    program_->Lookup()->Callbooks().AskAll("W1AW", answer);
    EXPECT_EQ(answer.Name, "HIRAM") << "the CD's first name comes before the outside table";
    EXPECT_EQ(answer.QTH, "NEWINGTON");
    EXPECT_EQ(answer.Grid, "FN31pr");
    EXPECT_EQ(answer.QSLVia, "K1MGR");
}

// An FCC ULS EN.dat added in the window is indexed on the first look-up, off
// the window's thread; once it is ready the entered call is analysed again
// and its name, QTH and state fill the entry.
TEST_F(WebCallbookCommandsTest, AnEnDatAddedInTheWindowFillsTheEnteredCallOnceIndexed) {
    const QString en = env_.Home() + "uls/EN.dat";
    ASSERT_TRUE(QDir().mkpath(env_.Home() + "uls"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORNIK_TEST_DATA "/uls/EN.dat"), en));
    dialogs_.modal = [&](QDialog& dialog) {
        auto& window = dynamic_cast<TfmExternalDBUnit&>(dialog);
        window.ExecEntry = [&](TfmEditExtCallbook& entry) {
            entry.FileChosen(en);
            return true;
        };
        window.AddCallbookClick();
        EXPECT_EQ(window.Memo.item(0)->text(), "EN.dat") << "searched: no remark";
        window.BitBtn1.click();
        return window.result();
    };
    MenuItem("Externaldatabases1")->trigger();

    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setFocus();
    QTest::keyClicks(&panel.Calling, "k1abc");
    QTRY_COMPARE_WITH_TIMEOUT(panel.Name.text(), QString("Mary"), 30000);
    EXPECT_EQ(panel.QTH.text(), "Hartford");
    EXPECT_EQ(panel.State.text(), "CT");
    EXPECT_TRUE(window_->statusBar()->currentMessage().endsWith("EN.dat indexed: 4 calls"))
        << window_->statusBar()->currentMessage().toStdString();
    EXPECT_TRUE(QFileInfo(program_->Lookup()->ExtCallbooks().Uls().IndexPath(en)).isFile());
}

TEST_F(WebCallbookCommandsTest, TheInternetSearchShowsTheAnswerAndThePictureWithoutBlockingTheWindow) {
    const QByteArray photo = JpegPicture(320, 240);
    QByteArray host;
    ReplayHttpServer server([&](const QByteArray& t) {
        if (t.startsWith("/xml.php?u=op&p=pw"))
            return Reply{200, "<HamQTH><session><session_id>S9</session_id></session></HamQTH>"};
        if (t.toUpper().startsWith("/XML.PHP?ID=S9&CALLSIGN=DL1ABC&"))
            return Reply{200, "<HamQTH><search><callsign>DL1ABC</callsign><nick>Hans</nick><qth>Bonn</qth>"
                              "<grid>JO30</grid><web>https://example.org/dl1abc</web>"
                              "<picture>" +
                                  host + "/database/photo/dl1abc.jpg</picture></search></HamQTH>"};
        if (t == "/database/photo/dl1abc.jpg")
            return Reply{200, photo, "image/jpeg"};
        return Reply{404, "<html>missing</html>", "text/html"};
    });
    host = server.Url().toLatin1();
    PointServicesAt(server.Url());
    window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchRuCallbook", false);
    window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchQrzXml", false);
    adm_->CurrentLog.HamQTHUserName = "op";
    adm_->CurrentLog.HamQTHPassword = "pw";

    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText("DL1ABC");
    QAction& search = commands_->FindCallsignininternet;
    search.trigger();
    EXPECT_FALSE(search.isEnabled()) << "one search at a time";
    TfmFindCallsignInInternet* found = commands_->Window();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return search.isEnabled(); }, 20000));
    EXPECT_TRUE(found->Memo1.toPlainText().contains("     Name: Hans"))
        << found->Memo1.toPlainText().toStdString();
    EXPECT_FALSE(found->LQRZServer.text().contains("pw"));
    EXPECT_TRUE(found->BopenUrl.isEnabled());

    // The picture arrives on its worker and lands in the picture folder.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !found->PictureBusy() && found->PictureOnDisplay() == "DL1ABC"; }, 20000));
    EXPECT_TRUE(QFile::exists(env_.Home() + "image/dl1abc.jpg"));
    EXPECT_FALSE(found->Image1.pixmap().isNull());

    // "Copy All" fills the entry's empty fields.
    found->CopyAll.click();
    EXPECT_EQ(panel.Name.text(), "Hans");
    EXPECT_EQ(panel.QTH.text(), "Bonn");
    EXPECT_EQ(panel.mGrid.text(), "JO30");

    // After an analysis the entered call's picture is asked for from the cache.
    server.Targets.clear();
    panel.ShowImageTimer.start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.ShowImageTimer.isActive(); }, kEventWaitMs));
    EXPECT_TRUE(server.Targets.isEmpty()) << "the picture on display is not fetched again";

    // An empty call shows the window's panel and asks nothing.
    panel.Calling.clear();
    search.trigger();
    EXPECT_TRUE(search.isEnabled());
    EXPECT_TRUE(found->DialogPanel.isVisible());
    EXPECT_TRUE(server.Targets.isEmpty());
    found->close();
}

namespace {

// A search that finds DL1ABC at HamQTH, and a picture page that never answers.
class PictureHeldOpen : public WebCallbookCommandsTest {
protected:
    void SetUp() override {
        WebCallbookCommandsTest::SetUp();
        PointServicesAt(server_.Url());
        window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchRuCallbook", false);
        window_->FormStorage1().SaveValue("TfmEditNewQso", "SearchQrzXml", false);
        adm_->CurrentLog.HamQTHUserName = "op";
        adm_->CurrentLog.HamQTHPassword = "pw";
    }

    // The search's picture is being fetched: the window waits for the server.
    TfmFindCallsignInInternet* SearchAndWaitForThePicture() {
        window_->NewQSOPanel->Calling.setText("DL1ABC");
        commands_->FindCallsignininternet.trigger();
        TfmFindCallsignInInternet* found = commands_->Window();
        EXPECT_NE(found, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return found && found->PictureBusy() && server_.Targets.contains("/callsign.php?cs=dl1abc"); },
            20000));
        return found;
    }

    ReplayHttpServer server_{[](const QByteArray& t) {
        if (t.startsWith("/xml.php?u=op&p=pw"))
            return Reply{200, "<HamQTH><session><session_id>S9</session_id></session></HamQTH>"};
        if (t.toUpper().startsWith("/XML.PHP?ID=S9&CALLSIGN=DL1ABC&"))
            return Reply{200, "<HamQTH><search><callsign>DL1ABC</callsign><nick>Hans</nick></search></HamQTH>"};
        if (t.startsWith("/callsign.php")) {
            Reply silent;
            silent.Silent = true;
            return silent;
        }
        return Reply{404, "<html>missing</html>", "text/html"};
    }};
};

} // namespace

TEST_F(PictureHeldOpen, EscClosesTheWindowAsItsCloseButtonDoes) {
    QPointer<TfmFindCallsignInInternet> found = SearchAndWaitForThePicture();
    ASSERT_TRUE(found);
    found->cbLoadImage.setChecked(false);
    QTest::keyClick(found.data(), Qt::Key_Escape);
    // Released with its fetch stopped, not aborted under a running thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return found.isNull(); }, 20000));
    EXPECT_FALSE(window_->FormStorage1().ReadValue("TfmFindCallsignInInternet", "cbLoadImage", true).toBool())
        << "the window's settings are saved";
    EXPECT_TRUE(commands_->FindCallsignininternet.isEnabled());
}

TEST_F(PictureHeldOpen, EscKeepsThePictureTabWhenTheWindowOnlyHides) {
    QPointer<TfmFindCallsignInInternet> found = SearchAndWaitForThePicture();
    ASSERT_TRUE(found);
    found->ShowimageinTelnnetclaster.setChecked(true);
    QTest::keyClick(found.data(), Qt::Key_Escape);
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->isVisible());
    QTabWidget* pages = commands_->PictureTabPages();
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(commands_->TabSheetImage)));
    EXPECT_TRUE(window_->FormStorage1().ReadValue("TfmEditNewQso", "ShowimageinTelnnetclaster", false).toBool());
}

TEST_F(PictureHeldOpen, ExitClosesEveryWindowOfTheProgram) {
    QPointer<TfmFindCallsignInInternet> found = SearchAndWaitForThePicture();
    ASSERT_TRUE(found);
    window_->Close1.trigger();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(found.isNull() || !found->isVisible()) << "a visible window keeps the program running";
    // The fetch's thread stops with its window, not under it.
    StopProgram();
    EXPECT_TRUE(found.isNull());
}
