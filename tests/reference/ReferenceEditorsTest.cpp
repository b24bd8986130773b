// The reference-table editor, its record dialogs and pickers, the band-table
// editor and the band-plan manager, run offscreen as the operator uses them.
#include "AdmLogFixture.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "XlsxSheetReader.h"
#include "core/AntennaTable.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "data/BandPlanModel.h"
#include "data/ModeListModel.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceRecord.h"
#include "reference/ReferenceRecordDialog.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableModel.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"
#include "reference/TfmBandsMap.h"
#include "reference/TfmBandsModeMenger.h"
#include "reference/TfmCountryEdit.h"
#include "reference/TfmCountryGlobalEdit.h"
#include "reference/TimeZoneService.h"
#include "widgets/OperatorDialogs.h"
#include "widgets/TDXGridActionList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs each modal window through the next script step.
class Scripted : public OperatorDialogs {
public:
    // Questions are answered yes without stopping the test, so code behind a confirmation runs on.
    // The text goes to asked, where a test can read what was put to the operator.
    bool Confirm(const QString& text) override {
        asked << text;
        return true;
    }
    // Warnings with a yes/no choice land in the same list and get the same yes as plain questions.
    bool WarnYesNo(const QString& text) override { return Confirm(text); }
    // Messages and warnings share one list, so a test that expects exactly one entry in shown also
    // rules out a stray one of the other kind. Errors are kept apart.
    void ShowMessage(const QString& text) override { shown << text; }
    void ShowWarning(const QString& text) override { shown << text; }
    void ShowError(const QString& text) override { errors << text; }
    // Stands in for the modal loop: the step gets the live dialog, works its widgets and returns
    // the result that exec would give. With no step left the dialog counts as cancelled, so a
    // window the script did not expect stores nothing and cannot hang the run.
    int ExecModal(QDialog& dialog) override {
        if (steps.empty())
            return QDialog::Rejected;
        // The step is copied out and removed before it runs, because it may itself push a step for
        // a window opened from inside the dialog. That push could reallocate the vector under a
        // running element, and the nested window must find its own step at the front, not this one
        // again.
        auto step = steps.front();
        steps.erase(steps.begin());
        return step(dialog);
    }
    // Used first in, first out. A step that no dialog took stays here, so a test can check for an
    // empty list to prove that the window really opened.
    std::vector<std::function<int(QDialog&)>> steps;
    QStringList asked, shown, errors;
};

// A file that is missing or cannot be opened gives the same empty array as an empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a new finder over the program's current tables on each call, so the answer reflects what
// an editor has just stored without a reload. Daylight saving is fixed to off to keep the result
// independent of the clock. The search's success is not reported: a caller must check a field of
// the result.
TFindTerritory LookUp(const QString& call, const QDate& date = QDate(2023, 5, 2)) {
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    finder.SetDaylightSource([] { return false; });
    TFindTerritory t;
    finder.FindTerritory(call, date, t);
    return t;
}

// Each test gets its own environment and dialog script. The members are destroyed in reverse
// order, so the environment outlives the script, and editors made inside a test body are gone
// before either.
class ReferenceEditors : public ::testing::Test {
protected:
    // The data folder has to be filled first, since the three loads after it read the tables from
    // there. A failed step ends the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        ASSERT_TRUE(LoadCountryTable());
        ASSERT_TRUE(LoadUniqueCallsTable());
        ASSERT_TRUE(LoadProvinceTable());
    }
    // The editor's country row of a DXCC prefix.
    static int CountryRow(TfmCountryEdit& editor, const QString& prefix) {
        // Compares the prefix exactly, in the file's own spelling with brackets, and returns the
        // first match or -1. Callers look a row up again after an insert instead of assuming where
        // the new one landed.
        const ReferenceTableFile& t = editor.Table(ReferenceTableKind::Country);
        for (int r = 0; r < t.RowCount(); ++r)
            if (t.Text(r, "ARRLPrefix") == prefix)
                return r;
        return -1;
    }

    TestEnvironment env;
    Scripted dialogs;
};

} // namespace

