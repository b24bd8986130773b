// The reference-table editor in the running program: its maintenance tools in
// the developer mode, the time-zone service of its settings, and its links
// with the entry panel and the clipboard.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "app/DownloadCommands.h"
#include "app/NewQsoPanel.h"
#include "app/ReferenceCommands.h"
#include "platform/ZipArchive.h"
#include "reference/AdoXmlTable.h"
#include "reference/ReferenceRecordDialog.h"
#include "reference/TfmCountryEdit.h"
#include "reference/TfmDownloadList.h"
#include "widgets/FormStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the reference-table editor through its menu entry and checks its tools, its settings and
// the file it writes. Tests of the developer tools start the program with "/wp"; the others use
// the plain start. A loopback HTTP server stands in for the time-zone service and for the download
// site, so its address has to be put into the settings or the dialog before the request is made.
// Clipboard changes, downloads and time-zone runs finish in the event loop, so the tests wait for
// a visible sign of each.
class ReferenceEditorProgramTest : public ProgramFixture {
protected:
    // Triggers the "Country1" entry found in the window's menus and returns the editor it leaves
    // open, or null when no menu holds that entry.
    TfmCountryEdit* OpenEditor() {
        for (const QMenu* menu : window_->menuBar()->findChildren<QMenu*>())
            for (QAction* entry : menu->actions())
                if (entry->objectName() == QLatin1String("Country1")) {
                    entry->trigger();
                    return program_->References()->Editor();
                }
        return nullptr;
    }
};

} // namespace

TEST_F(ReferenceEditorProgramTest, ToolsShowInTheDeveloperModeAndUseTheServiceOfTheSettings) {
    StartProgram();
    TfmCountryEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->btn1.isVisible());
    EXPECT_FALSE(editor->Newgroup1.isVisible());
    editor->close();
    // The setting is in the registry with its default, for the operator to change.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmCountryEdit", "TimeZoneServiceURL", QString()).toString(),
              "http://api.geonames.org");
    StopProgram();

    LoopbackHttpServer server;
    // The reply is an error status, so the very first request of the run fails.
    server.Put("/timezone", {.Body = "", .Status = 502});
    StartProgram({"vornik", "/wp"});
    // Saved before the editor is opened and the run started, so the request goes to the loopback
    // server and not to the default address.
    window_->FormStorage1().SaveValue("TfmCountryEdit", "TimeZoneServiceURL", server.Url(""));
    // The editor is fetched anew, since the earlier pointer belongs to the program that was
    // stopped.
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->btn1.isVisible());
    EXPECT_TRUE(editor->Newgroup1.isVisible());
    editor->btn1.trigger();
    // The run goes on after trigger() returns, so its end is awaited before requests and warnings
    // are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->TimeDiffsRunning(); }, 10000));
    EXPECT_EQ(server.Requests("/timezone"), 1) << "the run stops at the first failure";
    // A fatal check, because the next line reads the first warning.
    ASSERT_EQ(dialogs_.warnings.size(), 1);
    EXPECT_TRUE(dialogs_.warnings[0].startsWith("Update time Diff stopped at"));
}

TEST_F(ReferenceEditorProgramTest, CopiedCallsReachTheEntryAndNewGroupOffersThemOneByOne) {
    StartProgram({"vornik", "/wp"});
    NewQsoPanel& panel = *window_->NewQSOPanel;
    TfmCountryEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    // The entered call reaches the editor's call-sign fields.
    panel.Calling.setText("DL1ABC");
    EXPECT_EQ(editor->Callsign2->text(), "DL1ABC");
    EXPECT_EQ(editor->Callsign1->text(), "DL1ABC");

    // A copied call sign becomes the entered call; any copied text is kept for "New group".
    QGuiApplication::clipboard()->setText(" R2BB ");
    // The kept text still has its spaces while the entry gets the trimmed "R2BB".
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->FClipboardText == " R2BB "; }, kEventWaitMs));
    EXPECT_EQ(panel.Calling.text(), "R2BB");
    QGuiApplication::clipboard()->setText("UA1AAA and KL7XX");
    // FClipboardText changing shows that the copy was handled; only then does the unchanged call
    // prove that a text of several words is not taken as a call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->FClipboardText == "UA1AAA and KL7XX"; }, kEventWaitMs));
    EXPECT_EQ(panel.Calling.text(), "R2BB");

    QStringList offered, entered;
    // Both lists are filled while the dialog is up, so they show that each offered call is already
    // in the entry at that moment. "and" is passed over, and rejecting UA1AAA does not stop KL7XX
    // from being offered.
    dialogs_.modal = [&](QDialog& d) {
        offered << dynamic_cast<ReferenceRecordDialog&>(d).Callsign->text();
        entered << panel.Calling.text();
        return int(QDialog::Rejected);
    };
    editor->Newgroup1.trigger();
    EXPECT_EQ(offered, QStringList({"UA1AAA", "KL7XX"}));
    EXPECT_EQ(entered, offered);
}

