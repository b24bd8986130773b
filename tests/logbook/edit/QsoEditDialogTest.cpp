/*
 * Drives the contact edit dialog TfmEditQso against a real log table, through its widgets, and
 * compares what it shows and what Apply writes. The fixture inserts one German contact, and Open
 * builds a dialog on a row with a fixed date and a temporary folder for its lists. A typical test
 * edits fields or clicks buttons, presses SaveButton and reads the row back from the database with
 * Stored. Modal windows and questions are answered by callbacks set on the dialog or its pages, so
 * nothing waits for a user. Order matters twice: list files must exist before Open, and a callback
 * must be set before the click that uses it.
 */
#include "logbook/edit/TfmEditQso.h"

#include "AdmLogFixture.h"
#include "DialogScreenFit.h"
#include "ReferenceListsLoaded.h"
#include "core/QsoRecord.h"
#include "data/awards/AwardTable.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QslManagerList.h"
#include "data/log/QslManagerLookup.h"
#include "logbook/edit/AutoCreditPage.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/qsl/TfmManager.h"
#include "platform/IniDocument.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableFile.h"
#include "reference/TerritoryFinder.h"
#include "widgets/MessageDisplay.h"
#include "widgets/TDBrBitBtn.h"
#include "widgets/TextFileEditor.h"
#include "widgets/WindowPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Shared by the tests below, which open their dialogs as locals, so those are destroyed before the
// log, the finder and the folder they refer to.
class QsoEditDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        LoadShippedTablesOnce();
        // Find's result is dereferenced without a check, so the fixture's log list must hold an
        // entry named "Main log".
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        // The territory fields agree with the call (DL, 230, zones 14 and 28), so a changed value
        // in a test comes from the dialog. QSL_RCVD_VIA is there to prove that untouched fields
        // survive, and OMName is left out so that it reads back as an empty string.
        key = fx.Insert({{"CallSign", "DL1ABC"},
                         {"QSODate", "2024-03-01"},
                         {"QSOTime", "10:15"},
                         {"QSOBand", "14.025"},
                         {"QSOMode", "CW"},
                         {"MainPrefix", "DL"},
                         {"DXCCPrefix", "DL"},
                         {"DXCC", "230"},
                         {"Continent", "EU"},
                         {"CQZone", "14"},
                         {"ITUZone", "28"},
                         {"QSLSentAdv", "F"},
                         {"QSL_RCVD_VIA", "B"}});
    }

    // Builds a dialog on the given row without showing it; tests that depend on visibility or
    // focus call show() themselves. Two dialogs from here share the log but not their edits, which
    // lets a test compare a second, fresh one.
    std::unique_ptr<TfmEditQso> Open(qint64 row) {
        auto dialog = std::make_unique<TfmEditQso>(
            fx.Module().CurrentLogWriter(), row, nullptr,
            [this](const QString& call, const QDate& date, TFindTerritory& found) {
                // The lookup captures the fixture and is called when the dialog defines a
                // territory, so a dialog must not be kept beyond its test.
                return finder.FindTerritory(call, date, found);
            },
            lists.path() + '/');
        // A fixed day makes the dates filled in by the QSL controls predictable.
        dialog->Today = [] { return QDate(2026, 12, 14); };
        return dialog;
    }
    // Reads through a new LogTableWriter, so the result is what reached the table and not the
    // dialog's own copy. The row must exist, because the result is dereferenced.
    QsoRecord Stored(qint64 row) const { return *LogTableWriter(fx.Logs(), fx.Table()).Read(row); }

    AdmLogFixture fx;
    TerritoryFinder finder{CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {}};
    QTemporaryDir lists;
    qint64 key = 0;
};