TEST_F(ReferenceEditors, EditedCountryIsSavedAndLookedUpAfterTheTablesAreReadAgain) {
    TfmCountryEdit editor(dialogs, false);
    // The first row valid on the day: its masks are tried before any other country's.
    const ReferenceTableFile& countries = editor.Table(ReferenceTableKind::Country);
    int row = 0;
    // Passes over rows that ended before 2 May 2023. A row without an end date is still open and
    // stops the loop, and so does one ending on the day itself: 1 May is skipped, 2 May is taken.
    while (row < countries.RowCount() && countries.Value(row, "EndDate").isValid() &&
           countries.Value(row, "EndDate").toDate() < QDate(2023, 5, 2))
        ++row;
    const QString prefix = countries.Text(row, "ARRLPrefix");
    editor.SetCurrentRow(ReferenceTableKind::Country, row);
    // The cast is to a reference, so a different kind of window throws and fails the test instead
    // of being edited blindly. The step returns the dialog's own result, which the click on OK has
    // set.
    dialogs.steps.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Edit");
        dialog.Country->setText("Edited Test");
        // The new mask asks for ZZ9 and one to three letters, so ZZ9ABC, looked up below, fits it
        // with its three.
        dialog.Mask->addItem("ZZ9[A-Z]{1,3}");
        dialog.OkButton->click();
        return dialog.result();
    });
    editor.EditCountry.trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Restart the tables from the data folder's files.
    ASSERT_TRUE(LoadCountryTable());
    // Made after the reload, so the answer comes from what was written to disk and not from the
    // state the editor left in memory.
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    TFindTerritory t;
    ASSERT_TRUE(finder.FindCountryByCallsign("ZZ9ABC", QDate(2023, 5, 2), t));
    EXPECT_EQ(t.Country, "Edited Test");
    const QByteArray file = FileBytes(DataFolder::Resolve("db\\CountryDataEx.xml"));
    EXPECT_TRUE(file.contains("ARRLPrefix=\"FH[C]\"")) << "the file keeps its own prefix spelling";
    EXPECT_TRUE(file.contains("ZZ9[A-Z]{1,3}"));
    ReferenceTableFile saved(ReferenceTableKind::Country);
    ASSERT_TRUE(saved.Load());
    // Splitting at the bar checks that the mask is a whole entry of the list. The comma in {1,3}
    // belongs to the mask and must not divide it.
    EXPECT_TRUE(saved.Text(row, "PrefixList").split('|').contains("ZZ9[A-Z]{1,3}"));
    // The cursor stands on the saved prefix.
    EXPECT_TRUE(editor.Table(ReferenceTableKind::Country)
                    .Text(editor.CurrentRow(ReferenceTableKind::Country), "ARRLPrefix")
                    .startsWith(prefix, Qt::CaseInsensitive));
}

TEST_F(ReferenceEditors, InsertKeepsMasksWithCommasAndBlanks) {
    TfmCountryEdit editor(dialogs, false);
    ReferenceTableFile& countries = editor.Table(ReferenceTableKind::Country);
    const int row = CountryRow(editor, "3Y[B]");
    // One mask has a comma inside its repeat count and the other a blank, while the bar alone
    // separates them. Cutting at commas would leave the broken piece "3Y[A-Z]{1".
    countries.SetValue(row, "PrefixList", "3Y[A-Z]{1,3}|3Y 9");
    editor.SetCurrentRow(ReferenceTableKind::Country, row);
    QStringList offered;
    // Insert opens with the values of the current row, so the masks set above must already be in
    // the dialog's list. Only the prefix is changed, which lets the new row be found by it
    // afterwards.
    dialogs.steps.push_back([&offered](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Insert");
        for (int i = 0; i < dialog.Mask->count(); ++i)
            offered << dialog.Mask->item(i)->text();
        dialog.ARRLPrefix->setText("3Y[X]");
        dialog.OkButton->click();
        return dialog.result();
    });
    const int before = countries.RowCount();
    editor.InsertCountry.trigger();
    // The list comes out in character order, not in stored order: after "3Y" a blank sorts before
    // "[". The inserted row below keeps that order, so its text differs from the source row's.
    EXPECT_EQ(offered, QStringList({"3Y 9", "3Y[A-Z]{1,3}"}));
    ASSERT_EQ(countries.RowCount(), before + 1);
    const int inserted = CountryRow(editor, "3Y[X]");
    ASSERT_GE(inserted, 0);
    EXPECT_EQ(countries.Text(inserted, "PrefixList"), "3Y 9|3Y[A-Z]{1,3}");
}

TEST_F(ReferenceEditors, AddedUniqueCallCountsAtOnceAndCancelStoresNothing) {
    TfmCountryEdit editor(dialogs, false);
    editor.SetCallAndDate("R1FJZZ", QDate(2023, 5, 2));
    const int rows = editor.Table(ReferenceTableKind::UniqueCalls).RowCount();
    // The second term is zero whatever the dialog holds and only makes use of the parameter, so
    // the step cancels.
    dialogs.steps.push_back([](QDialog& d) { return int(QDialog::Rejected) + 0 * d.result(); });
    EXPECT_FALSE(editor.AddUniqueCall());
    EXPECT_EQ(editor.Table(ReferenceTableKind::UniqueCalls).RowCount(), rows);

    // Captures the fixture because it queues a further step while it runs. This step has already
    // left the queue by then, so the picker opened by the click on ShowARRLlist takes the new one.
    // The push must come before that click, or the picker would be cancelled.
    dialogs.steps.push_back([this](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "add");
        EXPECT_EQ(dialog.Callsign->text(), "R1FJZZ");
        EXPECT_TRUE(dialog.Country->text().isEmpty());
        // The country comes from the picker, positioned by its search box.
        dialogs.steps.push_back([](QDialog& p) {
            auto& picker = dynamic_cast<TfmARRLlist&>(p);
            // Typing in the search box moves the picker's row. The step then accepts without
            // choosing one by hand, so the prefix that reaches the dialog comes from the search
            // alone, in lower case as typed.
            picker.SearchBox->setText("r1f");
            return int(QDialog::Accepted);
        });
        dialog.ShowARRLlist->click();
        EXPECT_TRUE(dialog.ARRLPrefix->text().startsWith("R1F"));
        dialog.OkButton->click();
        return dialog.result();
    });
    QString saved;
    EXPECT_TRUE(editor.AddUniqueCall(&saved));
    EXPECT_EQ(saved, "R1FJZZ");
    // No table is loaded again between the save and this look-up, which shows that the program's
    // own list was renewed by the save.
    const TFindTerritory t = LookUp("R1FJZZ");
    EXPECT_TRUE(t.ARRLPrefix.startsWith("R1F")) << t.ARRLPrefix.toStdString();
    EXPECT_TRUE(editor.eContry2->text().startsWith("R1F"));
}

