// The entered call's standing per award, as the operator sees it on the
// "Statistic" page while typing: a block per award, a yellow block and field
// for a district not yet entered, and the log grid narrowed to the contacts
// behind a double-clicked cell.
#include "ProgramFixture.h"
#include "app/AwardStatisticCommands.h"
#include "app/NewQsoPanel.h"
#include "awards/TfmAwardsUnitNew.h"
#include "awards/TfmShowDiplomRules.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/edit/LogGridEditing.h"
#include "logbook/edit/TfmEditQso.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/grid/LogGridModel.h"
#include "lookup/TfmNewQSOawardsstatisticN.h"
#include "widgets/AwardCodePictures.h"

#include "XlsxSheetReader.h"

#include <QDesktopServices>
#include <QPrintPreviewDialog>
#include <QFileInfo>
#include <QUrl>
#include <QGroupBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The spreadsheet files the program hands to the desktop to open.
class SheetsOpened : public QObject {
    Q_OBJECT
public:
    // Registers this object for the "file" scheme, so a file URL opened through QDesktopServices
    // lands in Open instead of starting a desktop application. Qt finds the method by its name,
    // which is why Open has to stay a slot of a Q_OBJECT class.
    SheetsOpened() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The handler table belongs to the whole process. Without this, a later file URL would still
    // be sent to an object that no longer exists.
    ~SheetsOpened() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList paths;
public slots:
    void Open(const QUrl& url) { paths.append(url.toLocalFile()); }
};

// Fixture with a fixed set of awards and contacts. A test first calls Prepare, which starts the
// program and fills the database, and then either types a contact with Enter or opens the awards
// manager from the menu. The counts and cell texts expected in the tests follow from the rows
// written in Prepare, so a change there has to be traced through the tests.
class AwardStatisticProgramTest : public ProgramFixture {
protected:
    // Looks the object up at each call and dereferences it at once, so it can be used only after
    // StartProgram has created window_.
    AwardStatisticCommands& Commands() const { return *window_->findChild<AwardStatisticCommands*>(); }
    TfmNewQSOawardsstatisticN& Statistic() const { return *Commands().Window(); }

    // Writes two awards on the State field and three contacts. MO-01 is worked on 14 CW without a
    // received card and on 7 SSB with one; MO-02 is worked on 14 CW without a card.
    void Prepare() {
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
        const SqlExecutor& awards = adm_->AwardsWorkQuery();
        awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, ValidDXCC, UseLog, UseeQSL, "
                    "UseeLotW, UseeQSLcc) VALUES (7, 'Districts', 'State', 'OTHER', -1, 'UA', 1, -1, 0, 0)");
        awards.Exec("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, UseLog) "
                    "VALUES (8, 'Far away', 'State', 'OTHER', -1, 1)");
        // Limits award 8 to VK. The contacts and entered calls here are UA, so the tests can
        // expect a single block and a single award in the chooser; a second one would mean that
        // the country limit was ignored.
        awards.Exec("UPDATE Statistic SET ValidDXCC = 'VK' WHERE Id = 8");
        // MO-01 is the one listed item at first. MO-02 is worked but unlisted, and tests that need
        // it in the list insert it themselves.
        awards.Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (7, 'MO-01', 'Arbat')");
        // The last two arguments are "card sent" and "card received". This contact has a sent card
        // only, which must still count as worked and not as confirmed.
        Save("UA3BBB", "MO-01", 14.0, "CW", true, false);
        Save("UA3BBC", "MO-01", 7.0, "SSB", false, true);
        Save("UA3BBD", "MO-02", 14.0, "CW", false, false);
        // The page has to be the current one, as a block on a hidden tab would never pass the
        // isVisible check.
        window_->PageControl1->setCurrentWidget(Commands().TabSheetStatistic);
    }

    // Stores one UA contact with a fixed date and time. The application sheet and the auto credit
    // for UA3BBD refer to that same date, 2024-05-01, and the credit also to 10:00.
    void Save(const QString& call, const QString& state, double band, const QString& mode, bool sent, bool card) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = QDate(2024, 5, 1);
        qso.QSOTime = "10:00";
        // The band is kept both as text and as a number; QString::number(14.0) gives "14", without
        // a decimal part.
        qso.QSOBand = QString::number(band);
        qso.DigiBand = band;
        qso.QSOMode = mode;
        qso.DXCCPrefix = "UA";
        qso.MainPrefix = "UA3";
        qso.State = state;
        qso.QSLSent = sent;
        qso.QSLSentAdv = sent ? "T" : "N";
        qso.QSLRec = card;
        SaveShown(qso);
    }

    // Types the call and the district as the operator does, on 20 m CW.
    void Enter(const QString& call, const QString& district) {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        // Starts from an empty entry, because keyClicks adds to what a field already holds.
        panel.EmptyQSO.trigger();
        panel.Band.setCurrentText("14");
        panel.Mode.setCurrentText("CW");
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        // The call is analysed while the event loop runs, and a filled prefix label shows that it
        // is done. The district is typed after that, so the country of the call is already known.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.mDxPrefix.text().isEmpty(), 10000);
        panel.State.setFocus();
        QTest::keyClicks(&panel.State, district);
    }

    // Returns the first table inside the block, or null if there is none; the tests dereference
    // the result directly.
    QTableWidget* Grid(QGroupBox* box) const { return box->findChild<QTableWidget*>(); }
};

} // namespace