// Typing a call does not settle the territory by itself in this test: SpeedButton4 looks it up,
// SaveButton writes it. The whole territory must move together, from DL, 230, 14, 28 to UA, 54,
// 16, 29.
TEST_F(QsoEditDialogTest, ANewCallTakesItsTerritoryOnDefineAndApply) {
    auto dialog = Open(key);
    ASSERT_TRUE(dialog->Loaded());
    EXPECT_EQ(dialog->eTerritoty->text(), "Germany");
    EXPECT_EQ(dialog->Contact->title(), "Germany");
    EXPECT_FALSE(dialog->SaveButton->isEnabled()) << "nothing pending yet";

    // The field is emptied first because keyClicks inserts into the text already there. The call
    // is typed in lower case to show that the field raises it to capitals.
    dialog->CallSign->clear();
    QTest::keyClicks(dialog->CallSign, "ua3abc");
    EXPECT_EQ(dialog->CallSign->text(), "UA3ABC");
    EXPECT_TRUE(dialog->SaveButton->isEnabled());
    QTest::mouseClick(dialog->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(dialog->eDXCC->text(), "UA");
    EXPECT_EQ(dialog->eTerritoty->text(), "European Russia");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(dialog->SavedKeys(), QList<qint64>{key});
    EXPECT_FALSE(dialog->SaveButton->isEnabled()) << "Apply leaves nothing pending";

    const QsoRecord stored = Stored(key);
    EXPECT_EQ(stored.CallSign, "UA3ABC");
    EXPECT_EQ(stored.Call, "UA3ABC") << "the base call follows the call";
    EXPECT_EQ(stored.DXCCPrefix, "UA");
    EXPECT_EQ(stored.DXCC, "54");
    EXPECT_EQ(stored.CQZone, "16");
    EXPECT_EQ(stored.ITUZone, "29");
    EXPECT_EQ(stored.Continent, "EU");
    // A territory found from the call stays open to recomputation, unlike one picked in a chooser,
    // which sets this flag.
    EXPECT_FALSE(stored.NoCalcDXCC);
    EXPECT_EQ(stored.QSL_RCVD_VIA, "B") << "fields not touched stay";
}

TEST_F(QsoEditDialogTest, AnUnknownCallFallsBackToTheCountryOfItsDxccNumber) {
    auto dialog = Open(key);
    dialog->CallSign->setText("Q1ABC");
    // The row holds 230, the number of Germany, so entering 54 shows that the fallback reads the
    // field as edited and not the stored record.
    dialog->DBEdit1->setText("54");
    dialog->SpeedButton4Click();
    EXPECT_EQ(dialog->eDXCC->text(), "UA");
    EXPECT_EQ(dialog->ePrefix->text(), "UA");

    // Without a number there is nothing to fall back to: the territory stays.
    auto other = Open(key);
    other->CallSign->setText("Q1ABC");
    other->DBEdit1->clear();
    other->SpeedButton4Click();
    EXPECT_EQ(other->eDXCC->text(), "DL");
}

TEST_F(QsoEditDialogTest, QslControlsSetStatesAndDates) {
    auto dialog = Open(key);
    const QDate today(2026, 12, 14);
    // Day zero of Delphi's TDateTime. The date edits hold it in place of an empty value, while the
    // stored record has an invalid QDate instead, as the LoTWRecDate check at the end shows.
    const QDate none(1899, 12, 30); // shown as empty

    dialog->DBRadioGroup1->button(1)->click(); // Printed
    EXPECT_EQ(dialog->dxQSLSentDate->date(), none);
    dialog->DBRadioGroup1->button(0)->click(); // Sent
    EXPECT_EQ(dialog->dxQSLSentDate->date(), today);
    // The date is set by hand and Sent is clicked again. That click must not bring back today's
    // date, or a correction of an old card's date would be lost.
    dialog->dxQSLSentDate->setDate(QDate(2025, 5, 5));
    dialog->DBRadioGroup1->button(0)->click();
    EXPECT_EQ(dialog->dxQSLSentDate->date(), QDate(2025, 5, 5)) << "an existing sent date stays";

    dialog->QSLRecButton->click();
    EXPECT_TRUE(dialog->received->isChecked());
    EXPECT_EQ(dialog->dxQSLRecDate->date(), today);
    // The LoTW date follows its check box both ways: ticking fills in today, unticking empties it.
    // The row therefore ends with neither flag nor date.
    dialog->DBCheckBox2->click(); // Received from LoTW
    EXPECT_EQ(dialog->dxDBDateEdit1->date(), today);
    dialog->DBCheckBox2->click();
    EXPECT_EQ(dialog->dxDBDateEdit1->date(), none);
    // The combo box shows a code with its description, but the row receives the code alone, "D".
    dialog->RxDBComboBox1->setCurrentIndex(2); // D - direct
    dialog->DBComboBox1->setCurrentText("SAT");

    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    const QsoRecord stored = Stored(key);
    // One radio group feeds two fields: the letter QSLSentAdv goes from "F" to "T" and the flag
    // QSLSent becomes true along with it.
    EXPECT_EQ(stored.QSLSentAdv, "T");
    EXPECT_TRUE(stored.QSLSent);
    EXPECT_EQ(stored.QSLSentDate, QDate(2025, 5, 5));
    EXPECT_TRUE(stored.QSLRec);
    EXPECT_EQ(stored.QSLRecDate, today);
    EXPECT_FALSE(stored.LoTWRec);
    EXPECT_FALSE(stored.LoTWRecDate.isValid());
    EXPECT_EQ(stored.QSL_SENT_VIA, "D");
    EXPECT_EQ(stored.PROP_MODE, "SAT");
}

TEST_F(QsoEditDialogTest, SatelliteListsComeFromTheirFilesAndReachTheRow) {
    // Written before Open, because the combo boxes are already filled when it returns.
    // SateliteMode.dat is deliberately not created.
    QFile file(lists.path() + "/Satelite.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AO-7\nRS-44\n");
    file.close();
    auto dialog = Open(key);
    EXPECT_EQ(dialog->cboxSatelite->count(), 3) << "an empty entry and the file's lines";
    EXPECT_EQ(dialog->cboxSatelitemode->count(), 1) << "a missing file leaves only the empty entry";
    dialog->cboxSatelite->setCurrentText("RS-44");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(Stored(key).SAT_NAME, "RS-44");
}

TEST_F(QsoEditDialogTest, EscDiscardsAPendingChangeFirstAndClosesSecond) {
    auto dialog = Open(key);
    dialog->show();
    dialog->OMName->setText("Hans");
    ASSERT_TRUE(dialog->Pending());
    // The same key has two meanings, told apart by the pending change. With "Hans" unsaved it
    // restores the empty name and leaves the window open; with nothing pending it rejects the
    // dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->OMName->text(), "");
    EXPECT_FALSE(dialog->SaveButton->isEnabled());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Stored(key).OMName, "");
}