TEST_F(ReferenceEditors, EachGridKeepsItsColumnLayoutAndTakesTheLogGridsLook) {
    const ReferenceTableKind kinds[] = {ReferenceTableKind::UniqueCalls, ReferenceTableKind::Province,
                                        ReferenceTableKind::Country};
    // The first column the operator sees in a grid.
    const auto shown = [](const QTableView& grid) {
        int column = 0;
        // A hidden section reports a width of zero, so setting and reading back a width only means
        // something on a visible column.
        while (grid.isColumnHidden(column))
            ++column;
        return column;
    };
    {
        // The inner block destroys this editor before the next one is built, so the widths can
        // reach the second only through the stored layout.
        TfmCountryEdit editor(dialogs, false);
        for (int i = 0; i < 3; ++i) {
            QTableView& grid = *editor.Grid(kinds[i]);
            // Each grid gets its own width, 111, 112 and 113, so layouts stored under each other's
            // place would be noticed.
            grid.horizontalHeader()->resizeSection(shown(grid), 111 + i);
        }
    }
    TfmCountryEdit again(dialogs, false);
    QTableView logGrid;
    QPalette look = logGrid.palette();
    // A colour that a default palette would hardly have, so finding it in the editor's grids means
    // it was taken from the log grid.
    look.setColor(QPalette::Base, QColor(0xFF, 0xF0, 0xC0));
    logGrid.setPalette(look);
    again.TakeGridLook(logGrid);
    for (int i = 0; i < 3; ++i) {
        const QTableView& grid = *again.Grid(kinds[i]);
        EXPECT_EQ(grid.horizontalHeader()->sectionSize(shown(grid)), 111 + i) << i;
        EXPECT_EQ(grid.palette().color(QPalette::Base), QColor(0xFF, 0xF0, 0xC0)) << "the log grid's look";
    }
}

TEST_F(ReferenceEditors, DeleteReachesTheFileOnlyWithSave) {
    TfmCountryEdit editor(dialogs, false);
    const QString path = DataFolder::Resolve("db\\UniqueCalls.xml");
    const QByteArray before = FileBytes(path);
    const int rows = editor.Table(ReferenceTableKind::UniqueCalls).RowCount();
    editor.SetCurrentRow(ReferenceTableKind::UniqueCalls, 0);
    editor.DeleteUniqueCalls.trigger();
    EXPECT_EQ(editor.Table(ReferenceTableKind::UniqueCalls).RowCount(), rows - 1);
    // Compared byte for byte: the deletion has shortened the table in memory, yet the file is as
    // it was before.
    EXPECT_EQ(FileBytes(path), before);
    editor.SaveUniqueCalls.trigger();
    // Saving also renews the program's list, so its count follows the editor's table without a
    // reload.
    EXPECT_EQ(UniqueCallList().Count(), rows - 1);
}

TEST_F(ReferenceEditors, MaintenanceToolsShowOnlyWhenUnlocked) {
    TfmCountryEdit locked(dialogs, false);
    // The second constructor argument unlocks the maintenance tools. Both editors exist side by
    // side, which shows that the switch belongs to the single editor and is not shared.
    TfmCountryEdit unlocked(dialogs, true);
    EXPECT_FALSE(locked.ToolButton31.isVisible());
    EXPECT_TRUE(unlocked.ToolButton31.isVisible());
    EXPECT_TRUE(unlocked.ToolButton33.isVisible());
}