// Goes through the three views of one block: a row per mode, a single row for all modes, and the
// log grid filtered by a double click.
TEST_F(AwardStatisticProgramTest, TheEnteredCallsDistrictShowsWhereItStandsPerBandAndMode) {
    Prepare();
    // Switched off before the entry, since the entered mode is CW and the SSB row is expected as
    // well.
    Statistic().Showonlycurrentmode2.setChecked(false);
    Enter("UA3XYZ", "MO-01");
    // The middle number is the award Id from Prepare and the last part is the district. The first
    // number is 1 here, and the next test expects 0 when the district is empty.
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[1,7,MO-01]"), 10000);
    QTRY_COMPARE(Statistic().Blocks().size(), 1);
    QGroupBox* box = Statistic().Blocks().first();
    // A block added to the shown page appears once the event loop has run.
    QTRY_VERIFY(box->isVisible());
    EXPECT_EQ(box->title(), "[State] Districts [Current log]");
    QTableWidget* grid = Grid(box);
    // The value, then a column for each band of the statistics (60 m last).
    ASSERT_EQ(grid->columnCount(), 13);
    // Row 0 is the heading: the district itself, then the bands. 7 stands in column 3 and 14 in
    // column 5.
    EXPECT_EQ(grid->item(0, 0)->text(), "MO-01");
    EXPECT_EQ(grid->item(0, 5)->text(), "14");
    // The heading, CW and SSB. The assertion stops the test before item() could return null for a
    // missing row.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), "CW");
    // From UA3BBB, worked on 14 CW with no card received.
    EXPECT_EQ(grid->item(1, 5)->text(), "Wkd.");
    EXPECT_EQ(grid->item(2, 0)->text(), "SSB");
    // From UA3BBC on 7 SSB, whose card was received. The CW cell of the same band stays empty, so
    // a confirmation does not spill over to another mode.
    EXPECT_EQ(grid->item(2, 3)->text(), "Cfm");
    EXPECT_EQ(grid->item(1, 3)->text(), "");
    // The default design draws the status codes as pictures.
    auto* pictures = qobject_cast<AwardCodeDelegate*>(grid->itemDelegate());
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->Pictures());

    // The summary row keeps the strongest standing of every mode.
    Statistic().Showforalltypesofmodulations1.trigger();
    // Two rows are the heading and "all". The check for an empty list comes first because first()
    // on an empty list is not allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!Statistic().Blocks().isEmpty() && Grid(Statistic().Blocks().first())->rowCount() == 2,
                             10000);
    // Fetched again from the current blocks, as the earlier pointer may belong to a block that has
    // been replaced.
    grid = Grid(Statistic().Blocks().first());
    EXPECT_EQ(grid->item(1, 0)->text(), "all");
    // Column 3 takes its "Cfm" from SSB and column 5 its "Wkd." from CW, so the row combines bands
    // that no single mode covers.
    EXPECT_EQ(grid->item(1, 3)->text(), "Cfm");
    EXPECT_EQ(grid->item(1, 5)->text(), "Wkd.");

    // The contacts behind the 20 m column, every mode: the log grid shows only them.
    Statistic().Showonlycurrentmode2.trigger();
    // Row 1 changing from "all" back to "CW" shows that the grid has been rebuilt; clicking
    // earlier could hit the old one.
    QTRY_VERIFY_WITH_TIMEOUT(!Statistic().Blocks().isEmpty() && Grid(Statistic().Blocks().first())->item(1, 0)->text() == "CW",
                             10000);
    grid = Grid(Statistic().Blocks().first());
    // The heading is an ordinary table row, so its band cell has a rectangle in viewport
    // coordinates that the mouse events can use.
    const QRect header = grid->visualItemRect(grid->item(0, 5));
    // An item view takes a double click on the cell its press chose.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, header.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, header.center());
    // UA3BBB alone remains: UA3BBC has the district but is on 7, and UA3BBD is on 14 but in MO-02.
    QTRY_COMPARE(window_->LogModel().rowCount(), 1);
    EXPECT_EQ(window_->LogModel().Condition().Values.first().toString(), "MO-01");
}