TEST_F(ReferenceEditorProgramTest, AnEditAfterADownloadGoesIntoTheDownloadedTable) {
    StartProgram();
    TfmCountryEdit* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // The table in the home folder, which the download replaces and the editor later writes; the
    // shipped one under SharePath is only read.
    const QString file = env_.Home() + "db/UniqueCalls.xml";

    // The server's table: the shipped one and two calls more.
    AdoXmlTable newer;
    ASSERT_TRUE(newer.Read(DataFolder::SharePath() + "db/UniqueCalls.xml"));
    const int callsign = newer.ColumnIndex("Callsign");
    // AppendRow gives the index of the new row, which SetValue then fills; only the call-sign
    // column is set.
    for (const char* call : {"ZZ9NEW", "ZZ8NEW"})
        newer.SetValue(newer.AppendRow(), callsign, QString::fromLatin1(call));
    QTemporaryDir work;
    const QString member = work.filePath("UniqueCalls.xml");
    ASSERT_TRUE(newer.Write(member));
    // The table goes into the archive under the plain name "UniqueCalls.xml", without the path of
    // the temporary folder.
    ASSERT_TRUE(ZipArchive::Create(work.filePath("countrylist.zip"), {{"UniqueCalls.xml", member}}));
    QFile zip(work.filePath("countrylist.zip"));
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    LoopbackHttpServer server;
    server.Put("/countrylist.zip", {.Body = zip.readAll()});
    dialogs_.modal = [&](QDialog& dialog) {
        auto& window = dynamic_cast<TfmDownloadList&>(dialog);
        window.edCoutryListURL->setText(server.Url("/countrylist.zip"));
        window.OkBitBtn1->click();
        // Ends on success or on the first error, so a failed download is reported at once instead
        // of after ten seconds.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return window.result() == QDialog::Accepted || !dialogs_.errors.isEmpty(); }, 10000));
        return window.result();
    };
    program_->Downloads()->ListItem(ReferenceList::Country)->trigger();
    ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    // OK on the record shown, unchanged, in the editor that stayed open; then a new call.
    dialogs_.modal = [](QDialog&) { return int(QDialog::Accepted); };
    editor->Tabs->setCurrentIndex(0);
    // The editor was open before the download. If it still held the rows read then, this save
    // would write them over the new file and both ZZ9NEW and ZZ8NEW would be lost.
    editor->EditUniqueCalls.trigger();
    // The new record takes its call from this field, so it is filled before the insert is
    // triggered.
    editor->Callsign2->setText("ZZ1EDIT");
    editor->InsertUniqueCalls.trigger();
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    AdoXmlTable written;
    ASSERT_TRUE(written.Read(file));
    // The unchanged edit adds no row and the insert adds one, so the file has exactly one row more
    // than the downloaded table.
    EXPECT_EQ(written.RowCount(), newer.RowCount() + 1);
    QStringList calls;
    for (int row = 0; row < written.RowCount(); ++row)
        calls << written.Value(row, written.ColumnIndex("Callsign")).toString();
    for (const char* call : {"ZZ9NEW", "ZZ8NEW", "ZZ1EDIT"})
        EXPECT_TRUE(calls.contains(QString::fromLatin1(call))) << call;
    // The editor's table in memory must agree with the file as well.
    EXPECT_EQ(editor->Table(ReferenceTableKind::UniqueCalls).RowCount(), written.RowCount());
}