TEST_F(ReferenceEditors, PickersAreReadOnlyAndReturnTheChosenRow) {
    ReferenceTableFile countries(ReferenceTableKind::Country);
    ASSERT_TRUE(countries.Load());
    TfmARRLlist picker(countries);
    EXPECT_EQ(picker.Grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The view's triggers and the model's flags are checked separately, because either alone would
    // still leave one way to change a cell.
    EXPECT_FALSE(picker.Grid->model()->flags(picker.Grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    picker.SearchBox->setText("ua");
    EXPECT_EQ(picker.SearchBox->text(), "UA");
    const int chosen = picker.ChosenRow();
    ASSERT_GE(chosen, 0);
    EXPECT_TRUE(countries.Text(chosen, "ARRLPrefix").startsWith("UA"));
    picker.SearchBox->setText("UA#NONE");
    EXPECT_EQ(picker.ChosenRow(), chosen) << "no match leaves the row";
    // Emitting the view's signal stands for the operator's double click, so no mouse event or
    // visible window is needed. It has to accept the picker just as OK would.
    emit picker.Grid->doubleClicked(picker.Grid->currentIndex());
    EXPECT_EQ(picker.result(), QDialog::Accepted);

    ReferenceTableFile provinces(ReferenceTableKind::Province);
    ASSERT_TRUE(provinces.Load());
    TfmProvince province(provinces);
    province.SetCurrentRow(3);
    EXPECT_EQ(province.ChosenRow(), 3);
    province.SearchBox->setText("");
    EXPECT_EQ(province.ChosenRow(), 3);
}

TEST_F(ReferenceEditors, BandsManagerReordersAndWritesBothFilesByteExact) {
    // Both tables belong to the whole program and keep what an earlier test put in them, so they
    // are set back to their defaults before anything is changed.
    ProgramBandTable() = TBandTable();
    ProgramAntennaTable() = TAntennaTable();
    // Marks a row number, not a band: the reordering below must leave this antenna at row 5
    // whichever band ends up there.
    ProgramBandTable().Row(5).Antenna = 3;
    const QString bandPath = DataFolder::Resolve("BandsMapN.dat");
    const QString antennaPath = DataFolder::Resolve("AntenaMap.dat");
    // With the file gone, its existence after the first editor closes would prove an unwanted
    // write.
    QFile::remove(bandPath);
    {
        TfmBandsMap editor;
        editor.SrcList->setCurrentItem(editor.SrcList->topLevelItem(0));
        editor.EditRow();
        editor._MHz->setText("XX");
        // OK on the panel takes the values into the editor's list only. The program's table and
        // the files wait for the editor's own OK, so Close drops this change although the panel
        // was confirmed.
        editor.PanelOk();
        editor.BitBtn2->click(); // Close: nothing stored
    }
    EXPECT_FALSE(QFile::exists(bandPath));
    EXPECT_NE(ProgramBandTable().Row(1).MhzText, "XX");

    TfmBandsMap editor;
    int band20 = -1, band40 = -1;
    // Finds the rows by their text in column 3, so the test does not depend on where the default
    // table places the bands. A band not found leaves its index at -1.
    for (int i = 0; i < editor.SrcList->topLevelItemCount(); ++i) {
        const QString meters = editor.SrcList->topLevelItem(i)->text(3);
        band20 = meters == "20M" ? i : band20;
        band40 = meters == "40M" ? i : band40;
    }
    ASSERT_GT(band20, band40);
    // Moves 20M up to the place of 40M, which pushes 40M one row down instead of swapping the two.
    editor.MoveRow(band20, band40);
    editor.SrcList->setCurrentItem(editor.SrcList->topLevelItem(0));
    editor.EditRow();
    EXPECT_TRUE(editor.EditPanel->isVisibleTo(&editor));
    // The list is locked while the panel is open, so the row being edited cannot change beneath
    // it.
    EXPECT_FALSE(editor.SrcList->isEnabled());
    editor._Statistic->setChecked(false);
    editor.PanelOk();
    editor.BitBtn1->click();
    EXPECT_TRUE(editor.SaveError().isEmpty()) << editor.SaveError().toStdString();

    // List positions count from 0 and table rows from 1, hence the added one. If 40M stood at list
    // position 2, 20M is now in row 3 and 40M in row 4.
    EXPECT_EQ(ProgramBandTable().Row(band40 + 1).BandName, "20M");
    EXPECT_EQ(ProgramBandTable().Row(band40 + 2).BandName, "40M");
    EXPECT_EQ(ProgramBandTable().Row(1).Statistic, 0);
    EXPECT_EQ(ProgramBandTable().Row(5).Antenna, 3) << "each row number keeps its antenna";
    const QByteArray bytes = FileBytes(bandPath);
    // The file has a fixed size of 21 records of 72 bytes, 1512 in all. Asserted before the
    // comparison, so a wrong length is reported as such.
    ASSERT_EQ(bytes.size(), 21 * 72);
    EXPECT_EQ(bytes, BandTableFile::Encode(ProgramBandTable()));
    TBandTable read;
    ASSERT_TRUE(BandTableFile::Read(bandPath, read));
    EXPECT_EQ(read.Rows(), ProgramBandTable().Rows());
    // Reading the file and encoding it again must give the same bytes, which proves that the
    // reader loses nothing the writer stored.
    EXPECT_EQ(BandTableFile::Encode(read), bytes);
    EXPECT_EQ(FileBytes(antennaPath).size(), 8 * 116);
}

TEST(BandsModesManager, SegmentsAndModesAreEditedThroughTheirModels) {
    AdmLogFixture fixture;
    Scripted dialogs;
    TfmBandsModeMenger manager(fixture.Module().LogConnection(), dialogs);
    BandPlanModel& plan = manager.Plan();
    const int rows = plan.rowCount();

    // A lone sign is refused with a message and the dialog stays open.
    dialogs.steps.push_back([&dialogs](QDialog& d) {
        auto& dialog = dynamic_cast<TfmEdidBandsMenger&>(d);
        dialog.Bands->setEditText("14");
        dialog.Modes->setEditText("SSB");
        dialog.TrcvrMode->setEditText("USB");
        dialog.StartFreq->setText("-");
        dialog.OkButton->click();
        EXPECT_EQ(dialogs.errors, QStringList{"'-' is not a valid integer value"});
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        dialog.StartFreq->setText("14100");
        dialog.EndFreq->setText("14350");
        dialog.Preferred->setText("");
        dialog.OkButton->click();
        return dialog.result();
    });
    // True asks for a new row instead of editing the current one. The return value tells whether
    // the row was stored.
    ASSERT_TRUE(manager.EditFreqModeRow(true));
    ASSERT_EQ(plan.rowCount(), rows + 1);
    // After the insert the grid stands on the new row, so the record is read from the cursor and
    // not from an assumed position.
    const QSqlRecord stored = plan.record(manager.dxDBGrid1->currentIndex().row());
    EXPECT_EQ(stored.value("StartFreq").toInt(), 14100);
    // A preferred frequency left blank is stored as NULL, not as zero, which would read as a real
    // number.
    EXPECT_TRUE(stored.value("Preferred").isNull());
    EXPECT_EQ(stored.value("Bands").toString(), "14");

    // The grid refuses a lone sign too.
    const QModelIndex end = plan.index(0, plan.Column("EndFreq"));
    // An edit in the cell passes the same check as the dialog, but here the model reports it:
    // setData returns false and the text waits in LastRefusal.
    EXPECT_FALSE(plan.setData(end, "+"));
    EXPECT_EQ(plan.LastRefusal(), "'+' is not a valid integer value");

    // Insert then Close leaves no row.
    dialogs.steps.push_back([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(manager.EditFreqModeRow(true));
    EXPECT_EQ(plan.rowCount(), rows + 1);

    ModeListModel& modes = manager.ModeList();
    ASSERT_TRUE(modes.insertRow(0));
    ASSERT_TRUE(modes.setData(modes.index(0, modes.fieldIndex("Mode")), "SSB"));
    ASSERT_TRUE(modes.setData(modes.index(0, modes.fieldIndex("Hide")), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(modes.submitAll());
    const QModelIndex hide = modes.index(0, modes.fieldIndex("Hide"));
    // The change is made through the check state role, as a click on the box would do. It stays
    // pending until PostPending writes it.
    EXPECT_TRUE(modes.setData(hide, Qt::Checked, Qt::CheckStateRole));
    manager.PostPending();
    // A second model on the same connection reads the table afresh, so the value below comes from
    // the database and not from the first model's cache. A ticked box is stored as -1.
    ModeListModel again(fixture.Module().LogConnection());
    EXPECT_EQ(again.data(again.index(0, again.fieldIndex("Hide")), Qt::EditRole).toInt(), -1);
}

namespace {

// Builds the smallest reply the tests need around one offset, which is given as text so that
// fractions and signs arrive just as written.
QByteArray OffsetReply(const char* hours) {
    return QByteArray("<geonames><timezone><countryCode>UA</countryCode><gmtOffset>") + hours +
           "</gmtOffset></timezone></geonames>";
}

} // namespace

TEST(TimeZoneService, CoordinatesAndRepliesAreReadByTheirRules) {
    // The letter passed in is the one that makes a value negative: "10.5S" with S gives -10.5,
    // while "50.45N" with S stays positive. Text without a number gives 0.
    const struct {
        QString text;
        QChar negative;
        double value;
    } coordinates[] = {
        {"50.45N", 'S', 50.45}, {"30.52E", 'W', 30.52}, {"10.5S", 'S', -10.5},
        {"20W", 'W', -20},      {"north", 'S', 0},      {"", 'S', 0},
    };
    for (const auto& c : coordinates)
        EXPECT_DOUBLE_EQ(TimeZoneService::CoordinateValue(c.text, c.negative), c.value)
            << c.text.toStdString();

    using Outcome = TimeZoneService::Outcome;
    // The offset is cut toward zero to whole hours, so 5.5 gives 5 and -3.5 gives -3, not -4. A
    // line with 0 ahead of the document is skipped, but alone it counts as an empty reply. A
    // document without an offset is a bad reply, and a failed request is no answer, whatever its
    // body says.
    const struct {
        HttpResult reply;
        Outcome outcome;
        int hours;
    } replies[] = {
        {{.Ok = true, .Status = 200, .Body = OffsetReply("5.5"), .Error = {}}, Outcome::Offset, 5},
        {{.Ok = true, .Status = 200, .Body = OffsetReply("-3.5"), .Error = {}}, Outcome::Offset, -3},
        {{.Ok = true, .Status = 200, .Body = "0\r\n" + OffsetReply("2"), .Error = {}}, Outcome::Offset, 2},
        {{.Ok = true, .Status = 200, .Body = "0\n", .Error = {}}, Outcome::EmptyReply, 0},
        {{.Ok = true, .Status = 200, .Body = "<geonames><status message=\"user\"/></geonames>", .Error = {}},
         Outcome::BadReply,
         0},
        {{.Ok = false, .Status = 0, .Body = {}, .Error = "refused"}, Outcome::NoAnswer, 0},
        {{.Ok = false, .Status = 503, .Body = "busy", .Error = "503"}, Outcome::NoAnswer, 0},
    };
    for (const auto& r : replies) {
        const TimeZoneService::Answer answer = TimeZoneService::ReadReply(r.reply);
        EXPECT_EQ(answer.Result, r.outcome) << r.reply.Body.toStdString();
        EXPECT_EQ(answer.Hours, r.hours) << r.reply.Body.toStdString();
    }
}

TEST_F(ReferenceEditors, TimeDiffToolFillsEveryCountryAndStopsAtTheFirstNetworkFailure) {
    LoopbackHttpServer server;
    TfmCountryEdit editor(dialogs, true);
    EXPECT_TRUE(editor.btn1.isVisible());
    ReferenceTableFile& countries = editor.Table(ReferenceTableKind::Country);
    // Four rows keep the number of requests small and exact. Rows are taken from the end, so the
    // indexes of those kept do not shift.
    while (countries.RowCount() > 4)
        countries.RemoveRow(countries.RowCount() - 1);
    const QString path = DataFolder::Resolve("db\\CountryDataEx.xml");

    // The server fails: one warning, no row changed, nothing more asked.
    server.Put("/timezone", {.Body = "down", .Status = 500});
    editor.SetTimeZoneService(server.Url(""), "");
    const QString before = countries.Text(0, "TimeDiff");
    editor.btn1.trigger();
    // The trigger returns while the run is still going. The wait below keeps the event loop
    // turning, without which the replies would not be handled, and gives up after ten seconds.
    EXPECT_TRUE(editor.TimeDiffsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.TimeDiffsRunning(); }, 10000));
    // One request for four rows shows that the run ended at the first failure and did not go on to
    // the other three.
    EXPECT_EQ(server.Requests("/timezone"), 1);
    ASSERT_EQ(dialogs.shown.size(), 1) << dialogs.shown.join('\n').toStdString();
    EXPECT_TRUE(
        dialogs.shown[0].startsWith("Update time Diff stopped at " + countries.Text(0, "ARRLPrefix")));
    EXPECT_EQ(countries.Text(0, "TimeDiff"), before);

    // A working service: every row gets the whole hours, and the file has them.
    dialogs.shown.clear();
    server.Put("/timezone", {.Body = OffsetReply("5.5")});
    editor.btn1.trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.TimeDiffsRunning(); }, 10000));
    // The server counts from its start, so the failed request of the first run is still included.
    EXPECT_EQ(server.Requests("/timezone"), 1 + 4);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join('\n').toStdString();
    ReferenceTableFile saved(ReferenceTableKind::Country);
    // Read back from the file, since the run has to save its result itself: no save action is
    // triggered here.
    ASSERT_TRUE(saved.LoadFrom(path));
    ASSERT_EQ(saved.RowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(saved.Value(r, "TimeDiff").toDouble(), 5.0) << r;

    // An answer without an offset names the rows once, at the end.
    server.Put("/timezone", {.Body = "<geonames><status message=\"no user\"/></geonames>"});
    editor.btn1.trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.TimeDiffsRunning(); }, 10000));
    ASSERT_EQ(dialogs.shown.size(), 1);
    // The last row's prefix can be in the message only if the run got that far.
    EXPECT_TRUE(dialogs.shown[0].contains(countries.Text(3, "ARRLPrefix")));
}

