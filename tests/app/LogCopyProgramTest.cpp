// Copying and bulk editing from the running program's grids: the items of
// the log grid's and the previous-contacts grid's menus, the copies counted
// by the worked index, and the satellite panel's choices kept between runs.
#include "ProgramFixture.h"
#include "app/NewQsoPanel.h"
#include "app/SatellitePanelCommand.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/TfmCopyAnotherLog.h"
#include "logbook/edit/TfmGlobalEdit.h"
#include "logbook/entry/TfmAddNewQSOpanel.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/LookupModule.h"
#include "lookup/PreviousContactsPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Drives the running program through its menu actions and checks the outcome in the log tables,
// the worked index and the grids' selections. SetUp leaves two logs of one set: the current log
// with three contacts, DL1AAA twice and DL2BBB once, and an empty one named Portable. A dialog is
// answered through dialogs_.modal, which must be set before the action that opens it is triggered.
// The expected counts in the copy and global edit tests build on this start, so another contact in
// SetUp changes them.
class LogCopyProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        // A second log of the same set, counted by the worked index once the log is opened again.
        LogConfig portable;
        portable.LogName = "Portable";
        portable.CallSign = "UA3AAA/P";
        portable.LogSet = adm_->CurrentLog.LogSet;
        // Add returns the stored entry, whose LogFileName CreateLogTable and PortableCount need,
        // so the result is kept and not the config passed in.
        portable_ = LogList(adm_->LogWorkQuery()).Add(portable, QDateTime(QDate(2024, 2, 2), QTime(12, 0)));
        adm_->CreateLogTable(portable_.LogFileName, portable_.LogSet);
        window_->OpenCurrentLog();
        for (const char* call : {"DL1AAA", "DL2BBB", "DL1AAA"})
            keys_ << Save(call);
    }

    qint64 Save(const QString& call) {
        QsoRecord qso;
        qso.CallSign = call;
        // The date grows with the number of keys saved so far, giving 1, 2 and 3 March, so the two
        // DL1AAA contacts differ by day.
        qso.QSODate = QDate(2024, 3, 1 + int(keys_.size()));
        qso.QSOTime = QStringLiteral("10:15");
        qso.QSOBand = QStringLiteral("14.025");
        qso.QSOMode = QStringLiteral("CW");
        qso.DXCCPrefix = QStringLiteral("DL");
        qso.MainPrefix = QStringLiteral("DL");
        return SaveShown(qso);
    }
    qint64 Worked(const QString& prefix) const {
        // Band 0 sets no limit on the band, and the number covers the logs of the set together,
        // not just the current one.
        return program_->Lookup()->WorkedIndex().Index().Contacts(prefix, 0, QString(), ValidDxFilter::All);
    }
    qint64 PortableCount() const {
        return LogTableWriter(adm_->LogWorkQuery(), portable_.LogFileName).RecordCount();
    }
    static QAction* Item(QWidget& grid, const QString& name) {
        for (QAction* item : grid.actions()) {
            if (item->objectName() == name)
                return item;
        }
        return nullptr;
    }
    // The previous contacts of the call in every log of the set, all selected.
    void SelectPreviousContacts(const QString& call) {
        // Ticked before the search runs, because the search has to take in Portable as well as the
        // current log.
        window_->PreviousContacts->Findalllog.setChecked(true);
        window_->PreviousContacts->FindPreviousQsos(call, true);
        window_->DBGrid2->selectAll();
    }
    static std::function<int(QDialog&)> CopyInto(const QString& log) {
        // The log name is captured by value because the handler runs after this function has
        // returned. The reference cast throws if another kind of dialog opens, which fails the
        // test.
        return [log](QDialog& dialog) {
            auto& copy = dynamic_cast<TfmCopyAnotherLog&>(dialog);
            const QList<QListWidgetItem*> found = copy.ACONFIG->findItems(log, Qt::MatchExactly);
            EXPECT_EQ(found.size(), 1);
            if (!found.isEmpty())
                copy.ACONFIG->setCurrentItem(found.first());
            copy.CopyButton->click();
            return copy.result();
        };
    }

    LogConfig portable_;
    QList<qint64> keys_;
};

