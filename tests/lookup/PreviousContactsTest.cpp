/*
 * Checks what the operator sees about earlier contacts with a station: the search for its calls,
 * the display of the worked status, and the panel that combines both. PreviousQsoSearch reads the
 * rows straight from the log tables, while the status comes from LogSetWorkedIndex, which follows
 * the writes by a signal. WorkedStatusView turns a status into label, marks and light without any
 * widget, so it is tested apart. The panel reads the entry through callbacks and is told when to
 * look again. The contacts saved in SetUp are the basis of nearly all numbers expected below.
 */
#include "ContextMenuClick.h"
#include "LogSetFixture.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/LogSetWorkedIndex.h"
#include "lookup/PreviousContactsPanel.h"
#include "lookup/PreviousContactsStrip.h"
#include "lookup/PreviousQsoSearch.h"
#include "widgets/ColorButton.h"
#include "widgets/FormStorage.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The log set with contacts of DL1ABC under several forms of its call in
// each log; the worked index follows every write as in the program.
class PreviousContactsTest : public LogSetFixture {
protected:
    // The dates and calls are chosen as traps: DL1ABD differs in one letter and is the newest
    // contact in Home, and the newest of all is in Club, outside the set. The first row saved in
    // Home has the key 1, which later tests rely on.
    void SetUp() override {
        LogSetFixture::SetUp();
        Save(kHome, "DL1ABC", {2020, 1, 1}, "10:00", "14.025", "CW", "Hans", "Berlin");
        Save(kHome, "DL1ABC/P", {2022, 6, 1}, "08:00", "7.010", "CW", "Hans", "Harz");
        Save(kHome, "VP2E/DL1ABC", {2023, 3, 1}, "12:00", "21.020", "SSB", "Hans", "Anguilla");
        Save(kHome, "DL1ABD", {2024, 1, 1}, "12:00", "14.025", "CW", "Otto", "Bonn");
        Save(kPortable, "DL1ABC", {2024, 5, 1}, "09:00", "14.200", "SSB", "Hans", "Berlin");
        Save(kClub, "DL1ABC", {2025, 1, 1}, "09:00", "14.200", "SSB", "Hans", "Berlin");
        adm.CurrentLog = *LogList(logs()).Find("Home");
        // Built after the rows are saved and connected only then, so the initial contacts are
        // counted once, by the read, and later writes by the signal.
        worked.Build(adm.CurrentLog);
        QObject::connect(&adm, &TAdm::LogRowChanged, &worked, &LogSetWorkedIndex::LogRowChanged);
    }

    qint64 Save(const QString& table, const QString& call, QDate date, const QString& time,
                const QString& band, const QString& mode, const QString& name, const QString& qth) {
        QsoRecord qso;
        qso.CallSign = call;
        qso.QSODate = date;
        qso.QSOTime = time;
        qso.QSOBand = band;
        qso.QSOMode = mode;
        qso.OMName = name;
        qso.OMQTH = qth;
        // Every contact counts for DL, even VP2E/DL1ABC. The worked status of DL therefore knows
        // CW on 14 and 7 MHz and SSB on 21 MHz in Home, and SSB on 14 MHz in Portable.
        qso.DXCCPrefix = "DL";
        qso.ValidDX = true;
        return adm.LogWriter(table).Insert(qso);
    }

    LogSetWorkedIndex worked{adm, [] { return 0; }};
};