TEST_F(ReferenceEditors, RecordDialogTimeDiffButtonAsksTheServiceAndKeepsTheValueOnFailure) {
    LoopbackHttpServer server;
    server.Put("/timezone", {.Body = OffsetReply("-3.5")});
    TfmCountryEdit editor(dialogs, false);
    editor.SetTimeZoneService(server.Url(""), "");
    editor.SetCurrentRow(ReferenceTableKind::Country, 0);
    QStringList shownTimeDiffs;
    const auto pressTimeDiff = [&](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_TRUE(dialog.btn1->toolTip().endsWith(server.Url("")));
        // Neither reply yields 7, so the value tells apart a field that was filled from one left
        // alone. The wait below ends on whichever comes first, a changed field or a message.
        dialog.TimeDiff->setText("7");
        dialog.btn1->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dialog.TimeDiff->text() != "7" || !dialogs.shown.isEmpty(); }, 10000));
        shownTimeDiffs << dialog.TimeDiff->text();
        return int(QDialog::Rejected);
    };
    dialogs.steps.push_back(pressTimeDiff);
    editor.EditCountry.trigger();
    server.Put("/timezone", {.Body = "down", .Status = 500});
    dialogs.steps.push_back(pressTimeDiff);
    editor.EditCountry.trigger();
    // The first press turns -3.5 into -3. The second meets the failing server, so the typed 7
    // stays and the single message comes from that press.
    EXPECT_EQ(shownTimeDiffs, QStringList({"-3", "7"}));
    EXPECT_EQ(dialogs.shown, QStringList({"Error update time diff"}));
}