TEST_F(QsoEditDialogTest, ARowWhoseDxccPrefixIsNoCountryShowsNoCountry) {
    // ZZZ is in no country list, and the row has no DXCC number either. The dialog must open on it
    // all the same, with an empty country name and title.
    const qint64 odd = fx.Insert({{"CallSign", "X1ABC"}, {"QSODate", "2024-03-01"}, {"DXCCPrefix", "ZZZ"}});
    auto dialog = Open(odd);
    EXPECT_EQ(dialog->eTerritoty->text(), "");
    EXPECT_EQ(dialog->Contact->title(), "");
}

TEST_F(QsoEditDialogTest, ApplyKeepsTheDialogOpenAndTheLogPageMovesBetweenContacts) {
    // A second contact, so that the log page has another row to move to.
    const qint64 next = fx.Insert({{"CallSign", "UA3XYZ"}, {"QSODate", "2024-03-02"}, {"QSOTime", "11:00"}});
    LogGridModel model;
    ASSERT_TRUE(model.Open(fx.Connection(), fx.Table()));
    auto dialog = Open(key);
    // Attaching the model fills the log page and selects the row of the contact being edited,
    // found by key and not by position.
    dialog->AttachLog(&model);
    dialog->show();
    EXPECT_TRUE(dialog->DBGrid1->isEnabled());
    EXPECT_EQ(dialog->DBGrid1->currentIndex().row(), model.RowOfKey(key));

    dialog->OMName->setText("Hans");
    // Moving to another row loads that contact into the fields, so an unsaved name would be lost.
    // The grid is disabled until Apply or an undo settles the change.
    EXPECT_FALSE(dialog->DBGrid1->isEnabled()) << "no move with a change pending";
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "Apply saves and stays";
    EXPECT_EQ(Stored(key).OMName, "Hans");
    // The model was opened before the edit and is not reopened here, so Apply itself has to
    // refresh the row in it.
    EXPECT_EQ(model.data(model.index(model.RowOfKey(key), model.ColumnOf("OMName"))).toString(), "Hans");
    EXPECT_TRUE(dialog->DBGrid1->isEnabled());
    EXPECT_FALSE(dialog->DBGrid1->isColumnHidden(model.ColumnOf("CallSign")));
    EXPECT_TRUE(dialog->DBGrid1->isColumnHidden(model.ColumnOf("QSLInfo")));

    // Another row of the page: the dialog follows it, and the next Apply changes only it.
    dialog->DBGrid1->setCurrentIndex(model.index(model.RowOfKey(next), model.ColumnOf("CallSign")));
    // Changing the current index is enough to load the other contact; no click or double click is
    // needed.
    EXPECT_EQ(dialog->Key(), next);
    EXPECT_EQ(dialog->CallSign->text(), "UA3XYZ");
    dialog->OMName->setText("Ivan");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(Stored(next).OMName, "Ivan");
    EXPECT_EQ(Stored(key).OMName, "Hans");
    // Keys are collected over the whole life of the dialog, in the order of saving, so its caller
    // can tell which rows changed.
    EXPECT_EQ(dialog->SavedKeys(), (QList<qint64>{key, next}));
}

