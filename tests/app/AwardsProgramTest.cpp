// The operator's road to a contact's file-award values: the "..." button of
// the call field opens the value window, the picked value and the ticked
// call-sign award are stored with the saved contact, and the awards panel
// shows and edits the stored values.
#include "ProgramFixture.h"
#include "app/AwardCommands.h"
#include "app/LayoutMenuItems.h"
#include "app/MainWindowArranger.h"
#include "app/NewQsoPanel.h"
#include "awards/AwardsPanel.h"
#include "awards/NewQsoAwards.h"
#include "awards/TfmAdwardsReport.h"
#include "awards/TfmAwardsExNewQSO.h"
#include "awards/TfmAwardsList.h"
#include "reference/ReferencePicker.h"
#include "data/awards/AutoCredits.h"
#include "data/awards/AwardTable.h"
#include "data/settings/TIni.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/edit/AutoCreditPage.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/edit/TfmAvtozachet.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/grid/LogGridView.h"
#include "platform/IniDocument.h"
#include "platform/TextCodec.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture for awards kept in ini files. SetUp writes the files, a test then starts the program,
// and EnterCall and OpenValueWindow bring up the window where values are picked and call-sign
// awards ticked. Questions to the operator are answered by replaced callbacks such as PickValue,
// and modal dialogs by dialogs_.modal.
class AwardsProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        // The base class goes first because it prepares the folder the files are written to. The
        // program is not started here, so a test can still replace a file, as the submission test
        // does.
        ProgramFixture::SetUp();
        // As the operator's editor on Windows saves them: CP1251 with Cyrillic names.
        WriteDataFile("awards.ini", TextCodec::Encode(QStringLiteral("[Районы Москвы]\r\nAType=STATEEX\r\n"
                                                                     "MO-01=Арбат\r\nMO-02=Тверской\r\n"
                                                                     "[Far away]\r\nAType=STATEEX\r\ndxccPrefix=VK\r\n"),
                                                      TextCodec::Form::CodePage));
        // An award of this type is ticked for the call sign as a whole and has no list of values;
        // the tests find it in CallsignExList and not in the grid.
        WriteDataFile("awardsEx.ini", TextCodec::Encode(QStringLiteral("[Клуб 100]\r\nAType=CALLSIGNEX\r\n"),
                                                        TextCodec::Form::CodePage));
    }

    // Looked up at each call, which keeps it valid after a test has stopped and started the
    // program; it needs a running program.
    AwardCommands& Awards() const { return *window_->findChild<AwardCommands*>(); }

    // Types the call as the operator does and waits for its analysis.
    void EnterCall(const QString& call) {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        panel.EmptyQSO.trigger();
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        // The analysis finishes in the event loop. Opening the value window earlier could show
        // awards before the country of the call is known.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.mDxPrefix.text().isEmpty(), 10000);
    }

    TfmAwardsExNewQSO* OpenValueWindow() {
        Awards().ShowAwardsExPanel.trigger();
        TfmAwardsExNewQSO* values = Awards().AwardsExWindow();
        if (values) {
            // Answers with the second item offered, which is MO-02 for the Moscow award. With
            // fewer than two items, value(1) gives an empty pair and so an empty text.
            values->PickValue = [](const QString&, const QList<QPair<QString, QString>>& items,
                                   const QString&) -> std::optional<QString> { return items.value(1).first; };
        }
        // May be null when no window was opened, which is why the tests assert on the result
        // before using it.
        return values;
    }

    // Name of the current log's table, trimmed because it is placed between double quotes in SQL,
    // where a trailing blank would count as part of the name.
    QString Table() const { return adm_->CurrentLog.LogFileName.trimmed(); }
};

} // namespace

