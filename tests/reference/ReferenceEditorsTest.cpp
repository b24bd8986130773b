// The reference-table editor, its record dialogs and pickers, the band-table
// editor and the band-plan manager, run offscreen as the operator uses them.
#include "AdmLogFixture.h"
#include "TestEnvironment.h"
#include "core/AntennaTable.h"
#include "core/BandTableFile.h"
#include "core/FrequencyConversion.h"
#include "data/BandPlanModel.h"
#include "data/ModeListModel.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferencePicker.h"
#include "reference/ReferenceTableModel.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"
#include "reference/TfmBandsMap.h"
#include "reference/TfmBandsModeMenger.h"
#include "reference/TfmCountryEdit.h"
#include "widgets/OperatorDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs each modal window through the next script step.
class Scripted : public OperatorDialogs {
public:
    bool Confirm(const QString& text) override {
        asked << text;
        return true;
    }
    bool WarnYesNo(const QString& text) override { return Confirm(text); }
    void ShowMessage(const QString& text) override { shown << text; }
    void ShowWarning(const QString& text) override { shown << text; }
    void ShowError(const QString& text) override { errors << text; }
    int ExecModal(QDialog& dialog) override {
        if (steps.empty())
            return QDialog::Rejected;
        auto step = steps.front();
        steps.erase(steps.begin());
        return step(dialog);
    }
    std::vector<std::function<int(QDialog&)>> steps;
    QStringList asked, shown, errors;
};

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TFindTerritory LookUp(const QString& call, const QDate& date = QDate(2023, 5, 2)) {
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    finder.SetDaylightSource([] { return false; });
    TFindTerritory t;
    finder.FindTerritory(call, date, t);
    return t;
}