TEST_F(AwardStatisticProgramTest, AnEmptyDistrictTurnsTheBlockAndTheFieldYellow) {
    Prepare();
    // An empty string sends no keys, so the district field has the focus and stays empty.
    Enter("UA3XYZ", "");
    // The same line format with nothing after the last comma: award 7 applies to the call, but
    // there is no district to look up.
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[0,7,]"), 10000);
    QTRY_COMPARE(Statistic().Blocks().size(), 1);
    EXPECT_TRUE(Grid(Statistic().Blocks().first())->styleSheet().contains("yellow"));
    // Waited for, since the field may be coloured later than the block.
    QTRY_VERIFY(window_->NewQSOPanel->State.styleSheet().contains("yellow"));

    // Entering the district takes the mark away and counts it.
    QTest::keyClicks(&window_->NewQSOPanel->State, "MO-02");
    // MO-02 is worked but not listed in Diplom, and two outcomes are accepted: a line starting
    // with -1, or no lines at all. Both show that the "[0,7,]" line is gone before the colour is
    // checked.
    QTRY_VERIFY_WITH_TIMEOUT(Statistic().ResultLines().contains("[-1,7,MO-02]") ||
                                 Statistic().ResultLines().isEmpty(),
                             10000);
    EXPECT_FALSE(window_->NewQSOPanel->State.styleSheet().contains("yellow"));
}