// Follows one contact from the picked value to both places of storage: the AwardsEx text of the
// saved contact and the mark in awardsEx.ini. It then checks that the next entry starts clean.
TEST_F(AwardsProgramTest, PickedValuesAndTickedAwardsAreStoredWithTheSavedContact) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    EnterCall("UA3BBB");
    TfmAwardsExNewQSO* values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    // Beside the entry, under the call field rather than over it or the menu bar.
    const QLineEdit& calling = window_->NewQSOPanel->Calling;
    // Both positions are in screen coordinates, since the value window is a window of its own: its
    // top must not be above the lower edge of the call field.
    EXPECT_GE(values->geometry().top(), calling.mapToGlobal(QPoint(0, calling.height())).y());
    EXPECT_FALSE(values->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(values->AwardsGridNewQSO.rowCount(), 1) << "the award limited to VK is not offered";
    // Asks through PickValue and so puts MO-02 into row 0 without showing a list.
    values->EditValue(0);
    ASSERT_EQ(values->CallsignExList.topLevelItemCount(), 1);
    values->CallsignExList.topLevelItem(0)->setCheckState(0, Qt::Checked);

    window_->NewQSOPanel->SaveQso.trigger();

    // Saving closes the window, and it goes away only once the event loop runs, hence the wait.
    // The pointer in values must not be used after this.
    QTRY_VERIFY(Awards().AwardsExWindow() == nullptr);
    const SqlExecutor& logs = adm_->LogWorkQuery();
    // The key is read from the database because the contact was saved by the program's own action,
    // which hands nothing back to the test.
    const qint64 key = logs.Scalar(QString("SELECT UnUsedIndex FROM \"%1\" WHERE CallSign = 'UA3BBB'").arg(Table()))
                           .toLongLong();
    ASSERT_GT(key, 0);
    // One line per award: a flag, the picked value and the award name, ended by CR LF. The ticked
    // call-sign award does not appear here.
    EXPECT_EQ(logs.Scalar(QString("SELECT AwardsEx FROM \"%1\" WHERE UnUsedIndex = ?").arg(Table()),
                          PositionalParams({key}))
                  .toString(),
              QStringLiteral("True,MO-02,Районы Москвы\r\n"));
    const IniDocument ex = IniDocument::Load(env_.Home() + "awardsEx.ini");
    // The ini key is the call, and its value is the call followed by the contact's key and the
    // log's index in double angle brackets, so the mark leads back to the contact.
    EXPECT_EQ(ex.Value(QStringLiteral("Клуб 100"), "UA3BBB"),
              QStringLiteral("UA3BBB<<%1,%2>>").arg(key).arg(adm_->CurrentLog.Index));
    // The text gathered for the entry must be emptied by the save, or the next contact would
    // inherit it.
    EXPECT_TRUE(window_->NewQSOPanel->EntryState().FAwardsExText.isEmpty());

    // The call is credited now: not offered again, another call is.
    EnterCall("UA3BBB");
    values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    // UA3BBB now has a line under the award in awardsEx.ini, which takes the award off the list
    // for this call but not for UA3CCC below.
    EXPECT_EQ(values->CallsignExList.topLevelItemCount(), 0);
    values->close();
    EnterCall("UA3CCC");
    values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->CallsignExList.topLevelItemCount(), 1);
    // The next contact starts without the values of the saved one.
    EXPECT_TRUE(values->AwardsGridNewQSO.item(0, 1)->text().isEmpty());
}

