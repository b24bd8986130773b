// The entry helpers in the program as main() puts it together, driven from
// the keyboard: suggestions, the waiting list, listening mode, the field
// order and the keyboard layout of the Name and QTH fields.
#include "app/EntryHelpers.h"
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/ProgramWiring.h"
#include "app/TFMSetTabStop.h"
#include "app/TfmCallsignList.h"
#include "app/TfmEditNewQso.h"
#include "app/TfmKeyboardLayout.h"
#include "app/TfmProgress.h"
#include "app/TfmRoundMembers.h"
#include "app/TfmSWListening.h"
#include "data/TAdm.h"
#include "data/log/SuggestionLists.h"
#include "data/log/UserLists.h"
#include "data/sql/SqlExecutor.h"
#include "platform/DataFolder.h"
#include "reference/ReferencePicker.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Types text as the keyboard does, one press and release per character, also
// for letters QTest has no key name for.
void TypeText(QWidget* widget, const QString& text) {
    // QTest::keyClicks() goes through Latin-1, so Cyrillic has to be sent like this. The
    // upper-case code point stands in for the key and the character itself is the text: "и"
    // (U+0438) goes out as key 0x0418 with the text "и".
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

// Each test calls Start() itself, which leaves room to write data files before the program reads
// them, or to stop and start it a second time.
class EntryHelpersTest : public ProgramFixture {
protected:
    // Needs to run before Panel() or Helpers() is used, since both go through window_. A failed
    // ASSERT here leaves only this method; the calling test still goes on.
    void Start() {
        StartProgram();
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
        // A message box shown while starting fails here with its text, rather than disturbing a
        // later check of dialogs_.shown.
        ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    }

    // Looked up on each call because a restart makes a new window; a reference kept from before
    // StopProgram() must not be used after it.
    NewQsoPanel& Panel() { return *window_->NewQSOPanel; }

    // The menu item with this text; a missing item fails the test.
    QAction* MenuItem(const QString& text) {
        // The search is recursive, so submenus are covered too. The text must match exactly, and
        // the first match wins.
        for (QMenu* menu : window_->menuBar()->findChildren<QMenu*>())
            for (QAction* item : menu->actions())
                if (item->text() == text)
                    return item;
        // The failure is recorded without stopping the test, so callers get an inert action they
        // can trigger instead of a null pointer.
        ADD_FAILURE() << "no menu item " << text.toStdString();
        static QAction none;
        return &none;
    }
    EntryHelpers& Helpers() { return *window_->Helpers(); }

    // Empties the entry first, so the call is not appended to the previous one, then waits for the
    // prefix timer to stop. Tests read analysis results such as mDxPrefix right after this.
    void TypeCall(const char* call) {
        Panel().EmptyQSOExecute();
        Panel().Calling.setFocus();
        QTest::keyClicks(&Panel().Calling, call);
        QTRY_VERIFY(!Panel().FindPrefixTimer.isActive());
    }

    // The cast is unchecked: it relies on the suggestion grids using a QStringListModel.
    QStringList Suggested(const QListView& grid) {
        return static_cast<QStringListModel*>(grid.model())->stringList();
    }

    QString LogColumn(const QString& column, const QString& call) {
        QSqlQuery row =
            adm_->LogWorkQuery().Query(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE CallSign = :call")
                                           .arg(column, adm_->CurrentLog.LogFileName.trimmed()),
                                       {{QStringLiteral("call"), call}});
        return row.next() ? row.value(0).toString() : QStringLiteral("<none>");
    }
};

TEST_F(EntryHelpersTest, NamesAndTownsLearnedAreOfferedWhileTyping) {
    Start();
    const SqlExecutor& db = adm_->WorkConnection();
    // Typing "ив" must find the first two whatever their case, drop "игорь", which shares only the
    // first letter, and drop "Ivan", which is in another script.
    for (const char* name : {"Иван", "ИВАР", "игорь", "Ivan"})
        SuggestionLists::Learn(db, SuggestionLists::List::Names, QString::fromUtf8(name));
    for (const char* town : {"Mostar", "Moscow", "Minsk"})
        SuggestionLists::Learn(db, SuggestionLists::List::Cities, town);
    NewQsoPanel& panel = Panel();
    EntrySuggestionGrids& grids = Helpers().Suggestions;

    TypeCall("qq1qq");
    panel.Name.setFocus();
    TypeText(&panel.Name, QString::fromUtf8("ив"));
    ASSERT_TRUE(grids.NameGrid.isVisible());
    EXPECT_EQ(Suggested(grids.NameGrid), QStringList({"Иван", "ИВАР"}));
    // Down goes into the grid, Enter there takes the name and moves on.
    QTest::keyClick(&panel.Name, Qt::Key_Down);
    EXPECT_TRUE(grids.NameGrid.hasFocus());
    // The Down sent to the field only moved the focus, with "Иван" current; this one steps to the
    // second row, "ИВАР".
    QTest::keyClick(&grids.NameGrid, Qt::Key_Down);
    QTest::keyClick(&grids.NameGrid, Qt::Key_Return);
    EXPECT_FALSE(grids.NameGrid.isVisible());
    // The name was learned in capitals but is entered with only its first letter large: "ИВАР"
    // becomes "Ивар".
    EXPECT_EQ(panel.Name.text(), "Ивар");
    EXPECT_TRUE(panel.QTH.hasFocus());

    QTest::keyClicks(&panel.QTH, "mos");
    ASSERT_TRUE(grids.CityGrid.isVisible());
    // The towns come in alphabetical order, not in the order learned, and lower-case "mos" matches
    // both.
    EXPECT_EQ(Suggested(grids.CityGrid), QStringList({"Moscow", "Mostar"}));
    // A digit asks nothing; Backspace asks again, and a cleared field hides the grid.
    QTest::keyClick(&panel.QTH, Qt::Key_1);
    EXPECT_EQ(Suggested(grids.CityGrid), QStringList({"Moscow", "Mostar"}));
    // The field holds "mos1", so four Backspaces take away the digit and then the three letters,
    // leaving it empty.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(&panel.QTH, Qt::Key_Backspace);
    EXPECT_FALSE(grids.CityGrid.isVisible());
    QTest::keyClicks(&panel.QTH, "mo");
    ASSERT_TRUE(grids.CityGrid.isVisible());
    // "mo" offers Moscow in row 0 and Mostar in row 1. The row is made current before the signal
    // is emitted, as a real double click would do.
    const QModelIndex mostar = grids.CityGrid.model()->index(1, 0);
    grids.CityGrid.setCurrentIndex(mostar);
    emit grids.CityGrid.doubleClicked(mostar);
    EXPECT_EQ(panel.QTH.text(), "Mostar");
    EXPECT_TRUE(panel.QTH.hasFocus());

    // "a name" unchecked: no name grid.
    grids.aname1.trigger();
    panel.Name.clear();
    // "iv" would match the "Ivan" learned above, so a hidden grid here is due to the unchecked
    // item and not to an empty result.
    QTest::keyClicks(&panel.Name, "iv");
    EXPECT_FALSE(grids.NameGrid.isVisible());

    // Alt+Backspace re-types a word typed in the wrong layout.
    panel.Name.setText("Vjcrdf");
    // Letters are exchanged by their place on the keyboard and keep their case: V, j, c, r, d, f
    // are the keys of М, о, с, к, в, а.
    QTest::keyClick(&panel.Name, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(panel.Name.text(), "Москва");
}

TEST_F(EntryHelpersTest, TheWaitingListQueuesCallsAndBringsTheNextAfterEachSave) {
    Start();
    NewQsoPanel& panel = Panel();
    TfmRoundMembers& waiting = Helpers().RoundMembers();
    // With no call typed the action is disabled, and triggering a disabled QAction does nothing,
    // so the list stays hidden.
    EXPECT_FALSE(panel.AddMembers.isEnabled());
    panel.AddMembers.trigger();
    EXPECT_FALSE(waiting.isVisible());

    for (const char* call : {"qq1qq", "qq2qq", "qq3qq"}) {
        TypeCall(call);
        EXPECT_TRUE(panel.AddMembers.isEnabled());
        QTest::keyClick(&panel.Calling, Qt::Key_Space, Qt::AltModifier);
        EXPECT_TRUE(panel.Calling.text().isEmpty());
    }
    // The three calls in order, and a free slot for the call typed next.
    ASSERT_TRUE(waiting.isVisible());
    EXPECT_EQ(waiting.Members.Members(), QStringList({"QQ1QQ", "QQ2QQ", "QQ3QQ", ""}));
    EXPECT_EQ(waiting.RMMemo.currentIndex().row(), 3);
    // What was typed about the queued station stays in the call book.
    EXPECT_EQ(adm_->WorkConnection().Scalar("SELECT count(*) FROM Callbook WHERE Call = 'QQ2QQ'").toInt(), 1);

    // Up and Down in the call field walk the list; a click puts the call in.
    panel.Calling.setFocus();
    // The selection starts on the free slot, row 3, so three steps up go 3, 2, 1, 0. Walking only
    // selects; the call field stays empty until the click.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&panel.Calling, Qt::Key_Up);
    EXPECT_EQ(waiting.Members.Selected(), 0);
    EXPECT_TRUE(panel.Calling.text().isEmpty());
    waiting.RMMemoClick(waiting.Members.index(0));
    EXPECT_EQ(panel.Calling.text(), "QQ1QQ");
    // A correction of the call being worked reaches the list.
    panel.Calling.setText("QQ1QR");
    EXPECT_EQ(waiting.Members.Members().first(), "QQ1QR");

    // Each save drops the worked call and brings up the next: QQ1QR, then QQ2QQ, then QQ3QQ. The
    // third save leaves nothing to wait for, so the list hides and the field is empty.
    panel.SaveQsoExecute();
    ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    EXPECT_EQ(LogColumn("CallSign", "QQ1QR"), "QQ1QR");
    EXPECT_EQ(panel.Calling.text(), "QQ2QQ");
    panel.SaveQsoExecute();
    EXPECT_EQ(panel.Calling.text(), "QQ3QQ");
    panel.SaveQsoExecute();
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_TRUE(panel.Calling.text().isEmpty());

    // "Delete" on the only entry hides the list and leaves the call field alone.
    TypeCall("qq4qq");
    panel.AddMembers.trigger();
    // Queueing a call leaves the selection on the free slot after it, so the entry has to be
    // selected before "Delete" is pressed.
    waiting.Members.Select(0);
    waiting.BitBtn1.click();
    EXPECT_FALSE(waiting.isVisible());
    EXPECT_TRUE(panel.Calling.text().isEmpty());
}

TEST_F(EntryHelpersTest, ListeningModeKeepsTheEntryAndSwapsTheTwoStations) {
    Start();
    NewQsoPanel& panel = Panel();
    EXPECT_FALSE(panel.HRDReverse.isEnabled());
    TypeCall("qq2qq");
    panel.eWorked.setText("QQ1QQ");
    // click() on a disabled button has no effect, so outside listening mode the two stations must
    // stay where they are.
    panel.HRDReverse.click();
    EXPECT_EQ(panel.Calling.text(), "QQ2QQ");

    panel.cbSWLMode.setChecked(true);
    EXPECT_TRUE(panel.HRDReverse.isEnabled());
    panel.Name.setText("Ivan");
    panel.SaveQsoExecute();
    ASSERT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();
    // The whole text is compared, including the double space before the worked call and the spaced
    // full stop after it.
    EXPECT_EQ(LogColumn("QSLInfo", "QQ2QQ"), "You WKD with  QQ1QQ  . PSE QSL TU 73!.");
    EXPECT_EQ(panel.Calling.text(), "QQ2QQ");
    EXPECT_EQ(panel.Name.text(), "Ivan");

    // The swap puts QQ1QQ into the call field and QQ2QQ into the worked field. The name entered
    // for QQ2QQ must be in the call book by then, so it is not lost with the change of station.
    panel.HRDReverse.click();
    EXPECT_EQ(panel.Calling.text(), "QQ1QQ");
    EXPECT_EQ(panel.eWorked.text(), "QQ2QQ");
    EXPECT_EQ(adm_->WorkConnection().Scalar("SELECT Name FROM Callbook WHERE Call = 'QQ2QQ'").toString(),
              "Ivan");
}

TEST_F(EntryHelpersTest, TheNotesShowTheHourAndTuneTheRigToAFrequencyPicked) {
    // The data folder has to exist before the notes file can be put into it, and both must come
    // before Start().
    ASSERT_TRUE(DataFolder::EnsureSeeded());
    {
        // The inner scope closes and flushes the file before the program starts.
        QFile notes(DataFolder::Path() + "SWL.dat");
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("13 9410 BBC\r\n14 9410 BBC\r\nnote\r\n");
    }
    Start();
    QList<qint64> tuned;
    // Replaces the rig command with a recorder, so the test needs no rig and can count the
    // requests, given in hertz.
    Helpers().TuneRig = [&tuned](qint64 hz) { tuned << hz; };
    MenuItem("S.W.Listening")->trigger();
    TfmSWListening* notes = Helpers().SWListeningWindow();
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->SWListeningMemo.toPlainText(), "13 9410 BBC\n14 9410 BBC\nnote");
    // A second command opens no second window.
    Helpers().SWListening.trigger();
    EXPECT_EQ(window_->findChildren<TfmSWListening*>().size(), 1);

    // In "13 9410 BBC" positions 3 to 7 hold "9410", which gives 9410 * 1000 = 9410000 Hz. The
    // next two selections, "94" and "9410 BBC", must not tune, so exactly one request is expected.
    QTextCursor cursor = notes->SWListeningMemo.textCursor();
    cursor.setPosition(3);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    notes->SWListeningMemo.setTextCursor(cursor);
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    notes->SWListeningMemo.setTextCursor(cursor);
    cursor.setPosition(3);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    notes->SWListeningMemo.setTextCursor(cursor);
    EXPECT_EQ(tuned, QList<qint64>({9410000}));

    // Cancel leaves the file alone; OK writes it.
    notes->SWListeningMemo.appendPlainText("15 11750");
    notes->BitBtn2.click();
    // The window goes away through the event loop, so its end is awaited before the command is
    // used again.
    QTRY_VERIFY(Helpers().SWListeningWindow() == nullptr);
    QFile file(DataFolder::Path() + "SWL.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "13 9410 BBC\r\n14 9410 BBC\r\nnote\r\n");
    file.close();
    Helpers().SWListening.trigger();
    Helpers().SWListeningWindow()->SWListeningMemo.appendPlainText("15 11750");
    Helpers().SWListeningWindow()->SaveBitBtn.click();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line added before Cancel is not there twice, since the second window read the file
    // afresh. Saving writes plain "\n" endings in place of the "\r\n" the file came with.
    EXPECT_EQ(file.readAll(), "13 9410 BBC\n14 9410 BBC\nnote\n15 11750\n");
}

TEST_F(EntryHelpersTest, AStationAddedToTheCallsignListIsNotedWithThePanelsData) {
    Start();
    NewQsoPanel& panel = Panel();
    TypeCall("qq1qq");
    panel.Name.setText("Ivan");
    MenuItem("Add to Call-sign list")->trigger();
    TfmCallsignList* list = Helpers().CallsignListWindow();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Rows.rowCount(), 1);
    EXPECT_EQ(list->Rows.Value(0, CallsignList::Call), "QQ1QQ");
    EXPECT_EQ(list->Rows.Value(0, CallsignList::OMName), "Ivan");
    // Without a rig the same call finds its row again.
    Helpers().AddtoCallsignlistExecute();
    EXPECT_EQ(list->Rows.rowCount(), 1);
}

TEST_F(EntryHelpersTest, TheFieldOrderChosenIsStoredFollowedByEnterAndKeptAfterARestart) {
    Start();
    // "QSL via" dragged before "Callsign", "Grid" out of the tab order.
    dialogs_.modal = [](QDialog& dialog) {
        // The handler works on the dialog while the menu command is still running, so it is set
        // before the trigger. The reference cast throws if some other dialog appears.
        auto& order = dynamic_cast<TFMSetTabStop&>(dialog);
        const QList<QListWidgetItem*> via = order.LVSettings.findItems("QSL via", Qt::MatchExactly);
        const QList<QListWidgetItem*> grid = order.LVSettings.findItems("Grid", Qt::MatchExactly);
        EXPECT_EQ(via.size(), 1);
        EXPECT_EQ(grid.size(), 1);
        grid.first()->setCheckState(Qt::Unchecked);
        order.MoveItem(order.LVSettings.row(via.first()), 0);
        order.BTAccept.click();
        return order.result();
    };
    MenuItem("Fields order")->trigger();
    NewQsoPanel& panel = Panel();
    EXPECT_EQ(panel.FieldOrder().front(), &panel.SQLVia);
    TIni tabs;
    tabs.SetFilename("TabSettings");
    EXPECT_EQ(tabs.ReadInteger("NewQSOPanel", "SQLVia", 99), 0);
    EXPECT_EQ(tabs.ReadInteger("NewQSOPanel", "Calling", 99), 1);
    // A field left out keeps its place as -(place + 1), so 14 is stored as -15. The extra one lets
    // place 0 be marked too, as -0 would equal 0. The default 99 would reveal a missing key.
    EXPECT_EQ(tabs.ReadInteger("NewQSOPanel", "mGrid", 99), -15); // place 14

    // Sends Enter to the given field and returns the widget that has the focus afterwards.
    const auto enterFrom = [this](QWidget& field) {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Return);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(enterFrom(panel.SQLVia), &panel.Calling);
    EXPECT_EQ(enterFrom(panel.IOTA), &panel.MNotesForQSO); // the grid is skipped

    // Cancel changes nothing.
    dialogs_.modal = [](QDialog& dialog) {
        auto& order = dynamic_cast<TFMSetTabStop&>(dialog);
        order.MoveItem(0, 5);
        order.BTCancel.click();
        return order.result();
    };
    MenuItem("Fields order")->trigger();
    EXPECT_EQ(panel.FieldOrder().front(), &panel.SQLVia);
    EXPECT_EQ(tabs.ReadInteger("NewQSOPanel", "SQLVia", 99), 0);

    StopProgram();
    Start();
    NewQsoPanel& again = Panel();
    EXPECT_EQ(again.FieldOrder().front(), &again.SQLVia);
    EXPECT_EQ(enterFrom(again.IOTA), &again.MNotesForQSO);
    // Only the Tab bit is checked, as the unchecked field may still take the focus in other ways.
    EXPECT_FALSE(again.mGrid.focusPolicy() & Qt::TabFocus);
}

TEST_F(EntryHelpersTest, TheNameAndQthFieldsTypeInTheLayoutOfTheDxsArea) {
    Start();
    NewQsoPanel& panel = Panel();
    TypeCall("ua3aaa");
    // The prefix is taken from the program's own call analysis, so the test does not depend on how
    // that area is spelled.
    const QString area = panel.mDxPrefix.text();
    ASSERT_FALSE(area.isEmpty());
    TypeCall("k1abc");
    const QString other = panel.mDxPrefix.text();
    ASSERT_NE(other, area);

    dialogs_.modal = [area](QDialog& dialog) {
        auto& layout = dynamic_cast<TfmKeyboardLayout&>(dialog);
        layout.ListBox1.setCurrentRow(2); // Cyrillic for the area
        layout.ListBox2.setCurrentRow(1); // Latin for the others
        // Selecting all rows and removing them clears the list, so that the area added next is its
        // only entry.
        layout.ValidDXCCList.selectAll();
        layout.SpeedButton3Click();
        layout.DBEdit5.setText(area);
        layout.SpeedButton1Click();
        return int(QDialog::Accepted);
    };
    MenuItem("Keyboard Layout")->trigger();
    EXPECT_EQ(window_->FKeyboardPrefixes, QStringList({area}));
    QFile list(DataFolder::Path() + "KeyboardPrefixList.dat");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll(), area.toUtf8() + "\r\n");

    TypeCall("ua3aaa");
    panel.Name.setFocus();
    // The keys b, d, f, y carry и, в, а, н on the Russian layout; the first letter is made a
    // capital.
    QTest::keyClicks(&panel.Name, "bdfy");
    EXPECT_EQ(panel.Name.text(), "Иван");
    QTest::keyClicks(&panel.QTH, "vjcrdf");
    EXPECT_EQ(panel.QTH.text(), "Москва");

    TypeCall("k1abc");
    // The reverse direction: о, щ, р, т lie on the keys j, o, h, n, so a station outside the area
    // gets Latin "John".
    TypeText(&panel.Name, QString::fromUtf8("ощрт"));
    EXPECT_EQ(panel.Name.text(), "John");
}