TEST_F(AwardStatisticProgramTest, TheAwardsManagerCountsItemsAndShowsTheContactsBehindACell) {
    Prepare();
    // The award now lists three items: MO-01 confirmed, MO-02 worked and MO-03 never worked.
    adm_->AwardsWorkQuery().Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (7, 'MO-02', 'Tverskoy'), "
                                 "(7, 'MO-03', 'Never')");
    QAction* item = MenuItem("AwardsManager");
    ASSERT_NE(item, nullptr);
    item->trigger();
    TfmAwardsUnitNew* manager = Commands().Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ChooseAward("Districts"));
    // The choice of logs comes before the SpeedButton1 click, which fills the model from the
    // settings made so far.
    manager->rgLogs.setCurrentIndex(1);
    manager->SpeedButton1.click();
    ASSERT_EQ(manager->Model().rowCount(), 3);
    // Items are counted, not contacts: three contacts give two worked items, MO-01 and MO-02. The
    // one confirmed item is MO-01, through the card on 7.
    EXPECT_EQ(manager->WkdLbl.text(), "2");
    EXPECT_EQ(manager->CfmLbl.text(), "1");
    EXPECT_EQ(manager->ListedLbl.text(), "3");
    // The contacts lie on two bands, which gives two rows. On 14 both districts are worked and
    // none is confirmed, because the received card is for 7.
    ASSERT_EQ(manager->DBGridEh1.rowCount(), 2);
    EXPECT_EQ(manager->DBGridEh1.item(1, 0)->text(), "14");
    EXPECT_EQ(manager->DBGridEh1.item(1, 1)->text(), "2");
    EXPECT_EQ(manager->DBGridEh1.item(1, 2)->text(), "0");
    EXPECT_EQ(manager->Model().index(2, 2).data().toString(), "") << "the 0 of an item never worked";
    // The time is passed in, so the file name can be foretold: 2024-05-01 12:30 becomes
    // 2405011230, with a two-digit year.
    const QString sheet = manager->ExportCrossTab(QDateTime(QDate(2024, 5, 1), QTime(12, 30)));
    EXPECT_TRUE(sheet.endsWith("ShFile_2405011230.xlsx")) << sheet.toStdString();
    EXPECT_GT(QFileInfo(sheet).size(), 0);

    // MO-01 on 20 m: one contact of the current log.
    const QModelIndex cell = manager->Model().index(0, 3 + 4);
    ASSERT_EQ(manager->Model().headerData(cell.column(), Qt::Horizontal, Qt::DisplayRole).toString(), "14");
    ASSERT_EQ(cell.data().toString(), "Wkd.");
    const QRect rect = manager->DBGrid1.visualRect(cell);
    QTest::mouseClick(manager->DBGrid1.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(manager->DBGrid1.viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_COMPARE(window_->LogModel().rowCount(), 1);
    EXPECT_EQ(manager->windowTitle(), "MO-01/14");
}

TEST_F(AwardStatisticProgramTest, TheApplicationForDiplomaListsTheProvenItemsInASheet) {
    Prepare();
    // The key 007 checks that a district made of digits keeps its zeros on the way into the sheet.
    // MO-03 is listed but has no contact, so it must be left out.
    adm_->AwardsWorkQuery().Exec("INSERT INTO Diplom (Awards, AKey, Description) VALUES (7, '007', 'Leading zeros'), "
                                 "(7, 'MO-02', 'Tverskoy'), (7, 'MO-03', 'Never')");
    // MO-02 is proven by an auto credit alone.
    adm_->AwardsWorkQuery().Exec("INSERT INTO Avtozachet (Awards, Callsign, QSODate, QSOTime, DigiBand, QSOMode) "
                                 "VALUES (7, 'UA3BBD', '2024-05-01', '10:00', 14, 'CW')");
    // A card and LoTW, but only cards count for the award: Q and no L.
    QsoRecord qso;
    qso.CallSign = "UA3ZZZ";
    qso.QSODate = QDate(2024, 4, 2);
    qso.QSOTime = "11:00";
    qso.QSOBand = "7";
    qso.DigiBand = 7.0;
    qso.QSOMode = "CW";
    qso.DXCCPrefix = "UA";
    qso.MainPrefix = "UA3";
    qso.State = "007";
    qso.QSOAddInfo = "via bureau"; // its first line becomes the short note
    qso.QSLRec = true;
    qso.LoTWRec = true;
    SaveShown(qso);

    MenuItem("AwardsManager")->trigger();
    TfmAwardsUnitNew* manager = Commands().Manager();
    ASSERT_NE(manager, nullptr);
    // Has to exist before the first click on BitBtn1, otherwise an opened sheet would go to the
    // desktop and not into paths.
    SheetsOpened opened;
    // Before a refresh there is nothing to apply for.
    manager->BitBtn1.click();
    EXPECT_TRUE(opened.paths.isEmpty());

    ASSERT_TRUE(manager->ChooseAward("Districts"));
    manager->rgLogs.setCurrentIndex(1);
    manager->SpeedButton1.click();
    ASSERT_TRUE(manager->Model().IsOpen());
    manager->BitBtn1.click();
    // When no sheet was opened, the dialog texts gathered by the fixture are printed to show what
    // the program said instead.
    ASSERT_EQ(opened.paths.size(), 1) << dialogs_.shown.join('\n').toStdString();
    const QString path = opened.paths.first();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(DataFolder::Path()).absolutePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Zayavka_")) << path.toStdString();

    XlsxSheetReader reader(path);
    const QList<QStringList> sheet = reader.Rows();
    // Four heading rows, three proven items, the total and one closing row.
    ASSERT_EQ(sheet.size(), 9);
    EXPECT_EQ(sheet[0].value(0), "Districts");
    EXPECT_EQ(sheet[3].value(7), "LotW");
    // Column 5 holds the card mark. The row ends there although the contact also has LoTWRec set,
    // because award 7 was stored with UseeLotW 0.
    EXPECT_EQ(sheet[4], QStringList({"007", "Leading zeros", "UA3ZZZ", "2024-04-02", "via bureau", "Q"}));
    // MO-01 has two contacts, and the sheet names UA3BBC, the one with the received card, rather
    // than UA3BBB.
    EXPECT_EQ(sheet[5], QStringList({"MO-01", "Arbat", "UA3BBC", "2024-05-01", "", "Q"}));
    // No card here, so column 5 is empty and the auto credit shows as "A" in the column after it.
    EXPECT_EQ(sheet[6], QStringList({"MO-02", "Tverskoy", "UA3BBD", "2024-05-01", "", "", "A"}));
    EXPECT_EQ(sheet[7].value(0), "Всего: 3");
    // Cell A5 is sheet[4], counted from one. The raw XML is read because a numeric cell would lose
    // the zeros of 007; inlineStr keeps it as text.
    EXPECT_TRUE(reader.Part("xl/worksheets/sheet1.xml").contains("<c r=\"A5\" s=\"7\" t=\"inlineStr\"><is><t>007</t>"));
}

TEST_F(AwardStatisticProgramTest, TheDistrictChooserOffersTheItemsAndFillsTheField) {
    Prepare();
    Enter("UA3XYZ", "");
    NewQsoPanel& panel = *window_->NewQSOPanel;
    QStringList shown;
    // Plays the operator for a modal dialog: it receives the dialog, works on its widgets and
    // returns the result the dialog ends with. The cast to a reference throws if some other dialog
    // appears.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TfmShowDiplomRules&>(dialog);
        shown.clear();
        for (QTreeWidgetItemIterator it(&chooser.TreeView1); *it; ++it)
            shown << (*it)->text(0);
        QTreeWidgetItem* root = chooser.TreeView1.topLevelItem(0);
        // The first child of the award node is MO-01, the one item listed by Prepare.
        chooser.TreeView1.setCurrentItem(root->child(0));
        return int(QDialog::Accepted);
    };
    // The chooser buttons inside the fields can be seen.
    for (QLineEdit* field : {&panel.State, &panel.State1, &panel.State2, &panel.State3, &panel.State4, &panel.IOTA}) {
        ASSERT_EQ(field->actions().size(), 1) << field->objectName().toStdString();
        EXPECT_FALSE(field->actions().first()->icon().isNull()) << field->objectName().toStdString();
    }
    panel.State.setFocus();
    // The chooser is modal, so when keyClick returns the handler has run and both shown and the
    // field can be checked.
    QTest::keyClick(&panel.State, Qt::Key_Up);
    // The award node and its one item. The award limited to VK adds no node for a UA call.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Districts");
    EXPECT_TRUE(shown[1].startsWith("MO-01")) << shown[1].toStdString();
    // The item text ends with its standing and the kind of proof, padded with blanks, so the
    // blanks are part of the comparison.
    EXPECT_TRUE(shown[1].endsWith("Cfm    Q  ")) << shown[1].toStdString();
    EXPECT_EQ(panel.State.text(), "MO-01");

    // The shade of confirmed items is the operator's, kept for the next time.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TfmShowDiplomRules&>(dialog);
        // Replaces the colour dialog with a fixed answer, so that no further window has to be
        // handled.
        chooser.RzBitBtn2.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(0, 0, 250)); };
        chooser.RzBitBtn2.click();
        QTreeWidgetItem* item = chooser.TreeView1.topLevelItem(0)->child(0);
        shown = {item->background(0).color().name()};
        return int(QDialog::Rejected);
    };
    QTest::keyClick(&panel.State, Qt::Key_Up);
    // 250 is fa in hexadecimal, so QColor(0, 0, 250) is named #0000fa.
    EXPECT_EQ(shown, QStringList{"#0000fa"});
    dialogs_.modal = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TfmShowDiplomRules&>(dialog);
        shown = {chooser.TreeView1.topLevelItem(0)->child(0)->background(0).color().name()};
        return int(QDialog::Rejected);
    };
    // Opened once more without choosing a colour: the shade must now come from what was kept, not
    // from the click.
    QTest::keyClick(&panel.State, Qt::Key_Up);
    EXPECT_EQ(shown, QStringList{"#0000fa"});

    // The award's own node is no district.
    dialogs_.modal = [&](QDialog& dialog) {
        auto& chooser = dynamic_cast<TfmShowDiplomRules&>(dialog);
        shown.clear();
        for (QTreeWidgetItemIterator it(&chooser.TreeView1); *it; ++it)
            shown << (*it)->text(0);
        // The dialog is accepted with the award node selected. The field was cleared beforehand,
        // so any text written by mistake would show.
        chooser.TreeView1.setCurrentItem(chooser.TreeView1.topLevelItem(0));
        return int(QDialog::Accepted);
    };
    panel.State.clear();
    QTest::keyClick(&panel.State, Qt::Key_Down);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(panel.State.text(), "");
}