// Closing the window without saving the contact must not lose what was chosen; the entry holds it
// until another call is typed.
TEST_F(AwardsProgramTest, OpeningTheValuesWindowAgainKeepsThePickedValuesTickedAwardsAndComments) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    EnterCall("UA3BBB");
    TfmAwardsExNewQSO* values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->AwardsGridNewQSO.rowCount(), 1);
    values->EditValue(0);
    ASSERT_EQ(values->CallsignExList.topLevelItemCount(), 1);
    values->CallsignExList.topLevelItem(0)->setCheckState(0, Qt::Checked);
    // Replaces the question for a comment with a fixed answer, which EditComment then puts into
    // column 1 of the ticked award.
    values->AskComment = [](const QString&, const QString&) { return std::optional<QString>("via bureau"); };
    values->EditComment(values->CallsignExList.topLevelItem(0));
    values->close();
    // Waits until the old window is really gone, so that the next one is built anew and has to
    // restore its contents from the entry.
    QTRY_VERIFY(Awards().AwardsExWindow() == nullptr);

    values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->AwardsGridNewQSO.rowCount(), 1);
    EXPECT_EQ(values->AwardsGridNewQSO.item(0, 1)->text(), "MO-02");
    ASSERT_EQ(values->CallsignExList.topLevelItemCount(), 1);
    EXPECT_EQ(values->CallsignExList.topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(values->CallsignExList.topLevelItem(0)->text(1), "via bureau");
    values->close();
    QTRY_VERIFY(Awards().AwardsExWindow() == nullptr);
    // The entry keeps a ticked award as name, call and comment, separated by commas and closed by
    // a bar.
    EXPECT_EQ(window_->NewQSOPanel->EntryState().FAwardsExText, QStringLiteral("Клуб 100,UA3BBB,via bureau|"));

    // Another call starts with nothing ticked or picked.
    EnterCall("UA3CCC");
    values = OpenValueWindow();
    ASSERT_NE(values, nullptr);
    // Both kinds of choice belong to the call they were made for, so a new call clears the picked
    // value as well as the tick.
    EXPECT_TRUE(values->AwardsGridNewQSO.item(0, 1)->text().isEmpty());
    ASSERT_EQ(values->CallsignExList.topLevelItemCount(), 1);
    EXPECT_EQ(values->CallsignExList.topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(AwardsProgramTest, ThePanelShowsAndRewritesTheSelectedContactsValues) {
    StartProgram();
    QsoRecord qso;
    qso.CallSign = "UA3DDD";
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14";
    qso.QSOMode = "CW";
    qso.DXCCPrefix = "UA";
    qso.MainPrefix = "UA3";
    // The first line names the award in small letters while the ini file has capitals, so it is
    // found only if case is ignored, Cyrillic included. The second line names an award that no
    // file contains.
    qso.AwardsEx = QStringLiteral("True,MO-01,районы москвы\r\nTrue,X,Gone\r\n");
    const qint64 key = SaveShown(qso);
    AwardsPanel* panel = Awards().Panel();
    ASSERT_NE(panel, nullptr);
    window_->PageControl1->setCurrentWidget(panel);
    Awards().ShowLogQsoAwards(key);
    // One row, for the Moscow award. "Far away" is limited to VK, and the unknown "Gone" gets no
    // row.
    ASSERT_EQ(panel->AwardsGrid.rowCount(), 1);
    EXPECT_EQ(panel->AwardsGrid.item(0, 1)->text(), "MO-01");

    // An empty text inside the optional means that the operator cleared the value; an optional
    // without a value would mean that nothing was chosen.
    panel->PickValue = [](const QString&, const QList<QPair<QString, QString>>&, const QString&) {
        return std::optional<QString>(QString());
    };
    panel->EditValue(0);
    // Cleared: the line goes, and the line of the award that is gone is dropped too.
    EXPECT_EQ(adm_->CurrentLogWriter().Read(key)->AwardsEx, QString());
}

TEST_F(AwardsProgramTest, TheSubmissionWindowFixesTheBestContactInTheFile) {
    // Replaces the file from SetUp before the program starts. The items carry plain names here,
    // without a contact mark, so that adding and removing the mark can be seen.
    WriteDataFile("awards.ini", QByteArrayLiteral("[Moscow]\r\nAType=STATE\r\nMO=Moscow city\r\nMR=Moscow region\r\n"));
    StartProgram();
    QsoRecord qso;
    qso.CallSign = "UA3DDD";
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14";
    qso.DigiBand = 14;
    qso.QSOMode = "CW";
    // The award lists "MO", not "MO-12", so the contact counts only if the district is matched by
    // its beginning.
    qso.State = "MO-12";
    const qint64 key = SaveShown(qso);

    QAction* item = MenuItem("AwardsSubmission");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* report = window_->findChild<TfmAdwardsReport*>();
    ASSERT_NE(report, nullptr);
    // The file is chosen first; the awards in the combo box, such as "Moscow", belong to it.
    report->rgFileName.button(0)->click();
    report->AwdCombo.setCurrentText("Moscow");
    ASSERT_EQ(report->Model().rowCount(), 2);
    EXPECT_EQ(report->Model().index(0, 4).data().toString(), "UA3DDD");
    // Two items are listed, MO and MR. MO is worked by UA3DDD without any confirmation, so the
    // other counts are 0.
    EXPECT_EQ(report->StaticText.text(), "Listed=2 / Total Wkd=1 / Total Cfm=0 / Paper=0 / eQSL=0 / LotW=0");

    report->SelectRow(0);
    report->SaveOneRecord.trigger();
    // The mark is appended to the item's name as contact key and log index. The test loads the
    // file anew, so it checks what is on disk and not what the window holds.
    EXPECT_EQ(IniDocument::Load(env_.Home() + "awards.ini").Value("Moscow", "MO"),
              QStringLiteral("Moscow city<<%1,%2>>").arg(key).arg(adm_->CurrentLog.Index));
    // Undo has to remove the mark and leave the name exactly as it was, and it must not touch MR,
    // which was never marked.
    report->UndoSaveAll.trigger();
    EXPECT_EQ(IniDocument::Load(env_.Home() + "awards.ini").Value("Moscow", "MO"), "Moscow city");
    EXPECT_EQ(IniDocument::Load(env_.Home() + "awards.ini").Value("Moscow", "MR"), "Moscow region");

    // The report is built in the progress window, where Esc stops it.
    QCoreApplication::postEvent(progress_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    report->Refresh.trigger();
    // A stopped report shows no rows at all rather than the part built so far.
    EXPECT_EQ(report->Model().rowCount(), 0);
    EXPECT_EQ(report->StaticText.text(), "Stopped: Moscow");
    // The key press was used up by the first run, so this one goes through and gives both items
    // again.
    report->Refresh.trigger();
    EXPECT_EQ(report->Model().rowCount(), 2);
    report->close();
}

TEST_F(AwardsProgramTest, TheEditDialogCreditsAContactToAnAwardOnce) {
    StartProgram();
    const AwardTable awards(adm_->AwardsWorkQuery());
    // RDA is created so that a second award can be chosen later; its id is not needed.
    awards.InsertAward("RDA");
    const qint64 waip = awards.InsertAward("WAIP");
    QsoRecord qso;
    qso.CallSign = "UA3DDD";
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14";
    qso.DigiBand = 14;
    qso.QSOMode = "CW";
    // The edit dialog works on the contact selected in the grid, so the grid has to stand on the
    // new one first.
    window_->DBGrid1->GoToKey(SaveShown(qso));

    int credits = 0;
    QString picked = "WAIP";
    // Enters twice in nested fashion: the edit dialog first, then the award chooser opened by each
    // NewClick. The variable picked is shared by reference and decides which award the chooser
    // takes.
    dialogs_.modal = [&](QDialog& dialog) {
        if (auto* chooser = qobject_cast<TfmAvtozachet*>(&dialog)) {
            chooser->RxDBLookupCombo1.setCurrentText(picked);
            return int(QDialog::Accepted);
        }
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        for (int i = 0; i < 2; ++i)
            edit.AutoCredits->NewClick();
        // Changed between the clicks. The three clicks are WAIP, WAIP and RDA, and must leave two
        // credits.
        picked = "RDA";
        edit.AutoCredits->NewClick();
        credits = edit.AutoCredits->dxDBGrid1.rowCount();
        return int(QDialog::Rejected);
    };
    window_->GridEditing().AEditQsoExecute();
    EXPECT_EQ(credits, 2) << "twice to one award is one credit, another award is a second";
    // Read from the database and not from the dialog's grid, so a duplicate that was stored but
    // not shown would be found as well. The size is asserted before the first element is taken.
    ASSERT_EQ(AutoCredits(adm_->AwardsWorkQuery()).OfAward(waip).size(), 1);
    EXPECT_EQ(AutoCredits(adm_->AwardsWorkQuery()).OfAward(waip)[0].Key.QSODate, QDate(2024, 5, 1));
    // The award last chosen is offered first next time.
    EXPECT_EQ(TIni().ReadString("EditNewQso", "Awards", "0"), "RDA");
}

TEST_F(AwardsProgramTest, TheAwardsPanelItemPutsThePanelUnderTheLogGrid) {
    StartProgram();
    MainWindowArranger& arranger = window_->Arranger();
    AwardsPanel* panel = Awards().Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), arranger.AwardsTabSheet);

    // The not-standard interface, whose log page has room under the grid.
    arranger.Items().Action(PanelPlacement::ManyWindows).setChecked(false);
    arranger.Items().Action(PanelPlacement::Standard).setChecked(false);
    // The actions only change their checked state here; the new interface takes effect when the
    // layout is arranged again.
    window_->ArrangeLayout();
    QAction& item = arranger.Items().Action(PanelPlacement::InLogAwards);
    // trigger() does nothing on a disabled action, so without this check a failure would appear
    // only later, as a wrong parent.
    ASSERT_TRUE(item.isEnabled());
    item.trigger();
    EXPECT_EQ(panel->parentWidget(), arranger.LogDopPanel);
    EXPECT_TRUE(panel->isVisible());

    // Taking the panel out of the log page must return it to its own tab and not leave it without
    // a parent.
    arranger.Items().Action(PanelPlacement::InLogNone).trigger();
    EXPECT_EQ(panel->parentWidget(), arranger.AwardsTabSheet);
}

// There is a single awards panel, and the edit dialog borrows it. The test checks that it moves
// in, shows the contact's values, stores a change and returns to its former parent.
TEST_F(AwardsProgramTest, TheEditDialogCarriesThePanelOfItsContact) {
    StartProgram();
    QsoRecord qso;
    qso.CallSign = "UA3DDD";
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = "10:00";
    qso.QSOBand = "14";
    qso.QSOMode = "CW";
    qso.DXCCPrefix = "UA";
    qso.MainPrefix = "UA3";
    qso.AwardsEx = QStringLiteral("True,MO-01,Районы Москвы\r\n");
    const qint64 key = SaveShown(qso);
    window_->DBGrid1->GoToKey(key);
    AwardsPanel* panel = Awards().Panel();
    ASSERT_NE(panel, nullptr);
    // Remembered before the dialog opens, to compare with the parent after it has closed.
    QWidget* home = panel->parentWidget();

    bool inDialog = false;
    QString shown;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        inDialog = panel->parentWidget() == edit.Panel1;
        // The row count is checked first, because item(0, 1) of an empty grid is null.
        shown = panel->AwardsGrid.rowCount() == 1 ? panel->AwardsGrid.item(0, 1)->text() : QString();
        panel->PickValue = [](const QString&, const QList<QPair<QString, QString>>&, const QString&) {
            return std::optional<QString>(QStringLiteral("MO-02"));
        };
        // Stores the new value at once, while the dialog still holds the contact as it was loaded,
        // with MO-01.
        panel->EditValue(0);
        // A later save of the dialog keeps the value the panel stored.
        edit.OMName->setText("Ivan");
        // The save writes the changed name. If it also wrote the awards text loaded at the start,
        // MO-01 would overwrite the MO-02 stored a moment ago.
        edit.SaveButton->click();
        return int(QDialog::Rejected);
    };
    window_->GridEditing().AEditQsoExecute();

    EXPECT_TRUE(inDialog);
    EXPECT_EQ(shown, "MO-01");
    EXPECT_EQ(panel->parentWidget(), home) << "the panel goes back when the dialog closes";
    // Read back by key, to see both changes in the stored contact: the name from the dialog and
    // the value from the panel.
    const std::optional<QsoRecord> stored = adm_->CurrentLogWriter().Read(key);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->OMName, "Ivan");
    EXPECT_EQ(stored->AwardsEx, QStringLiteral("True,MO-02,Районы Москвы\r\n"));
}