TEST_F(QsoEditDialogTest, TheLogPageSortsByAHeaderClickAndKeepsItsLayout) {
    // By time the contacts run ZZ9ZZ, DL1ABC, AA1AA, the reverse of their order by call. The
    // sorted result below can therefore not be mistaken for the order by date.
    fx.Insert({{"CallSign", "AA1AA"}, {"QSODate", "2024-03-03"}, {"QSOTime", "12:00"}});
    fx.Insert({{"CallSign", "ZZ9ZZ"}, {"QSODate", "2024-02-01"}, {"QSOTime", "09:00"}});
    LogGridModel model;
    ASSERT_TRUE(model.Open(fx.Connection(), fx.Table()));
    const int callColumn = model.ColumnOf("CallSign");
    const int nameColumn = model.ColumnOf("OMName");
    {
        // The inner scope destroys this dialog before the next one opens, so the hidden column has
        // to be carried over by something that outlives it.
        auto dialog = Open(key);
        dialog->AttachLog(&model);
        dialog->show();
        auto* header = dialog->DBGrid1->horizontalHeader();
        // Header clicks are handled by the viewport, so the event goes there. The section's
        // viewport position takes horizontal scrolling into account.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(callColumn) + 5, header->height() / 2));
        // Read from the model and not the view, because the click sorts the model itself. The
        // shown contact then has a new row number, which RowOfKey looks up.
        QStringList calls;
        for (int row = 0; row < model.rowCount(); ++row)
            calls << model.data(model.index(row, callColumn)).toString();
        EXPECT_EQ(calls, (QStringList{"AA1AA", "DL1ABC", "ZZ9ZZ"}));
        EXPECT_EQ(dialog->DBGrid1->currentIndex().row(), model.RowOfKey(key)) << "stays on the shown contact";
        EXPECT_EQ(dialog->Key(), key);
        // The operator hides a column; the next dialog keeps it hidden.
        dialog->DBGrid1->setColumnHidden(nameColumn, true);
        dialog->CancelButton->click();
    }
    auto again = Open(key);
    again->AttachLog(&model);
    EXPECT_TRUE(again->DBGrid1->isColumnHidden(nameColumn));
    EXPECT_FALSE(again->DBGrid1->isColumnHidden(callColumn));

    // The page grids look like the main log grid, and keep its background while no change is pending.
    QTableView logGrid;
    QPalette look = logGrid.palette();
    look.setColor(QPalette::Base, QColor(0xFF, 0xF0, 0xC0));
    look.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
    logGrid.setPalette(look);
    again->TakeGridLook(logGrid);
    // The name is changed and then put back to the record's value, so the grids pass through a
    // pending change and must return to the colours taken from the log grid.
    again->OMName->setText("Hans");
    again->OMName->setText(again->Record().OMName);
    // The list type is spelled out because the two grids are of different widget classes, and a
    // plain braced list could not deduce a common pointer type.
    for (const QWidget* grid : std::initializer_list<const QWidget*>{again->DBGrid1, again->CallsignExList}) {
        EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(0xFF, 0xF0, 0xC0));
        EXPECT_EQ(grid->palette().color(QPalette::Text), QColor(0x00, 0x00, 0x80));
    }
}