TEST_F(AwardStatisticProgramTest, TheEditDialogsDistrictButtonOpensTheDistrictChooser) {
    Prepare();
    window_->DBGrid1->GoLast();
    QStringList shown;
    QString stateAfter;
    // One handler serves two nested dialogs. The edit dialog arrives first; its district button
    // opens the chooser, which enters the handler a second time before click() returns.
    dialogs_.modal = [&](QDialog& dialog) {
        if (auto* chooser = qobject_cast<TfmShowDiplomRules*>(&dialog)) {
            for (QTreeWidgetItemIterator it(&chooser->TreeView1); *it; ++it)
                shown << (*it)->text(0);
            chooser->TreeView1.setCurrentItem(chooser->TreeView1.topLevelItem(0)->child(0));
            return int(QDialog::Accepted);
        }
        auto& edit = dynamic_cast<TfmEditQso&>(dialog);
        edit.State->clear();
        edit.DistrictButtons[4]->click();
        // Copied while the dialog is still open, as the checks run after it has closed.
        stateAfter = edit.State->text();
        return int(QDialog::Rejected);
    };
    window_->GridEditing().AEditQsoExecute();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Districts");
    EXPECT_EQ(stateAfter, "MO-01");
}

TEST_F(AwardStatisticProgramTest, TheManagersLegendPrintAndBandsButtonsWork) {
    Prepare();
    MenuItem("AwardsManager")->trigger();
    TfmAwardsUnitNew* manager = Commands().Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ChooseAward("Districts"));
    manager->rgLogs.setCurrentIndex(1);
    manager->SpeedButton1.click();
    const QModelIndex worked = manager->Model().index(0, 3 + 4);
    ASSERT_EQ(worked.data().toString(), "Wkd.");

    // The new design shows pictures; the old one the coloured boxes, whose colours the operator picks.
    EXPECT_TRUE(manager->DizainStatistic.isChecked());
    // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend on
    // the windows around it.
    EXPECT_FALSE(manager->LegendPictures[3].isHidden());
    EXPECT_TRUE(manager->LegendBoxes[1].isHidden());
    manager->DizainStatistic.click();
    // The default passed is 1, so a setting that was never written would fail the comparison with
    // 0.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "DizainStatistic", 1).toInt(), 0);
    EXPECT_FALSE(manager->LegendBoxes[1].isHidden());
    EXPECT_TRUE(manager->LegendPictures[3].isHidden());
    manager->ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(200, 0, 0)); };
    QLineEdit& box = manager->LegendBoxes[1];
    // The signal is sent by hand in place of a right click and tells the menu which box it belongs
    // to; background1 then colours that box.
    emit box.customContextMenuRequested(box.rect().center());
    manager->background1->trigger();
    // The popup was opened by the signal, and triggering its action directly does not close it.
    manager->PopupMenu1.hide();
    // Box index 1 is stored under St_Edit2_Color, counted from one. The number 200 for QColor(200,
    // 0, 0) means that red sits in the lowest byte.
    EXPECT_EQ(window_->FormStorage1().ReadValue("TfmEditNewQso", "St_Edit2_Color", 0).toInt(), 200);
    // The "Wkd." cell and its legend box must change together, or the legend would no longer
    // explain the grid.
    EXPECT_EQ(worked.data(Qt::BackgroundRole).value<QColor>(), QColor(200, 0, 0));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(200, 0, 0));

    QStringList modals;
    dialogs_.modal = [&](QDialog& dialog) {
        modals << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    };
    manager->RzBitBtn1.click();
    manager->BitBtn2.click();
    // The handler rejects both dialogs at once; their class names, in order, prove which button
    // opened which.
    EXPECT_EQ(modals, QStringList({"QPrintPreviewDialog", "TfmBandsMap"}));
}

#include "AwardStatisticProgramTest.moc"