TEST_F(AwardsProgramTest, EscStopsAnAwardImportAndLeavesTheAwardAsItWas) {
    StartProgram();
    const AwardTable awards(adm_->AwardsWorkQuery());
    const qint64 id = awards.InsertAward("RDA");
    // Key, an empty middle part and the name, the same three parts as a line such as
    // "AB-02,,First" in the import file.
    const QList<AwardItem> before{{"AB-01", "", "Old"}};
    awards.Store(id, QString(), {{"Founder", "old"}}, before);
    const QString path = env_.Home() + "rda.stc1";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The description is in small letters while the award is "RDA", so the import updates the
    // existing award only if it ignores case.
    file.write("Description=rda\r\nFounder=new\r\nAB-02,,First\r\nAB-03,,Second\r\n");
    // Closed before the import, so that the buffered text is on disk when the program reads it.
    file.close();

    // The operator presses Esc while the progress window shows the import.
    QCoreApplication::postEvent(progress_.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    Awards().StartAwardFileImport(path);
    // Both the items and the award's own fields must be as before; a stop halfway may not leave
    // new fields beside old items.
    EXPECT_EQ(awards.Items(id), before);
    EXPECT_EQ(awards.Read(id).value("Founder").toString(), "old");

    Awards().StartAwardFileImport(path);
    // The second run meets no key press. It replaces the list and does not add to it: AB-01 is
    // gone.
    EXPECT_EQ(awards.Items(id), (QList<AwardItem>{{"AB-02", "", "First"}, {"AB-03", "", "Second"}}));
    EXPECT_EQ(awards.Read(id).value("Founder").toString(), "new");
}

TEST_F(AwardsProgramTest, TheAutoShowBoxFillsTheValuesAtEachCallAndIsKeptForTheNextStart) {
    StartProgram();
    // Found by its object name, so renaming the widget breaks this lookup although the program
    // would still build.
    QCheckBox* box = window_->NewQSOPanel->findChild<QCheckBox*>("Autoshowawardslist");
    ASSERT_NE(box, nullptr) << "a check box of the entry panel";
    EXPECT_EQ(box->toolTip(), "Auto show awards list");
    ASSERT_FALSE(box->isChecked());
    EnterCall("UA3BBB");
    EXPECT_TRUE(Awards().Awards().Rows().isEmpty()) << "without the box the values wait for \"...\"";
    box->click();
    EnterCall("UA3CCC");
    // One row is expected, for the Moscow award, as the other file award is limited to VK. It
    // comes without the value window being opened by the test.
    QTRY_COMPARE_WITH_TIMEOUT(Awards().Awards().Rows().size(), 1, 10000);

    StopProgram();
    StartProgram();
    // The restart built a new panel, so the earlier pointer is no longer valid and the box is
    // looked up again.
    box = window_->NewQSOPanel->findChild<QCheckBox*>("Autoshowawardslist");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
}

TEST_F(AwardsProgramTest, TheAwardsListStandsOnceInTheAwardsMenuUnderAwardsManager) {
    StartProgram();
    QAction* inManager = MenuItem("Awardslist1");
    ASSERT_NE(inManager, nullptr);
    EXPECT_EQ(inManager->shortcut(), QKeySequence(Qt::ALT | Qt::Key_L));
    QMenu* manager = nullptr;
    // Searches the menus for the one that holds the action, because an action does not say by
    // itself which menu the operator sees it in.
    for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(inManager))
            manager = menu;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->title(), "Awards manager");
    // The parent of the sub-menu is taken as the menu above it; the check on menuAction below
    // confirms that it is really shown there and not merely owned.
    auto* awards = qobject_cast<QMenu*>(manager->parentWidget());
    ASSERT_NE(awards, nullptr);
    EXPECT_EQ(awards->title(), "Awards");
    EXPECT_TRUE(awards->actions().contains(manager->menuAction()));
    // Counted over the menu and its sub-menus, as the operator sees them.
    int lists = 0;
    // A std::function and not a plain lambda variable, because the body calls itself for sub-menus
    // and needs a name it can refer to.
    const std::function<void(const QMenu&)> count = [&](const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->text() == "Awards list")
                ++lists;
            if (action->menu())
                count(*action->menu());
        }
    };
    count(*awards);
    EXPECT_EQ(lists, 1);
}