TEST_F(PreviousContactsTest, FindsEveryFormOfTheBaseCallNewestFirst) {
    // current is the position of the selected row in the list, -1 when the list is empty. The mark
    // holds B when no row is on the band asked for and M when none is in the mode.
    struct Case {
        const char* call;
        bool allLogs;
        const char* band;
        const char* mode;
        QStringList calls; // newest first
        int current;
        const char* mark;
        const char* firstLog;
    };
    // Band and mode are judged separately: for DL1ABC/P on 14 MHz SSB the band comes from the 2020
    // CW contact and the mode from the one on 21 MHz, so there is no mark although no row found
    // has both. With all logs, two rows bear the exact call and the newer one, from Portable, is
    // selected.
    const Case cases[] = {
        // The exact call is the current row, though other forms are newer.
        {"DL1ABC", false, "14.010", "CW", {"VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 2, "", "Home"},
        {"DL1ABC/P", false, "14", "SSB", {"VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 1, "", "Home"},
        // No row under the exact call: the newest stays current.
        {"DL1ABC/M", false, "7", "RTTY", {"VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 0, "M", "Home"},
        {"DL1ABC", false, "28.400", "CW", {"VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 2, "B", "Home"},
        {"DL1ABC", false, "3.5", "FT8", {"VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 2, "BM", "Home"},
        // The log set: the other log of the set counts, the log of another set does not.
        {"DL1ABC", true, "3.5", "FT8", {"DL1ABC", "VP2E/DL1ABC", "DL1ABC/P", "DL1ABC"}, 0, "BM", "Portable"},
        {"G0XYZ", true, "14", "CW", {}, -1, "BM", ""},
        // Calls that are no SQL find their own rows, which are none.
        {"DL1AB%", true, "14", "CW", {}, -1, "BM", ""},
        {"DL1ABC' OR '1'='1", true, "14", "CW", {}, -1, "BM", ""},
        {"DL1ABC\"--", true, "14", "CW", {}, -1, "BM", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const PreviousQsoSearch::Result result =
            PreviousQsoSearch::Find(adm.LogWorkQuery(), adm.CurrentLog, {c.call, c.band, c.mode, c.allLogs});
        QStringList calls;
        for (const PreviousQso& row : result.Rows)
            calls << row.CallSign;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(result.Current, c.current);
        EXPECT_EQ(result.Mark(), QString(c.mark));
        if (!result.Rows.empty()) {
            EXPECT_EQ(result.Rows.front().sDBName, QString(c.firstLog));
            // The order is checked on the dates as well, since the list of calls alone could not
            // tell the two DL1ABC rows apart.
            EXPECT_GT(result.Rows.front().QSODate, result.Rows.back().QSODate);
        }
    }
}

TEST_F(PreviousContactsTest, ARowCarriesItsLogAndItsValues) {
    QsoRecord qso;
    qso.CallSign = "SP9XYZ";
    qso.QSODate = {2021, 2, 3};
    qso.QSOTime = "04:05";
    qso.QSOBand = "3.520";
    qso.QSOMode = "CW";
    qso.QSLRec = true;
    qso.QSLRecDate = {2021, 5, 1};
    qso.LoTWRec = false;
    qso.QSLReceQSLcc = true;
    qso.QSLSentAdv = "T";
    qso.State1 = "KR";
    qso.ValidDX = true;
    // Saved into Portable while Home is the open log, so the row must bring along which log it
    // comes from.
    const qint64 key = adm.LogWriter(kPortable).Insert(qso);
    const PreviousQsoSearch::Result result =
        PreviousQsoSearch::Find(adm.LogWorkQuery(), adm.CurrentLog, {"SP9XYZ", "3.5", "CW", true});
    ASSERT_EQ(result.Rows.size(), 1u);
    const PreviousQso& row = result.Rows.front();
    // The key counts within its own table, so it identifies a contact only together with the log
    // named in the row.
    EXPECT_EQ(row.UnUsedIndex, key);
    EXPECT_EQ(row.sDBName, "Portable");
    EXPECT_EQ(row.Index, LogList(adm.LogWorkQuery()).Find("Portable")->Index);
    // The band is derived from the frequency: 3.520 gives 3.5.
    EXPECT_EQ(row.DigiBand, "3.5");
    // Yes/No values as stored: -1 for true.
    EXPECT_EQ(row.QSLRec, "-1");
    EXPECT_EQ(row.LoTWRec, "0");
    EXPECT_EQ(row.QSLReceQSLcc, "-1");
    EXPECT_EQ(row.QSLRecDate, QDate(2021, 5, 1));
    // A date that was never set comes back as invalid and not as some default day.
    EXPECT_FALSE(row.LoTWrDate.isValid());
    EXPECT_EQ(row.State1, "KR");
    EXPECT_EQ(result.Mark(), "");
}

// The worked-status display for each status: label, images and light.
TEST(WorkedStatusViewTest, ShowsTheStatusOfTheCountry) {
    using S = DxccWorkedStatus;
    using L = WorkedStatusView::Light;
    // worked and confirmed play the part of the index's answers; showQsl is the operator's choice
    // to see the QSL state.
    struct Case {
        int status;
        int worked;
        bool showQsl;
        bool confirmed;
        const char* label;
        // The four marks are, in order, new country, new mode, new band and not confirmed. A new
        // country sets the first three, as nothing can have been worked before.
        DxccWorkedStatus::Marks marks;
        L light;
    };
    const Case cases[] = {
        {S::NewCountry, 0, true, false, "DL2XYZ\n\rNew DXCC DL\n\r", {true, true, true, false}, L::Hidden},
        {S::NewBandAndMode,
         1,
         true,
         false,
         "DL2XYZ\n\rNew [BM] DXCC DL\n\r",
         {false, true, true, false},
         L::NewCountryInBandMode},
        {S::NewMode,
         1,
         true,
         true,
         "DL2XYZ\n\rNew [M] DXCC DL\n\r",
         {false, true, false, false},
         L::NewCountryInBandMode},
        {S::NewBand,
         1,
         false,
         false,
         "DL2XYZ\n\rNew [B] DXCC DL\n\r",
         {false, false, true, false},
         L::NewCountryInBandMode},
        // Worked on the band and in the mode, never together: the light, no text.
        {S::WorkedApart, 1, true, false, "", {}, L::NewCountryInBandMode},
        {S::WorkedBandAndMode, 0, true, false, "", {}, L::QslNeeded},
        {S::WorkedBandAndMode, 0, true, true, "", {}, L::Hidden},
        {S::WorkedBandAndMode, 0, false, false, "", {}, L::Hidden},
        {S::NotConfirmed,
         0,
         true,
         false,
         "DL2XYZ\n\rNo confirm DXCC DL\n\r",
         {false, false, false, true},
         L::QslNeeded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Counts the calls of the callback, since asking the index is to be avoided where the
        // answer cannot matter. The NewMode case has a confirmation, yet its light stays on,
        // because that light speaks of the mode and not of cards.
        int asked = 0;
        const WorkedStatusView view =
            WorkedStatusView::For("DL2XYZ", "DL", c.status, c.worked, c.showQsl, [&] {
                ++asked;
                return c.confirmed;
            });
        EXPECT_EQ(view.DiplomLabel, QString(c.label));
        EXPECT_EQ(view.Marks, c.marks);
        EXPECT_EQ(view.Qinfo, c.light);
        // Confirmations are asked only for a worked country when the QSL info is shown.
        EXPECT_EQ(asked, c.worked == 0 && c.status != S::NewCountry && c.showQsl ? 1 : 0);
    }
}

// The panel under the entry, over the real log set.
class PreviousContactsPanelTest : public PreviousContactsTest {
protected:
    // The callbacks read the members at the moment they are called, so a test changes the entry by
    // assigning to band, mode or calling. The panel does not notice that by itself: it needs a
    // search or EntryBandOrModeChanged.
    PreviousContactsPanel::EntryFields Entry() {
        PreviousContactsPanel::EntryFields fields;
        fields.Calling = [this] { return calling; };
        fields.Band = [this] { return band; };
        fields.Mode = [this] { return mode; };
        fields.DxPrefix = [this] { return dxPrefix; };
        fields.CallingColor = [] { return QColor(0xCC, 0xF0, 0xCA); };
        fields.LogRowCall = [] { return QStringLiteral("DL1ABD"); };
        return fields;
    }

    QString calling = "DL1ABC";
    QString band = "14.025";
    QString mode = "CW";
    QString dxPrefix = "DL";
    FormStorage storage;
};

TEST_F(PreviousContactsPanelTest, ShowsTheRowsTheStripAndTheMark) {
    PreviousContactsPanel panel(adm, storage, Entry());
    panel.SetWorkedIndex(&worked);
    QTableView grid;
    panel.AttachGrid(grid);
    // No contact was made on 28 MHz, but two of the rows are in CW, so the mark expected below is
    // B alone.
    band = "28.400";
    panel.FindPreviousQsos("DL1ABC", false);
    EXPECT_EQ(grid.model()->rowCount(), 3);
    // The oldest row is selected because it bears the exact call; the two above it are other forms
    // of it.
    EXPECT_EQ(grid.currentIndex().row(), 2);
    ASSERT_TRUE(panel.CurrentPreviousQso());
    EXPECT_EQ(panel.CurrentPreviousQso()->CallSign, "DL1ABC");
    EXPECT_EQ(panel.PreviousGrid->Texts(),
              (QStringList{"3", "2020-01-01", "10:00", "14.025", "CW", "Hans", "Berlin"}));
    EXPECT_EQ(panel.PreviousGridLabel.text(), "B");
    EXPECT_FALSE(panel.PreviousGridImage.pixmap().isNull());
    // Only a contact of the open log can be located in the log grid.
    EXPECT_TRUE(panel.LocateInLog.isEnabled());
    qint64 located = 0;
    QObject::connect(&panel, &PreviousContactsPanel::LocateInLogRequested,
                     [&](qint64 key) { located = key; });
    panel.LocateInLog.trigger();
    // The signal carries the key of the row and not its place in the grid, which is 2.
    EXPECT_EQ(located, 1);

    // The operator moves in the grid: the strip follows.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    EXPECT_EQ(panel.CurrentPreviousQso()->CallSign, "VP2E/DL1ABC");
    EXPECT_EQ(panel.PreviousGrid->Texts().at(6), "Anguilla");

    // All logs of the set, for the call of the log row when no call is entered.
    calling.clear();
    // The click checks the box, stores the choice and searches at once. With nothing entered, the
    // call comes from LogRowCall.
    panel.Findalllog.click();
    EXPECT_TRUE(storage.ReadValue("TfmEditNewQso", "Findalllog_Checked", false).toBool());
    ASSERT_TRUE(panel.CurrentPreviousQso());
    EXPECT_EQ(panel.CurrentPreviousQso()->CallSign, "DL1ABD");
    calling = "DL1ABC";
    panel.FindPreviousQsos("DL1ABC", false);
    // The argument is false as in the first search, so it is the checked box that widens this one
    // to the set: three rows from Home and one from Portable.
    EXPECT_EQ(grid.model()->rowCount(), 4);
    EXPECT_EQ(panel.CurrentPreviousQso()->sDBName, "Portable");
    // The newest row is now the selected one and lies in Portable, which is not the open log.
    EXPECT_FALSE(panel.LocateInLog.isEnabled());
    // A header click sorts; bands by their value.
    const QList<PreviousQsoModel::Column>& columns = PreviousQsoModel::Columns();
    // The column is looked up by its field, so the test does not depend on the order of the
    // columns.
    const auto bandColumn =
        std::find_if(columns.begin(), columns.end(), [](const auto& c) { return c.Field == "QSOBand"; });
    grid.sortByColumn(int(bandColumn - columns.begin()), Qt::AscendingOrder);
    QStringList bands;
    for (const PreviousQso& row : panel.Model().Rows())
        bands << row.QSOBand;
    // Sorted as text, 7.010 would come last.
    EXPECT_EQ(bands, (QStringList{"7.010", "14.025", "14.200", "21.020"}));

    // A station never worked: no rows and no mark.
    panel.FindPreviousQsos("G0XYZ", false);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_FALSE(panel.CurrentPreviousQso());
    // A search without a result leaves the strip open but empty, whereas ClosePreviousQsos below
    // closes it.
    EXPECT_TRUE(panel.PreviousGrid->IsOpen());
    EXPECT_TRUE(panel.PreviousGrid->Texts().isEmpty());
    // The search result itself is marked BM when it has no rows; the panel shows that mark only
    // beside actual contacts.
    EXPECT_EQ(panel.PreviousGridLabel.text(), "");
    EXPECT_TRUE(panel.PreviousGridImage.pixmap().isNull());

    // Fills the panel again, so that closing has something to clear.
    panel.FindPreviousQsos("DL1ABC", false);
    panel.ClosePreviousQsos();
    EXPECT_FALSE(panel.PreviousGrid->IsOpen());
    EXPECT_FALSE(panel.CurrentPreviousQso());
    EXPECT_EQ(panel.PreviousGridLabel.text(), "");
}

TEST_F(PreviousContactsPanelTest, WorkedStatusFollowsTheIndexAndTheMenuItems) {
    PreviousContactsPanel panel(adm, storage, Entry());
    panel.SetWorkedIndex(&worked);
    using L = WorkedStatusView::Light;
    // Nothing shows before an analysis asked for it.
    panel.EntryBandOrModeChanged();
    EXPECT_EQ(panel.ShownStatus(), WorkedStatusView());

    band = "28.400";
    // DL2XYZ was never worked itself. The status goes by the country given by dxPrefix, which has
    // CW contacts but none on 28 MHz.
    panel.ShowWorkedStatus(true, "DL2XYZ");
    EXPECT_EQ(panel.ShownStatus().DiplomLabel, "DL2XYZ\n\rNew [B] DXCC DL\n\r");
    // The label drops the carriage returns and the trailing line break of the text in the view.
    EXPECT_EQ(panel.DiplomLabel.text(), "DL2XYZ\nNew [B] DXCC DL");
    EXPECT_FALSE(panel.NewBand.isHidden());
    EXPECT_TRUE(panel.NewMode.isHidden());
    EXPECT_EQ(panel.ShownStatus().Qinfo, L::NewCountryInBandMode);
    EXPECT_EQ(panel.Qinfo.toolTip(), "A new country in BM");
    EXPECT_EQ(panel.Qinfo.palette().color(QPalette::Window), QColor(Qt::green));

    // A band change shows the status on the new band: worked, not confirmed.
    band = "14.010";
    panel.EntryBandOrModeChanged();
    // DL was worked on 14 MHz in CW, so there is nothing new to announce, and the light alone
    // tells that a confirmation is missing.
    EXPECT_EQ(panel.ShownStatus().DiplomLabel, "");
    EXPECT_EQ(panel.ShownStatus().Qinfo, L::QslNeeded);
    EXPECT_EQ(panel.Qinfo.palette().color(QPalette::Window), QColor(Qt::magenta));

    // A confirmation saved on 14 MHz CW is seen at once.
    LogTableWriter writer = adm.LogWriter(kHome);
    // Row 1 is DL1ABC on 14.025 in CW, the contact the present status rests on. The update reaches
    // the index by the signal connected in SetUp.
    QsoRecord qso = *writer.Read(1);
    qso.QSLRec = true;
    writer.Update(qso);
    panel.EntryBandOrModeChanged();
    EXPECT_EQ(panel.ShownStatus().Qinfo, L::Hidden);
    // Without QSL cards taken into account it is not confirmed; the choice is stored.
    panel.Settings().cbUseeQSL.setChecked(false);
    // The box alone refreshes the display; no change of band or mode is needed. The card was the
    // only confirmation, so without it the light returns.
    EXPECT_EQ(panel.ShownStatus().Qinfo, L::QslNeeded);
    EXPECT_FALSE(storage.ReadValue("TfmEditNewQso", "cbUseeQSL_Checked", true).toBool());
    panel.Settings().ShowQSLinfo.setChecked(false);
    // Still unconfirmed, but with the QSL info switched off there is no light for it.
    EXPECT_EQ(panel.ShownStatus().Qinfo, L::Hidden);

    // A new legend colour is stored and used.
    panel.Settings().ShowQSLinfo.setChecked(true);
    panel.Shape1->SetColorRef(255);
    // The signal is sent by hand, as after a choice by the operator; the panel stores and applies
    // the colour in response. The number has red in its lowest byte, so 255 is pure red. Shape1
    // sets the colour of the light for a missing confirmation, which is the one showing.
    emit panel.Shape1->ColorChanged(255);
    EXPECT_EQ(storage.ReadValue("TfmEditNewQso", "Shape1_Brush_Color", 0).toInt(), 255);
    EXPECT_EQ(panel.Qinfo.palette().color(QPalette::Window), QColor(Qt::red));

    // A country never worked; no band or an inactive request clears the display.
    mode = "SSB";
    dxPrefix = "JA";
    panel.ShowWorkedStatus(true, "JA1XYZ");
    EXPECT_EQ(panel.ShownStatus().Marks, (DxccWorkedStatus::Marks{true, true, true, false}));
    band.clear();
    panel.EntryBandOrModeChanged();
    EXPECT_EQ(panel.ShownStatus(), WorkedStatusView());
    // A band is entered again first, so that the empty display is due to the inactive request and
    // not to the missing band.
    band = "14";
    panel.ShowWorkedStatus(false, QString());
    EXPECT_EQ(panel.ShownStatus(), WorkedStatusView());
    EXPECT_TRUE(panel.Qinfo.isHidden());
}

} // namespace

TEST_F(PreviousContactsPanelTest, LegendSquaresOfferTheirColourOnARightClick) {
    PreviousContactsPanel panel(adm, storage, Entry());
    panel.show();
    for (ColorButton* shape : {panel.Shape1, panel.Shape2}) {
        ASSERT_TRUE(RightClick(*shape)) << shape->objectName().toStdString();
        // The square's own action list is its menu, and it must hold just this one entry.
        ASSERT_EQ(shape->actions().size(), 1);
        QAction* background = shape->actions().front();
        EXPECT_EQ(background->text(), "Background color");
        const int before = shape->ColorRef();
        // ChooseColor replaces the colour dialog, which would wait for a user. An empty optional
        // stands for a cancelled dialog.
        shape->ChooseColor = [](const QColor&) { return std::optional<QColor>(); };
        background->trigger();
        EXPECT_EQ(shape->ColorRef(), before) << "a cancelled choice changes nothing";
        shape->ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(Qt::blue)); };
        background->trigger();
        // Blue is the third byte of the number, hence 0xFF0000 and not 0x0000FF.
        EXPECT_EQ(shape->ColorRef(), 0xFF0000);
        // The storage key is made from the object name, so each square keeps its own colour.
        EXPECT_EQ(storage.ReadValue("TfmEditNewQso", shape->objectName() + "_Brush_Color", 0).toInt(), 0xFF0000);
    }
}