// The chooser opens on the shown territory; OK writes the chosen one as set by hand.
TEST_F(QsoEditDialogTest, TheCountryAndProvinceChoosersWriteTheTerritory) {
    // One choice and the row it must lead to. An empty opensOn means the starting row is not
    // compared.
    struct Case {
        bool province;
        QString opensOn;
        QString pick;
        QString prefix;
        QString dxccPrefix;
        QString dxcc;
        QString cq;
        QString itu;
        QString continent;
    };
    // A country gives the same text for both prefixes (JA, JA). A province keeps its own in
    // MainPrefix and its country's in DXCCPrefix: RK9S under UA9, number 15. The contact is not
    // reset between cases, so the second starts from the territory the first one saved.
    const Case cases[] = {
        {false, "DL", "JA", "JA", "JA", "339", "25", "45", "AS"},
        {true, "", "RK9S", "RK9S", "UA9", "15", "16", "30", "AS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick.toStdString());
        ReferenceTableFile table(c.province ? ReferenceTableKind::Province : ReferenceTableKind::Country);
        ASSERT_TRUE(table.Load());
        const QString keyColumn = c.province ? "Prefix" : "ARRLPrefix";
        int wanted = -1;
        // Finds the first row with the wanted prefix. Its number is later handed to the picker, so
        // this table and the picker's must number their rows alike.
        for (int row = 0; row < table.RowCount() && wanted < 0; ++row) {
            if (table.Text(row, keyColumn) == c.pick)
                wanted = row;
        }
        ASSERT_GE(wanted, 0);

        auto dialog = Open(key);
        QString openedOn;
        // Takes the place of running the chooser modally: it notes the row chosen on opening,
        // moves to the wanted one and returns the result code. The cast to a reference throws if
        // some other dialog was opened, which fails the test.
        dialog->RunChooser = [&](QDialog& chooser) {
            auto& picker = dynamic_cast<ReferencePicker&>(chooser);
            openedOn = picker.ChosenRow() >= 0 ? table.Text(picker.ChosenRow(), keyColumn) : QString();
            picker.SetCurrentRow(wanted);
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(c.province ? dialog->RzBitBtn1 : dialog->SpeedButton3, Qt::LeftButton);
        if (!c.opensOn.isEmpty()) {
            EXPECT_EQ(openedOn, c.opensOn);
        }
        QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);

        const QsoRecord stored = Stored(key);
        EXPECT_EQ(stored.MainPrefix, c.prefix);
        EXPECT_EQ(stored.DXCCPrefix, c.dxccPrefix);
        EXPECT_EQ(stored.DXCC, c.dxcc);
        EXPECT_EQ(stored.CQZone, c.cq);
        EXPECT_EQ(stored.ITUZone, c.itu);
        EXPECT_EQ(stored.Continent, c.continent);
        EXPECT_TRUE(stored.NoCalcDXCC) << "a chosen territory is kept from recomputation";
        // The call remains German although the territory is now foreign: choosing a territory
        // leaves the call alone.
        EXPECT_EQ(stored.CallSign, "DL1ABC");
    }
}

TEST_F(QsoEditDialogTest, AwardMarksArePendingChangesWrittenByApply) {
    const QString path = lists.path() + "/awardsEx.ini";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A mark is a comment followed by the contact's key and the log's number in double angle
    // brackets. Clubs already has DL1ABC, credited to contact 99 of log 7, so it is not offered
    // for this contact.
    file.write("[Friends]\nAType=CALLSIGNEX\n[Clubs]\nAType=CALLSIGNEX\nDL1ABC=old<<99,7>>\n");
    file.close();
    auto dialog = Open(key);
    dialog->ShowAwardMarks(path, 7);
    ASSERT_EQ(dialog->CallsignExList->topLevelItemCount(), 1) << "Clubs credits another contact";
    QTreeWidgetItem* friends = dialog->CallsignExList->topLevelItem(0);
    EXPECT_EQ(friends->text(0), "Friends");
    EXPECT_FALSE(dialog->SaveButton->isEnabled());

    // Answers the comment prompt and checks which award it was asked for. The comma and the bar
    // are put in on purpose, to see them removed.
    dialog->AskComment = [](const QString& award, const QString&) -> std::optional<QString> {
        EXPECT_EQ(award, "Friends");
        return QString("eyeball, QSO | 2024");
    };
    dialog->CallsignExListDblClick(friends);
    friends->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog->SaveButton->isEnabled()) << "a tick is a pending change";
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    const IniDocument stored = IniDocument::Load(path);
    // The comma and the bar are dropped but the spaces around them stay, so "QSO | 2024" becomes
    // "QSO  2024" with two spaces. After it come this contact's key and the 7 passed to
    // ShowAwardMarks.
    EXPECT_EQ(stored.Value("Friends", "DL1ABC"), QString("eyeball QSO  2024<<%1,7>>").arg(key));
    EXPECT_EQ(stored.Value("Clubs", "DL1ABC"), "old<<99,7>>");
    EXPECT_FALSE(dialog->SaveButton->isEnabled());
}

} // namespace