TEST_F(AwardsProgramTest, TheAwardsListTakesItsPrefixesFromTheCountryAndProvincePickersAndFindsItems) {
    StartProgram();
    const AwardTable awards(adm_->AwardsWorkQuery());
    const qint64 id = awards.InsertAward("AAA first");
    // The items are in key order, so the rows to be found are known: CD-02 in row 1 and Charlie in
    // row 2.
    awards.Store(id, QString(), {}, QList<AwardItem>{{"AB-01", "", "Alpha"}, {"CD-02", "", "Bravo"}, {"EF-03", "", "Charlie"}});

    QString countryPrefix;
    QString provincePrefix;
    int itemByKey = -1;
    int itemByName = -1;
    // Handles the awards list and, nested within it, the two pickers its buttons open. The results
    // are copied into variables outside, since the dialogs are gone when the checks run.
    dialogs_.modal = [&](QDialog& dialog) {
        if (auto* picker = qobject_cast<ReferencePicker*>(&dialog)) {
            // The operator types a prefix into the picker's search box and takes the row.
            picker->SearchBox->setText(qobject_cast<TfmARRLlist*>(picker) ? "UA9" : "UA3");
            // Accepts only when the typed prefix led to a row; otherwise the prefix stays empty
            // and the assertions after the dialog fail.
            return picker->ChosenRow() >= 0 ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        auto& list = dynamic_cast<TfmAwardsList&>(dialog);
        list.SelectAward(id);
        // Each of these clicks opens a picker and returns after it has closed, so the prefix
        // fields can be read directly afterwards.
        list.findChild<QPushButton*>("SpeedButton5")->click();
        list.findChild<QPushButton*>("SpeedButton6")->click();
        countryPrefix = list.NewDxccPrefix.text();
        provincePrefix = list.NewPrefix.text();
        list.RzPageControl1.setCurrentIndex(1);
        // Small letters are typed against the key CD-02, and "char" against the name Charlie, so
        // both searches must ignore case and accept a beginning.
        list.FindText3.setText("cd");
        itemByKey = list.DBGrid1.currentRow();
        list.FindText2.setText("char");
        itemByName = list.DBGrid1.currentRow();
        return int(QDialog::Accepted);
    };
    MenuItem("Awardslist1")->trigger();

    // Checked first, as two empty texts would make the comparisons below say little about the
    // pickers.
    ASSERT_FALSE(countryPrefix.isEmpty());
    ASSERT_FALSE(provincePrefix.isEmpty());
    EXPECT_TRUE(countryPrefix.startsWith("UA")) << countryPrefix.toStdString();
    const QVariantMap stored = awards.Read(id);
    // The database keeps the prefix as a line ended by CR LF, while the field in the dialog shows
    // it without the line end.
    EXPECT_EQ(stored.value("ValidDXCC").toString(), countryPrefix + "\r\n");
    EXPECT_EQ(stored.value("ValidPrefix").toString(), provincePrefix + "\r\n");
    EXPECT_EQ(itemByKey, 1);
    EXPECT_EQ(itemByName, 2);
}

TEST_F(AwardsProgramTest, TheAwardsListKeepsItsGridsColumnWidths) {
    StartProgram();
    int width = 0;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& list = dynamic_cast<TfmAwardsList&>(dialog);
        // Read before the change: in the first run this is the starting width, in the second the
        // width that was kept.
        width = list.DBGrid1.columnWidth(0);
        list.DBGrid1.setColumnWidth(0, 177);
        return int(QDialog::Accepted);
    };
    MenuItem("Awardslist1")->trigger();
    // If the starting width were already 177, the second opening would prove nothing.
    ASSERT_NE(width, 177);
    MenuItem("Awardslist1")->trigger();
    EXPECT_EQ(width, 177);
}