TEST_F(ReferenceEditors, NewGroupOffersOneInsertPerCallOfTheClipboard) {
    TfmCountryEdit editor(dialogs, true);
    EXPECT_TRUE(editor.Newgroup1.isVisible());
    QStringList called, offered;
    // Records each call the editor announces, to be compared with the calls the dialogs offer:
    // both must name the same ones in the same order.
    editor.SetCalling = [&](const QString& call) { called << call; };
    const auto cancel = [&](QDialog& d) {
        offered << dynamic_cast<ReferenceRecordDialog&>(d).Callsign->text();
        return int(QDialog::Rejected);
    };
    // The word between calls becomes a comma in either letter case, and "Island" is shortened to
    // "Isl,", which is not offered as a call. In the last case there is nothing to split at, so no
    // dialog opens and the text stays as it was.
    const struct {
        QString clipboard;
        QStringList calls;
        QString rewritten;
    } cases[] = {
        {"UA1AAA and R2BB", {"UA1AAA", "R2BB"}, "UA1AAA , R2BB"},
        {"UA1AAA AND KL7XX, Island", {"UA1AAA", "KL7XX"}, "UA1AAA , KL7XX, Isl,"},
        {"UA1AAA", {}, "UA1AAA"},
    };
    for (const auto& c : cases) {
        called.clear();
        offered.clear();
        // Four steps are more than any case uses, so a dialog too many would be recorded in
        // offered and fail the comparison. Assigning also throws away those left by the case
        // before.
        dialogs.steps.assign(4, cancel);
        editor.FClipboardText = c.clipboard;
        editor.Newgroup1.trigger();
        EXPECT_EQ(editor.FClipboardText, c.rewritten);
        EXPECT_EQ(called, c.calls) << c.clipboard.toStdString();
        EXPECT_EQ(offered, c.calls) << c.clipboard.toStdString();
    }
    // OK stores the call offered.
    const int rows = editor.Table(ReferenceTableKind::UniqueCalls).RowCount();
    // Replaces the cancel steps left over from the loop, which would otherwise be taken first and
    // store nothing.
    dialogs.steps.assign(2, [](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        dialog.OkButton->click();
        return dialog.result();
    });
    editor.FClipboardText = "UA1AAA and R2BB";
    editor.Newgroup1.trigger();
    EXPECT_EQ(editor.Table(ReferenceTableKind::UniqueCalls).RowCount(), rows + 2);
    EXPECT_EQ(UniqueCallList().Count(), rows + 2);
}