// The tests from here on stand outside the unnamed namespace; the fixture is still visible because
// its names reach the rest of the file.
TEST_F(QsoEditDialogTest, AFailedApplyKeepsTheEditAndShowsTheReason) {
    // Collects messages in place of a message box. It is declared before the dialog and so
    // outlives it, which the pointer kept in SaveButton needs.
    struct Recorder : MessageDisplay {
        void ShowMessage(const QString& message) override { shown << message; }
        QStringList shown;
    } recorder;
    auto dialog = Open(key);
    dialog->show();
    dialog->SaveButton->Messages = &recorder;
    EXPECT_FALSE(dialog->UndoButton->isEnabled());
    dialog->OMName->setText("Hans");
    EXPECT_TRUE(dialog->SaveButton->isEnabled());
    EXPECT_TRUE(dialog->UndoButton->isEnabled());
    // Dropping the table after the dialog has loaded the row makes the write itself fail, while
    // the edit is already pending.
    fx.Logs().Exec(QStringLiteral("DROP TABLE %1").arg(fx.Table()));
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible()) << "a failed post keeps the edit open";
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    // One failure gives one message. The typed name and the enabled button that follow let the
    // operator try again.
    EXPECT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(dialog->OMName->text(), "Hans");
    EXPECT_TRUE(dialog->SaveButton->isEnabled());
}