TEST_F(EntryHelpersTest, TheCountryPickerAddsTheChosenCountrysPrefixToTheArea) {
    Start();
    NewQsoPanel& panel = Panel();
    TypeCall("ua3aaa");
    const QString area = panel.mDxPrefix.text();
    ASSERT_FALSE(area.isEmpty());

    // The picker: what it was opened on, then the operator's search and choice.
    QString openedOn;
    QString search;
    bool choose = false;
    // The current row is read before the search box is touched, because searching moves it. The
    // local variables are captured by reference, so changing them steers the next picker.
    const auto pick = [&](TfmARRLlist& picker) {
        openedOn = picker.Grid->currentIndex().data().toString();
        picker.SearchBox->clear();
        QTest::keyClicks(picker.SearchBox, search);
        return int(choose ? QDialog::Accepted : QDialog::Rejected);
    };
    QStringList listed;
    // This handler is entered again from within itself: clicking SpeedButton5 opens the country
    // picker, which arrives here as a second modal dialog and is passed on to pick().
    dialogs_.modal = [&](QDialog& dialog) {
        if (auto* picker = dynamic_cast<TfmARRLlist*>(&dialog))
            return pick(*picker);
        auto& layout = dynamic_cast<TfmKeyboardLayout&>(dialog);
        layout.ListBox1.setCurrentRow(2);
        layout.ListBox2.setCurrentRow(1);
        layout.ValidDXCCList.selectAll();
        layout.SpeedButton3Click();
        // Cancelled: nothing added.
        layout.DBEdit5.setText("DL");
        search = "ua";
        layout.SpeedButton5.click();
        EXPECT_EQ(openedOn, "DL") << "the picker opens on the prefix shown";
        EXPECT_EQ(layout.DBEdit5.text(), "DL");
        EXPECT_EQ(layout.ValidDXCCList.count(), 0);
        // Chosen: shown and added, brackets spelled as the call analysis shows them.
        choose = true;
        // The search is still "ua" from the cancelled round; only the answer has changed, so the
        // area is now taken over.
        layout.SpeedButton5.click();
        EXPECT_EQ(layout.DBEdit5.text(), area);
        search = "vp8[g";
        layout.SpeedButton5.click();
        EXPECT_EQ(layout.DBEdit5.text(), "VP8/G");
        // Copied while the dialog is still there, to be compared with the main window's list
        // afterwards.
        listed = layout.Prefixes();
        return int(QDialog::Accepted);
    };
    MenuItem("Keyboard Layout")->trigger();
    EXPECT_EQ(listed, QStringList({area, "VP8/G"}));
    EXPECT_EQ(window_->FKeyboardPrefixes, listed);
    ASSERT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();

    TypeCall("ua3aaa");
    panel.Name.setFocus();
    // A prefix added through the picker must switch the layout just as one typed by hand does.
    QTest::keyClicks(&panel.Name, "bdfy");
    EXPECT_EQ(panel.Name.text(), "Иван");
}

} // namespace