TEST_F(ReferenceEditors, GlobalEditWritesTheCheckedColumnsOfTheSelectedRows) {
    TfmCountryEdit editor(dialogs, false);
    ReferenceTableFile& uniques = editor.Table(ReferenceTableKind::UniqueCalls);
    const int a = 2, b = 5, other = 3;
    // All three rows start with a valid date, so an emptied one and an untouched one can be told
    // apart after the save.
    for (int r : {a, b, other})
        uniques.SetValue(r, "StartDate", QDate(2020, 1, 1));
    const QString otherCountry = uniques.Text(other, "Country");
    // Builds a selection of several separate rows. The indexes are gathered first because moving
    // the cursor resets the selection. Only then are the rows added to it, each across its full
    // width.
    const auto select = [&](QList<int> rows) {
        QTableView* grid = editor.Grid(ReferenceTableKind::UniqueCalls);
        QModelIndexList indexes;
        for (int r : rows) {
            editor.SetCurrentRow(ReferenceTableKind::UniqueCalls, r);
            indexes << grid->currentIndex();
        }
        editor.SetCurrentRow(ReferenceTableKind::UniqueCalls, rows.front()); // selects only that row
        for (const QModelIndex& index : indexes)
            grid->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };

    // One selected row: nothing happens.
    select({a});
    editor.GlobalEdit.trigger();
    EXPECT_TRUE(dialogs.steps.empty());

    select({a, b});
    dialogs.steps.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<TfmCountryGlobalEdit&>(d);
        // Country gets a text but its box is off, and DXCC has both. Only the second may be
        // written, since the box decides and not the content of the field.
        dialog.cbCountry->setChecked(false);
        dialog.cbDXCC->setChecked(true);
        dialog.DXCC->setText("999");
        dialog.Country->setText("Not written");
        dialog.cbStartDate->setChecked(true);
        // The date has two boxes: one says that the column is written, the other whether there is
        // a date at all. With the first on and the second off, the stored dates are cleared.
        dialog.StartDateChecked->setChecked(false);
        dialog.BitBtn1->click();
        return dialog.result();
    });
    editor.GlobalEdit.trigger();
    ASSERT_TRUE(dialogs.steps.empty());
    ReferenceTableFile saved(ReferenceTableKind::UniqueCalls);
    ASSERT_TRUE(saved.Load());
    for (int r : {a, b}) {
        EXPECT_EQ(saved.Value(r, "DXCC").toInt(), 999) << r;
        EXPECT_NE(saved.Text(r, "Country"), "Not written");
        EXPECT_FALSE(saved.Value(r, "StartDate").isValid()) << r;
    }
    // Row 3 lies between the selected rows 2 and 5, so this also shows that the rows in between
    // are not treated as selected.
    EXPECT_EQ(saved.Text(other, "Country"), otherCountry);
    EXPECT_NE(saved.Value(other, "DXCC").toInt(), 999);
    EXPECT_TRUE(saved.Value(other, "StartDate").isValid());
}