TEST_F(QsoEditDialogTest, TheManagerButtonWritesTheManagerChosenInTheManagerTable) {
    // DL1AB is a shorter call that begins like the contact's. The list must open on the full
    // match, W3HNK, and not on K1XX.
    QslManagerList::Import(fx.Module().WorkConnection(), {{"UA3AAA", "RA3Z", "2020", "", ""},
                                                          {"DL1ABC", "W3HNK", "2024", "direct only", ""},
                                                          {"DL1AB", "K1XX", "", "", ""}});
    auto dialog = Open(key);
    dialog->show();
    EXPECT_EQ(dialog->ShowManager->toolTip(), "Show Manager");
    QString openedOn;
    // Plays Cancel, after noting which manager the list had chosen on opening.
    dialog->RunChooser = [&](QDialog& chooser) {
        auto& managers = dynamic_cast<TfmManager&>(chooser);
        openedOn = managers.ChosenManager();
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(dialog->ShowManager, Qt::LeftButton);
    EXPECT_EQ(openedOn, "W3HNK") << "the list opens on the contact's call";
    EXPECT_EQ(dialog->QSLManager->text(), "") << "Cancel writes nothing";

    dialog->RunChooser = [&](QDialog& chooser) {
        auto& managers = dynamic_cast<TfmManager&>(chooser);
        // The field has to be emptied before typing. Three lower-case letters are enough to move
        // to UA3AAA, whose manager RA3Z is then accepted.
        managers.Callsign->clear();
        QTest::keyClicks(managers.Callsign, "ua3", Qt::NoModifier);
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(dialog->ShowManager, Qt::LeftButton);
    EXPECT_EQ(dialog->QSLManager->text(), "RA3Z");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(Stored(key).QSLManager, "RA3Z");

    // A portable call finds the manager of its home call; a call nobody manages finds none.
    const QList<QslManagerLookup::Row> rows = QslManagerLookup::Rows(fx.Module().WorkConnection());
    EXPECT_EQ(TfmManager(rows, "DL1ABC/P").ChosenManager(), "W3HNK");
    // With no matching call no row is current, which CurrentRow reports as -1.
    EXPECT_EQ(TfmManager(rows, "JA1XYZ").CurrentRow(), -1);
}

TEST_F(QsoEditDialogTest, EachDistrictButtonFillsItsOwnColumn) {
    auto dialog = Open(key);
    // Listed in the order of DistrictButtons, since the loop below pairs the two by index. State
    // is fifth, which is why index 4 is used for it further down.
    const std::pair<QLineEdit*, const char*> columns[] = {{dialog->State1, "State1"}, {dialog->State2, "State2"},
                                                           {dialog->State3, "State3"}, {dialog->State4, "State4"},
                                                           {dialog->State, "State"},   {dialog->IOTA, "IOTA"}};
    QStringList asked;
    // Answers with a value made from the column name, so a button wired to the wrong field would
    // show up as the wrong text. It also records the prefixes handed over, "State1 DL DL" for the
    // first button.
    dialog->ChooseAwardDistrict = [&asked](const QString& column, const QString& dxccPrefix, const QString&,
                                           const QString& prefix) {
        asked << column + ' ' + dxccPrefix + ' ' + prefix;
        return std::optional<QString>("D-" + column);
    };
    for (std::size_t i = 0; i < std::size(columns); ++i)
        QTest::mouseClick(dialog->DistrictButtons[i], Qt::LeftButton);
    for (const auto& [field, column] : columns)
        EXPECT_EQ(field->text(), QString("D-") + column);
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(asked.front(), "State1 DL DL");
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
    EXPECT_EQ(Stored(key).State3, "D-State3");
    EXPECT_EQ(Stored(key).IOTA, "D-IOTA");

    // By default the subdivision list chooses; Cancel keeps the value.
    auto fresh = Open(key);
    int wanted = -1;
    ReferenceTableFile provinces(ReferenceTableKind::Province);
    ASSERT_TRUE(provinces.Load());
    for (int row = 0; row < provinces.RowCount() && wanted < 0; ++row)
        if (provinces.Text(row, "Prefix") == "RK9S")
            wanted = row;
    ASSERT_GE(wanted, 0);
    // Captured by reference, so one callback plays Cancel on the first click and OK on the second.
    bool accept = false;
    fresh->RunChooser = [&](QDialog& chooser) {
        dynamic_cast<ReferencePicker&>(chooser).SetCurrentRow(wanted);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
    QTest::mouseClick(fresh->DistrictButtons[4], Qt::LeftButton);
    // The value saved by the first dialog's Apply is still there after Cancel.
    EXPECT_EQ(fresh->State->text(), "D-State");
    accept = true;
    QTest::mouseClick(fresh->DistrictButtons[4], Qt::LeftButton);
    EXPECT_EQ(fresh->State->text(), "RK9S");
}

TEST_F(QsoEditDialogTest, TheSatelliteListButtonsEditTheirFilesAndReadThemAgain) {
    QFile file(lists.path() + "/Satelite.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("AO-7\nRS-44\n");
    file.close();
    auto dialog = Open(key);
    dialog->cboxSatelite->setCurrentText("RS-44");
    // The callback edits the text and saves through the editor's own SaveClick, then returns the
    // editor's result, so the dialog sees what a real run would give it.
    dialog->RunChooser = [](QDialog& chooser) {
        auto& editor = dynamic_cast<TextFileEditor&>(chooser);
        EXPECT_EQ(editor.Text->toPlainText(), "AO-7\nRS-44\n");
        // The last line has no line break and must still count: three satellites and the empty
        // entry make four.
        editor.Text->setPlainText("AO-7\nRS-44\nSO-50");
        EXPECT_TRUE(editor.SaveClick());
        return editor.result();
    };
    QTest::mouseClick(dialog->SpeedButton5, Qt::LeftButton);
    EXPECT_EQ(dialog->cboxSatelite->count(), 4);
    EXPECT_EQ(dialog->cboxSatelite->currentText(), "RS-44") << "the contact's satellite stays";
    // Index 0 is the empty entry and -1 means not found, so a real satellite has an index above 0.
    EXPECT_TRUE(dialog->cboxSatelite->findText("SO-50") > 0);

    // The mode list's button edits its own file, which did not exist before.
    dialog->RunChooser = [](QDialog& chooser) {
        auto& editor = dynamic_cast<TextFileEditor&>(chooser);
        editor.Text->setPlainText("U/V\n");
        editor.SaveClick();
        return editor.result();
    };
    QTest::mouseClick(dialog->SpeedButton6, Qt::LeftButton);
    // The empty entry and "U/V"; the line break at the end adds no further entry.
    EXPECT_EQ(dialog->cboxSatelitemode->count(), 2);
    EXPECT_TRUE(QFile::exists(lists.path() + "/SateliteMode.dat"));
}

TEST_F(QsoEditDialogTest, TheAwardPagesHaveTitlesOfTheirOwnAndAutoCreditsHaveButtons) {
    auto dialog = Open(key);
    QStringList titles;
    for (int page = 0; page < dialog->PageControl1->count(); ++page)
        titles << dialog->PageControl1->tabText(page);
    EXPECT_EQ(titles.count("Awards"), 1) << titles.join('|').toStdString();
    // removeDuplicates returns how many titles it took out, and it alters the list, so the count
    // of "Awards" has to come first.
    EXPECT_EQ(titles.removeDuplicates(), 0) << titles.join('|').toStdString();

    AutoCreditPage& credits = *dialog->AutoCredits;
    // A widget on a tab page is visible only while that page is current and the window shown, so
    // both steps come before the visibility checks.
    dialog->PageControl1->setCurrentWidget(&credits);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), kEventWaitMs));
    EXPECT_TRUE(credits.NewButton.isVisible());
    EXPECT_TRUE(credits.DeleteButton.isVisible());
    EXPECT_FALSE(credits.NewButton.isEnabled()) << "no awards database";
    // New depends on the database alone, whereas Delete also needs a chosen credit.
    credits.SetDatabase(&fx.Module().AwardsWorkQuery());
    EXPECT_TRUE(credits.NewButton.isEnabled());
    EXPECT_FALSE(credits.DeleteButton.isEnabled()) << "no credit chosen";

    const qint64 award = AwardTable(fx.Module().AwardsWorkQuery()).InsertAward("Cities");
    // This and Confirm answer the award choice and the delete question that the two buttons would
    // otherwise put to the operator.
    credits.ChooseAward = [award] { return std::optional<qint64>(award); };
    credits.Confirm = [](const QString&) { return true; };
    QTest::mouseClick(&credits.NewButton, Qt::LeftButton);
    ASSERT_EQ(credits.dxDBGrid1.rowCount(), 1);
    // Adding a credit leaves the choice to the operator; making a cell of its row current is what
    // enables Delete.
    credits.dxDBGrid1.setCurrentCell(0, 1);
    EXPECT_TRUE(credits.DeleteButton.isEnabled());
    QTest::mouseClick(&credits.DeleteButton, Qt::LeftButton);
    EXPECT_EQ(credits.dxDBGrid1.rowCount(), 0);
    EXPECT_FALSE(credits.DeleteButton.isEnabled());
}

TEST_F(QsoEditDialogTest, TheDialogFitsCommonScreensAndItsFieldsScroll) {
    auto dialog = Open(key);
    const QSize natural = dialog->size(); // as high as its fields, before a screen cuts it
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), kEventWaitMs));
    auto* scroll = dialog->findChild<QScrollArea*>(QStringLiteral("FieldsScroll"));
    ASSERT_NE(scroll, nullptr);
    // The buttons and the QSL section stay within reach: the buttons in the window, the rest by scrolling.
    ExpectFitsCommonScreens(*dialog, natural, *scroll, {dialog->SaveButton, dialog->UndoButton, dialog->CancelButton});
    // The IOTA field's label marks its key (Alt+I) rather than showing an ampersand.
    QLabel* iota = nullptr;
    // The label is found through its buddy, the field that receives the focus when the label's key
    // is pressed.
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->buddy() == dialog->IOTA)
            iota = label;
    ASSERT_NE(iota, nullptr);
    EXPECT_EQ(iota->text(), "&IOTA");
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), kEventWaitMs));
    QTest::keyClick(dialog.get(), Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(dialog->IOTA->hasFocus());
}