class ReferenceEditors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DataFolder::EnsureSeeded());
        ASSERT_TRUE(LoadCountryTable());
        ASSERT_TRUE(LoadUniqueCallsTable());
        ASSERT_TRUE(LoadProvinceTable());
    }
    // The editor's country row of a DXCC prefix.
    static int CountryRow(TfmCountryEdit& editor, const QString& prefix) {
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
    while (row < countries.RowCount() && countries.Value(row, "EndDate").isValid() &&
           countries.Value(row, "EndDate").toDate() < QDate(2023, 5, 2))
        ++row;
    const QString prefix = countries.Text(row, "ARRLPrefix");
    editor.SetCurrentRow(ReferenceTableKind::Country, row);
    dialogs.steps.push_back([](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "Edit");
        dialog.Country->setText("Edited Test");
        dialog.Mask->addItem("ZZ9[A-Z]{1,3}");
        dialog.OkButton->click();
        return dialog.result();
    });
    editor.EditCountry.trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();

    // Restart the tables from the data folder's files.
    ASSERT_TRUE(LoadCountryTable());
    TerritoryFinder finder(CountryPrefixes(), ProvincePrefixes(), UniqueCallList(), {});
    TFindTerritory t;
    ASSERT_TRUE(finder.FindCountryByCallsign("ZZ9ABC", QDate(2023, 5, 2), t));
    EXPECT_EQ(t.Country, "Edited Test");
    const QByteArray file = FileBytes(DataFolder::Resolve("db\\CountryDataEx.xml"));
    EXPECT_TRUE(file.contains("ARRLPrefix=\"FH[C]\"")) << "the file keeps its own prefix spelling";
    EXPECT_TRUE(file.contains("ZZ9[A-Z]{1,3}"));
    ReferenceTableFile saved(ReferenceTableKind::Country);
    ASSERT_TRUE(saved.Load());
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
    countries.SetValue(row, "PrefixList", "3Y[A-Z]{1,3}|3Y 9");
    editor.SetCurrentRow(ReferenceTableKind::Country, row);
    QStringList offered;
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
    dialogs.steps.push_back([](QDialog& d) { return int(QDialog::Rejected) + 0 * d.result(); });
    EXPECT_FALSE(editor.AddUniqueCall());
    EXPECT_EQ(editor.Table(ReferenceTableKind::UniqueCalls).RowCount(), rows);

    dialogs.steps.push_back([this](QDialog& d) {
        auto& dialog = dynamic_cast<ReferenceRecordDialog&>(d);
        EXPECT_EQ(dialog.windowTitle(), "add");
        EXPECT_EQ(dialog.Callsign->text(), "R1FJZZ");
        EXPECT_TRUE(dialog.Country->text().isEmpty());
        // The country comes from the picker, positioned by its search box.
        dialogs.steps.push_back([](QDialog& p) {
            auto& picker = dynamic_cast<TfmARRLlist&>(p);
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
    const TFindTerritory t = LookUp("R1FJZZ");
    EXPECT_TRUE(t.ARRLPrefix.startsWith("R1F")) << t.ARRLPrefix.toStdString();
    EXPECT_TRUE(editor.eContry2->text().startsWith("R1F"));
}

TEST_F(ReferenceEditors, DeleteReachesTheFileOnlyWithSave) {
    TfmCountryEdit editor(dialogs, false);
    const QString path = DataFolder::Resolve("db\\UniqueCalls.xml");
    const QByteArray before = FileBytes(path);
    const int rows = editor.Table(ReferenceTableKind::UniqueCalls).RowCount();
    editor.SetCurrentRow(ReferenceTableKind::UniqueCalls, 0);
    editor.DeleteUniqueCalls.trigger();
    EXPECT_EQ(editor.Table(ReferenceTableKind::UniqueCalls).RowCount(), rows - 1);
    EXPECT_EQ(FileBytes(path), before);
    editor.SaveUniqueCalls.trigger();
    EXPECT_EQ(UniqueCallList().Count(), rows - 1);
}

TEST_F(ReferenceEditors, MaintenanceToolsShowOnlyWhenUnlocked) {
    TfmCountryEdit locked(dialogs, false);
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
    EXPECT_FALSE(picker.Grid->model()->flags(picker.Grid->model()->index(0, 0)) & Qt::ItemIsEditable);
    picker.SearchBox->setText("ua");
    EXPECT_EQ(picker.SearchBox->text(), "UA");
    const int chosen = picker.ChosenRow();
    ASSERT_GE(chosen, 0);
    EXPECT_TRUE(countries.Text(chosen, "ARRLPrefix").startsWith("UA"));
    picker.SearchBox->setText("UA#NONE");
    EXPECT_EQ(picker.ChosenRow(), chosen) << "no match leaves the row";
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
    ProgramBandTable() = TBandTable();
    ProgramAntennaTable() = TAntennaTable();
    ProgramBandTable().Row(5).Antenna = 3;
    const QString bandPath = DataFolder::Resolve("BandsMapN.dat");
    const QString antennaPath = DataFolder::Resolve("AntenaMap.dat");
    QFile::remove(bandPath);
    {
        TfmBandsMap editor;
        editor.SrcList->setCurrentItem(editor.SrcList->topLevelItem(0));
        editor.EditRow();
        editor._MHz->setText("XX");
        editor.PanelOk();
        editor.BitBtn2->click(); // Close: nothing stored
    }
    EXPECT_FALSE(QFile::exists(bandPath));
    EXPECT_NE(ProgramBandTable().Row(1).MhzText, "XX");

    TfmBandsMap editor;
    int band20 = -1, band40 = -1;
    for (int i = 0; i < editor.SrcList->topLevelItemCount(); ++i) {
        const QString meters = editor.SrcList->topLevelItem(i)->text(3);
        band20 = meters == "20M" ? i : band20;
        band40 = meters == "40M" ? i : band40;
    }
    ASSERT_GT(band20, band40);
    editor.MoveRow(band20, band40);
    editor.SrcList->setCurrentItem(editor.SrcList->topLevelItem(0));
    editor.EditRow();
    EXPECT_TRUE(editor.EditPanel->isVisibleTo(&editor));
    EXPECT_FALSE(editor.SrcList->isEnabled());
    editor._Statistic->setChecked(false);
    editor.PanelOk();
    editor.BitBtn1->click();
    EXPECT_TRUE(editor.SaveError().isEmpty()) << editor.SaveError().toStdString();

    EXPECT_EQ(ProgramBandTable().Row(band40 + 1).BandName, "20M");
    EXPECT_EQ(ProgramBandTable().Row(band40 + 2).BandName, "40M");
    EXPECT_EQ(ProgramBandTable().Row(1).Statistic, 0);
    EXPECT_EQ(ProgramBandTable().Row(5).Antenna, 3) << "each row number keeps its antenna";
    const QByteArray bytes = FileBytes(bandPath);
    ASSERT_EQ(bytes.size(), 21 * 72);
    EXPECT_EQ(bytes, BandTableFile::Encode(ProgramBandTable()));
    TBandTable read;
    ASSERT_TRUE(BandTableFile::Read(bandPath, read));
    EXPECT_EQ(read.Rows(), ProgramBandTable().Rows());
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
    ASSERT_TRUE(manager.EditFreqModeRow(true));
    ASSERT_EQ(plan.rowCount(), rows + 1);
    const QSqlRecord stored = plan.record(manager.dxDBGrid1->currentIndex().row());
    EXPECT_EQ(stored.value("StartFreq").toInt(), 14100);
    EXPECT_TRUE(stored.value("Preferred").isNull());
    EXPECT_EQ(stored.value("Bands").toString(), "14");

    // The grid refuses a lone sign too.
    const QModelIndex end = plan.index(0, plan.Column("EndFreq"));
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
    EXPECT_TRUE(modes.setData(hide, Qt::Checked, Qt::CheckStateRole));
    manager.PostPending();
    ModeListModel again(fixture.Module().LogConnection());
    EXPECT_EQ(again.data(again.index(0, again.fieldIndex("Hide")), Qt::EditRole).toInt(), -1);
}
