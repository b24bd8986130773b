// The entry panel and the main window as a new user meets them, in the program
// as main() puts it together: keys go to the active window as the keyboard
// sends them, and the window hands them to its focus.
#include "ProgramFixture.h"
#include "app/GridQuickSearch.h"
#include "app/MainWindowDesktop.h"
#include "app/NewQsoPanel.h"
#include "app/TfmSetHotKey.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "app/MainWindowArranger.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/grid/LogGridView.h"
#include "station/StationModule.h"
#include "widgets/FormStorage.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>

namespace {

class EntryFirstUseTest : public ProgramFixture {
protected:
    // The program started and its main window active, as the user finds it.
    void Start() {
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        QApplication::setActiveWindow(window_.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kEventWaitMs));
        Panel().Band.setCurrentText("14.074");
        Panel().Mode.setCurrentText("SSB");
    }

    NewQsoPanel& Panel() const { return *window_->NewQSOPanel; }

    void Type(const QString& text) {
        for (const QChar c : text)
            QTest::keyClick(window_->windowHandle(), c.toLatin1());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_->windowHandle(), key, modifiers);
    }
    // A click into a field, then the keys.
    void TypeInto(QWidget& field, const QString& text) {
        QWidget* target = &field;
        if (auto* note = qobject_cast<QPlainTextEdit*>(&field))
            target = note->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_EQ(QApplication::focusWidget(), &field);
        Type(text);
    }
    // The call typed over the one in the field, then its analysis awaited.
    void EnterCall(const QString& call) {
        TypeInto(Panel().Calling, QString());
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(call);
        QTRY_VERIFY(!Panel().FindPrefixTimer.isActive());
    }
    // The log grid's look-up of its row has run (or was never started).
    void AwaitRowLookup() { QTRY_VERIFY(!window_->FinMapTimer.isActive()); }

    QString Saved(const QString& call, const char* column) const {
        QSqlQuery row = adm_->LogWorkQuery().Query(
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE CallSign = :c")
                .arg(QLatin1String(column), adm_->CurrentLog.LogFileName.trimmed()),
            {{"c", call}});
        return row.next() ? row.value(0).toString() : QStringLiteral("<no row>");
    }
};

} // namespace

TEST_F(EntryFirstUseTest, TheFocusStartsInTheCallSoTypingEntersACall) {
    Start();
    NewQsoPanel& panel = Panel();
    EXPECT_EQ(QApplication::focusWidget(), &panel.Calling) << "at start";
    Type("dl1abc");
    EXPECT_EQ(panel.Calling.text(), "DL1ABC");
    EXPECT_EQ(program_->QuickSearch()->Window(), nullptr) << "no quick search of the log grid";

    // After creating a log and after choosing one in the selector.
    window_->DBGrid1->setFocus();
    dialogs_.modal = CreateLog("Contest", "DL0XYZ");
    window_->Createnewlog2.trigger();
    ASSERT_EQ(window_->LogName->currentText(), "Contest");
    EXPECT_EQ(QApplication::focusWidget(), &panel.Calling) << "after Create";
    window_->LogName->setFocus();
    window_->LogName->setCurrentIndex(window_->LogName->findText("Home"));
    emit window_->LogName->activated(window_->LogName->currentIndex());
    ASSERT_EQ(adm_->CurrentLog.LogName, "Home");
    EXPECT_EQ(QApplication::focusWidget(), &panel.Calling) << "after opening a log";

    // Typing in the log grid opens its quick search; Esc closes it again.
    window_->DBGrid1->setFocus();
    Type("ua3");
    ASSERT_NE(program_->QuickSearch()->Window(), nullptr);
    Key(Qt::Key_Escape);
    QTRY_COMPARE(program_->QuickSearch()->Window(), nullptr);
}

TEST_F(EntryFirstUseTest, ANoteStaysWithTheStationItWasWrittenFor) {
    Start();
    NewQsoPanel& panel = Panel();
    EnterCall("ok1xyz");
    TypeInto(panel.MNotesForQSO, "sked 21");
    panel.CallingButtonClick(); // the call analysed again keeps the operator's note
    EXPECT_EQ(panel.MNotesForQSO.toPlainText(), "sked 21");

    // Another station is worked instead: the note does not follow it.
    EnterCall("ra3aaa");
    EXPECT_TRUE(panel.MNotesForQSO.toPlainText().isEmpty());
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Saved("RA3AAA", "QSOAddInfo"), "");

    // The next station with a note of its own keeps it into the log.
    EnterCall("ja1ban");
    TypeInto(panel.MNotesForQSO, "tnx qsl");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(Saved("JA1BAN", "QSOAddInfo"), "tnx qsl");
    EXPECT_EQ(Saved("OK1XYZ", "QSOAddInfo"), "<no row>");
}

