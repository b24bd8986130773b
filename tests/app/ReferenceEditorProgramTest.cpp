// The reference-table editor in the running program: its maintenance tools in
// the developer mode, the time-zone service of its settings, and its links
// with the entry panel and the clipboard.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/ReferenceCommands.h"
#include "reference/ReferenceRecordDialog.h"
#include "reference/TfmCountryEdit.h"
#include "widgets/FormStorage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class ReferenceEditorProgramTest : public ProgramFixture {
protected:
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
    server.Put("/timezone", {.Body = "", .Status = 502});
    StartProgram({"vornik", "/wp"});
    window_->FormStorage1().SaveValue("TfmCountryEdit", "TimeZoneServiceURL", server.Url(""));
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->btn1.isVisible());
    EXPECT_TRUE(editor->Newgroup1.isVisible());
    editor->btn1.trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->TimeDiffsRunning(); }, 10000));
    EXPECT_EQ(server.Requests("/timezone"), 1) << "the run stops at the first failure";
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->FClipboardText == " R2BB "; }, 5000));
    EXPECT_EQ(panel.Calling.text(), "R2BB");
    QGuiApplication::clipboard()->setText("UA1AAA and KL7XX");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->FClipboardText == "UA1AAA and KL7XX"; }, 5000));
    EXPECT_EQ(panel.Calling.text(), "R2BB");

    QStringList offered, entered;
    dialogs_.modal = [&](QDialog& d) {
        offered << dynamic_cast<ReferenceRecordDialog&>(d).Callsign->text();
        entered << panel.Calling.text();
        return int(QDialog::Rejected);
    };
    editor->Newgroup1.trigger();
    EXPECT_EQ(offered, QStringList({"UA1AAA", "KL7XX"}));
    EXPECT_EQ(entered, offered);
}