TEST_F(AwardsProgramTest, AClickOnTheAwardLabelAsksOnceForItsColourWhichIsKeptForTheNextStart) {
    StartProgram();
    QLabel& label = window_->NewQSOPanel->DiplomLabel;
    int asked = 0;
    // Chooses a colour at the first question and cancels at any later one; an optional without a
    // value stands for Cancel.
    Awards().ChooseLabelColor = [&](const QColor&) -> std::optional<QColor> {
        ++asked;
        return asked == 1 ? std::optional<QColor>(QColor(200, 0, 0)) : std::nullopt;
    };
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(200, 0, 0));
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(200, 0, 0)) << "Cancel keeps the colour";

    StopProgram();
    StartProgram();
    // Taken from the new window, because the reference label points into the one that was closed
    // by StopProgram.
    EXPECT_EQ(window_->NewQSOPanel->DiplomLabel.palette().color(QPalette::WindowText), QColor(200, 0, 0));
}

TEST_F(AwardsProgramTest, EscStopsCreateFilterAndTheAwardKeepsItsDxccList) {
    StartProgram();
    const AwardTable awards(adm_->AwardsWorkQuery());
    const qint64 id = awards.InsertAward("AAA calls");
    // The items are call signs from Russia while the stored country list holds "F", so a list
    // built from the items is bound to differ from the old one.
    awards.Store(id, QString(), {{"Field", "CallSign"}, {"ValidDXCC", "F\r\n"}},
                 QList<AwardItem>{{"UA3AAA", "", "one"}, {"UA9AAA", "", "two"}});

    QString whileStopped;
    QString afterBuild;
    dialogs_.modal = [&](QDialog& dialog) {
        auto& list = dynamic_cast<TfmAwardsList&>(dialog);
        // Both questions are answered without a window: the confirmation with yes, and the opening
        // of an editor by merely reporting success.
        list.Confirm = [](const QString&) { return true; };
        list.OpenInEditor = [](const QString&) { return true; };
        list.SelectAward(id);
        // Posted right before the click, as the click returns only after the build has ended and
        // an earlier event could be delivered to something else first.
        QCoreApplication::postEvent(progress_.get(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        list.btUpdateFiler->click();
        // Read between the two clicks, since the second one builds the list and would hide what
        // the stopped run left behind.
        whileStopped = awards.Read(id).value("ValidDXCC").toString();
        list.btUpdateFiler->click();
        afterBuild = awards.Read(id).value("ValidDXCC").toString();
        return int(QDialog::Accepted);
    };
    MenuItem("Awardslist1")->trigger();
    // The stopped run must leave the old list untouched, neither emptied nor partly built.
    EXPECT_EQ(whileStopped, "F\r\n");
    EXPECT_NE(afterBuild, "F\r\n") << "without Esc the list is built from the items";
}