TEST_F(EntryFirstUseTest, TheWorkedStationOfListeningModeStaysOutOfNormalContacts) {
    Start();
    NewQsoPanel& panel = Panel();
    QTest::mouseClick(&panel.cbSWLMode, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(panel.cbSWLMode.isChecked());
    EnterCall("dl1abc");
    TypeInto(panel.eWorked, "g4xyz");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(Saved("DL1ABC", "QSLInfo").contains("G4XYZ")) << Saved("DL1ABC", "QSLInfo").toStdString();
    EXPECT_EQ(panel.eWorked.text(), "G4XYZ") << "listening mode keeps it for the other side";

    // Listening mode off: the next contacts are normal ones.
    QTest::mouseClick(&panel.cbSWLMode, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(panel.cbSWLMode.isChecked());
    EXPECT_TRUE(panel.eWorked.text().isEmpty());
    Key(Qt::Key_E, Qt::ControlModifier);
    EnterCall("ok1xyz");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(Saved("OK1XYZ", "QSLInfo").contains("WKD")) << Saved("OK1XYZ", "QSLInfo").toStdString();

    // A worked station given outside listening mode goes with that contact only.
    EnterCall("ea3xx");
    TypeInto(panel.eWorked, "g4xyz");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(Saved("EA3XX", "QSLInfo").contains("G4XYZ"));
    EXPECT_TRUE(panel.eWorked.text().isEmpty());
    EnterCall("ja1ban");
    Key(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(Saved("JA1BAN", "QSLInfo").contains("WKD")) << Saved("JA1BAN", "QSLInfo").toStdString();
}

TEST_F(EntryFirstUseTest, AfterASaveTheInfoPanelAndTheMapShowNobody) {
    Start();
    NewQsoPanel& panel = Panel();
    WorldMapWidget& map = *window_->Arranger().Map().Globe;
    EnterCall("dl1abc");
    ASSERT_FALSE(panel.Territory.text().isEmpty());
    ASSERT_TRUE(map.Dx().has_value());
    Key(Qt::Key_S, Qt::AltModifier);
    ASSERT_EQ(window_->LogModel().rowCount(), 1);
    AwaitRowLookup();
    EXPECT_TRUE(panel.Calling.text().isEmpty());
    EXPECT_TRUE(panel.Territory.text().isEmpty()) << panel.Territory.text().toStdString();
    EXPECT_TRUE(panel.Latitude.text().isEmpty());
    EXPECT_FALSE(map.Dx().has_value()) << "the map is back at the home station";

    // Clearing the empty entry once more shows the log's row again, its country in the status bar.
    Key(Qt::Key_E, Qt::ControlModifier);
    QTRY_COMPARE(panel.Territory.text(), QString("Fed. Rep. of Germany"));
    EXPECT_TRUE(map.Dx().has_value());
    EXPECT_EQ(window_->statusBar()->currentMessage(), "Fed. Rep. of Germany");
}

TEST_F(EntryFirstUseTest, ARowPickedInTheLogShowsItsCountryInTheStatusBar) {
    Start();
    for (const char* call : {"JA1BAN", "DL1ABC"}) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.MainPrefix = QString(call).left(2);
        qso.QSODate = QDate(2024, 1, 1);
        qso.QSOTime = "12:00";
        SaveShown(qso);
    }
    LogGridView& grid = *window_->DBGrid1;
    const int column = window_->LogModel().ColumnOf("CallSign");
    for (int row : {0, 1}) {
        const QModelIndex cell = grid.model()->index(row, column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
        AwaitRowLookup();
        EXPECT_EQ(window_->statusBar()->currentMessage(), Panel().Territory.text()) << row;
        EXPECT_FALSE(Panel().Territory.text().isEmpty()) << row;
    }
    EXPECT_EQ(window_->statusBar()->currentMessage(), "Fed. Rep. of Germany");
}

TEST_F(EntryFirstUseTest, TheChangeRigHotKeyIsSetInItsWindowAndKept) {
    Start();
    QAction& changeRig = program_->Station()->ChangeRig;
    program_->Desktop()->SetHotKey1.trigger();
    TfmSetHotKey* dialog = program_->Desktop()->HotKeyWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->HotKeys[2]->keySequence(), changeRig.shortcut());
    ASSERT_TRUE(dialog->Buttons[2]->isEnabled()) << "the Change Rig row is live";
    dialog->Buttons[2]->click();
    ASSERT_TRUE(dialog->HotKeys[2]->isEnabled());
    QTest::keyClick(dialog->HotKeys[2], Qt::Key_F7, Qt::ControlModifier);
    dialog->Buttons[2]->click();
    EXPECT_EQ(changeRig.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
    dialog->close();

    // The next start brings it back.
    StopProgram();
    StartProgram();
    EXPECT_EQ(program_->Station()->ChangeRig.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
}