TEST_F(LogCopyProgramTest, BothGridsCopyTheirSelectionAndTheWorkedIndexCountsTheCopies) {
    ASSERT_EQ(Worked("DL"), 3);
    QAction* copy = Item(*window_->DBGrid1, "CopyAnotherLog");
    ASSERT_NE(copy, nullptr);
    LogGridView& grid = *window_->DBGrid1;
    // Select adds to the selection and Rows widens the cell in column 0 to its whole row, so both
    // contacts end up selected.
    for (qint64 key : {keys_[0], keys_[1]})
        grid.selectionModel()->select(window_->LogModel().index(window_->LogModel().RowOfKey(key), 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.modal = CopyInto("Portable");
    copy->trigger();
    EXPECT_EQ(dialogs_.asked.count("Copy 2 record(s) to 'Portable' log ?"), 2) << "asked twice";
    EXPECT_EQ(PortableCount(), 2);
    // 3 originals plus 2 copies: the index follows without the log being opened again.
    EXPECT_EQ(Worked("DL"), 5);
    EXPECT_TRUE(grid.SelectedKeys().isEmpty());

    // The previous contacts of DL1AAA lie in both logs; each is copied from its own.
    SelectPreviousContacts("DL1AAA");
    // Two DL1AAA contacts in the current log and the copy of the first one in Portable make 3
    // rows.
    ASSERT_EQ(window_->DBGrid2->model()->rowCount(), 3);
    QAction* copyPrevious = Item(*window_->DBGrid2, "CopyAnotherLog1");
    ASSERT_NE(copyPrevious, nullptr);
    copyPrevious->trigger();
    // The 3 rows join the 2 already there. Portable's own DL1AAA is among them and is copied into
    // Portable once more.
    EXPECT_EQ(PortableCount(), 5);
    EXPECT_EQ(Worked("DL"), 8);
    EXPECT_TRUE(window_->DBGrid2->selectionModel()->selectedRows().isEmpty());

    // No to the question copies nothing.
    SelectPreviousContacts("DL2BBB");
    // DL2BBB lies once in each log, hence 2 in the question. The key has to match the question's
    // text, count included, for the refusal to apply.
    dialogs_.answers.insert("Copy 2 record(s) to 'Portable' log ?", false);
    copyPrevious->trigger();
    EXPECT_EQ(PortableCount(), 5);
    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
}

TEST_F(LogCopyProgramTest, GlobalEditWorksOnThePreviousContactsSelection) {
    SelectPreviousContacts("DL1AAA");
    ASSERT_EQ(window_->DBGrid2->selectionModel()->selectedRows().size(), 2);
    QAction* globalEdit = Item(*window_->DBGrid2, "GlobalEditRepeat");
    ASSERT_NE(globalEdit, nullptr);
    dialogs_.modal = [](QDialog& dialog) {
        auto& edit = dynamic_cast<TfmGlobalEdit&>(dialog);
        // The window reports 2 when opened from the previous contacts and 1 when opened from the
        // log grid.
        EXPECT_EQ(edit.SourceGrid(), 2);
        edit.cbName->setChecked(true);
        edit.eName->setText("Hans");
        edit.ApplyButton->click();
        return edit.result();
    };
    globalEdit->trigger();
    for (qint64 key : {keys_[0], keys_[2]})
        EXPECT_EQ(adm_->CurrentLogWriter().Read(key)->OMName, "Hans");
    EXPECT_EQ(adm_->CurrentLogWriter().Read(keys_[1])->OMName, "") << "not in the selection";
    EXPECT_EQ(window_->DBGrid2->model()->rowCount(), 2) << "the previous contacts are shown again";
    EXPECT_TRUE(window_->DBGrid2->selectionModel()->selectedRows().isEmpty());
}

TEST_F(LogCopyProgramTest, TheSatellitePanelShowsTheLastChoicesAfterARestart) {
    WriteDataFile("Satelite.dat", "AO-7\nRS-44\nSO-50\n");
    WriteDataFile("SateliteMode.dat", "V/U\nU/V\n");
    SatellitePanelCommand* command = program_->SatellitePanel();
    command->AddNewQSOPanelSatelite.trigger();
    ASSERT_NE(command->Panel(), nullptr);
    command->Panel()->cboxSatelite->setCurrentText("SO-50");
    command->Panel()->cboxSatelitemode->setCurrentText("U/V");
    command->Panel()->close();
    // Lets the event loop handle what the close has queued before the program is stopped.
    QTest::qWait(0);

    StopProgram();
    StartProgram();
    command = program_->SatellitePanel();
    command->AddNewQSOPanelSatelite.trigger();
    ASSERT_NE(command->Panel(), nullptr);
    // Fields has a value while the panel is open, so it is read before any close. SAT was not
    // chosen above; it comes with the satellite.
    const SatelliteFields fields = *command->Fields();
    EXPECT_EQ(fields.SatName, "SO-50");
    EXPECT_EQ(fields.SatMode, "U/V");
    EXPECT_EQ(fields.PropMode, "SAT");
}

} // namespace