TEST_F(ReferenceEditors, ExportWritesTheShownTabAndPagesOpenWithTheirAddresses) {
    TfmCountryEdit editor(dialogs, false);
    editor.Tabs->setCurrentIndex(2);
    QString proposed;
    const QString target = env.Home() + "countries.xlsx";
    // Starts from the standard set and replaces the two dialogs that would wait for an operator or
    // start another program. The set must be handed over before the export is triggered.
    TDXGridActionList::UserDialogs userDialogs = TDXGridActionList::UserDialogs::Standard();
    userDialogs.ChooseExportFile = [&](QWidget*, const QString& name) {
        proposed = name;
        return target;
    };
    QStringList opened;
    userDialogs.OpenFile = [&](const QString& file) { opened << file; };
    editor.GridActions(ReferenceTableKind::Country)->SetUserDialogs(userDialogs);
    editor.PrintCountry.trigger();
    EXPECT_EQ(proposed, "CountryDataEx.xlsx");
    EXPECT_EQ(opened, QStringList({target}));
    const QList<QStringList> rows = XlsxSheetReader(target).Rows();
    // The sheet has one line of headings above the records, hence the added one.
    ASSERT_EQ(rows.size(), editor.Table(ReferenceTableKind::Country).RowCount() + 1);
    EXPECT_EQ(rows[0].value(0), "DXCC Prefix");

    QList<QUrl> urls;
    editor.OpenUrl = [&](const QUrl& url) { urls << url; };
    // The call is given with blanks around it and in small letters. The address below has it
    // trimmed and in capitals, with month and day filled to two digits.
    editor.SetCallAndDate(" ua1aaa/p ", QDate(2023, 5, 2));
    editor.ToolButton44.trigger();
    editor.actCountryFileRevisionHistory.trigger();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].path(), "/test.php");
    EXPECT_EQ(urls[0].scheme(), "https");
    EXPECT_EQ(urls[0].query(), "call=UA1AAA/P&year=2023&month=05&day=02");
    EXPECT_EQ(urls[1].path(), "/cty/history.htm");
}

TEST_F(ReferenceEditors, RecordDialogsShowCoordinatesWithFourDecimalsInTheChosenLanguage) {
    // The Russian language file of the data folder, as the program ships it or the user adds it.
    QFile language(env.Home() + "LanguageFile");
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    // The text before the equals sign is the English caption, including its colon where it has
    // one. The file must be closed before the editor is built, so that the text is on disk when it
    // is read.
    language.write(QStringLiteral("Latitude:=Широта:\nLongitude:=Долгота:\nCancel=Отмена\n").toUtf8());
    language.close();
    TAdm adm({"vornik"});
    adm.Language = 1;
    SetAdm(&adm);
    // The program keeps a pointer to the local object, so it must be withdrawn on each way out, a
    // failed assertion included. The guard is declared after the object and therefore runs before
    // that is destroyed.
    const auto unset = qScopeGuard([] { SetAdm(nullptr); });

    TfmCountryEdit editor(dialogs, false);
    const int row = CountryRow(editor, "DL");
    ASSERT_GE(row, 0);
    const QString stored = editor.Table(ReferenceTableKind::Country).Text(row, "Latitude");
    editor.SetCurrentRow(ReferenceTableKind::Country, row);
    QString shown, label, cancel;
    dialogs.steps.push_back([&](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        // The number and the hemisphere sit in two widgets. They are joined here so that one
        // pattern can check both.
        shown = dialog.Latitude->text() + dialog.cLatitude->currentText();
        for (const QLabel* text : dialog.findChildren<QLabel*>())
            if (text->text().startsWith(QStringLiteral("Широта")))
                label = text->text();
        cancel = dialog.CancelButton->text();
        return int(QDialog::Rejected);
    });
    editor.EditCountry.trigger();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{4}[NS]$").match(shown).hasMatch()) << shown.toStdString();
    // The last character is the hemisphere letter and is cut off on both sides. Four decimals may
    // change how the number looks but not its value.
    EXPECT_DOUBLE_EQ(shown.chopped(1).toDouble(), stored.chopped(1).toDouble()) << stored.toStdString();
    EXPECT_EQ(label, QStringLiteral("Широта:"));
    EXPECT_EQ(cancel, QStringLiteral("Отмена"));

    struct Case {
        const char* number;
        const char* shown;
    };
    // Numbers are trimmed and rounded to four decimals: 0.12344 goes down to 0.1234 and 0.12346 up
    // to 0.1235. Text that is not a number comes back as it is, so an odd entry is not turned into
    // zero.
    for (const Case& c : {Case{"52.5", "52.5000"}, Case{" 0.12344 ", "0.1234"}, Case{"0.12346", "0.1235"},
                          Case{"180", "180.0000"}, Case{"", ""}, Case{"n/a", "n/a"}})
        EXPECT_EQ(ReferenceRecordRows::FormatCoordinate(c.number), c.shown) << c.number;
}
