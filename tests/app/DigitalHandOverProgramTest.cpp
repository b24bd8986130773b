#include "DigitalContestRows.h"
#include "GtestQtWait.h"
#include "ProgramFixture.h"
#include "data/sql/SqlExecutor.h"
#include "app/DigitalEntryCommands.h"
#include "app/DigitalModeCommands.h"
#include "app/EntryHelpers.h"
#include "app/NewQsoPanel.h"
#include "app/TfmCallsignList.h"
#include "contest/DigitalContestPanel.h"
#include "data/contest/ContestTableStore.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/macros/DigitalMacros.h"
#include "digimode/handover/RxHandOver.h"
#include "digimode/window/ReceiveSide.h"
#include "digimode/window/TfmMMvari.h"
#include "lookup/PreviousContactsStrip.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// The columns a hand-over fills.
const QString kHandedOverColumns = QStringLiteral("CallSign, OMName, OMQTH, Grid, QSOReportRecived, QSOReportSent, IOTA, QSLManager");

// The program with the digital-mode window opened from the Modules menu over
// a scripted modem that "receives" the text the test gives it.
class DigitalHandOverProgramTest : public ProgramFixture {
protected:
    void Open() {
        StartProgram();
        auto* digital = window_->findChild<DigitalModeCommands*>();
        ASSERT_NE(digital, nullptr);
        digital->CreateEngine = [this] {
            auto scripted = std::make_unique<ScriptedEngine>();
            engine_ = scripted.get();
            return scripted;
        };
        QAction* item = MenuItem("MMVari1");
        ASSERT_NE(item, nullptr);
        item->trigger();
        digital_ = digital->Window();
        ASSERT_NE(digital_, nullptr);
        entry_ = window_->findChild<DigitalEntryCommands*>();
        ASSERT_NE(entry_, nullptr);
        handOver_ = entry_->HandOver();
        ASSERT_NE(handOver_, nullptr);
        window_->NewQSOPanel->Band.setCurrentText(QStringLiteral("14.070"));
    }

    void Receive(int channel, const QString& text) {
        engine_->ScriptRxText(channel, text);
        QTRY_VERIFY(digital_->RxWindow[size_t(channel)]->toPlainText().endsWith(text));
    }

    // Selects the first occurrence of text in channel 0's window, as the mouse does.
    void Select(const QString& text) {
        QPlainTextEdit* rx = digital_->RxWindow[0];
        const int at = rx->toPlainText().indexOf(text);
        ASSERT_GE(at, 0) << text.toStdString();
        QTextCursor cursor(rx->document());
        cursor.setPosition(at);
        cursor.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
        rx->setTextCursor(cursor);
    }

    QTextCharFormat FormatAt(int channel, const QString& word) const {
        QPlainTextEdit* rx = digital_->RxWindow[size_t(channel)];
        QTextCursor cursor(rx->document());
        cursor.setPosition(int(rx->toPlainText().indexOf(word)) + 1);
        return cursor.charFormat();
    }


    ScriptedEngine* engine_ = nullptr;
    TfmMMvari* digital_ = nullptr;
    DigitalEntryCommands* entry_ = nullptr;
    RxHandOver* handOver_ = nullptr;
};

// A macro that calls CQ arms the hand-over of the next call on channel 0; any other macro disarms it.
TEST_F(DigitalHandOverProgramTest, ACqMacroArmsTheHandOverOfTheNextCall) {
    Open();
    auto* digital = window_->findChild<DigitalModeCommands*>();
    ASSERT_NE(digital->Macros(), nullptr);
    RxCallRecognition& recognition = handOver_->Recognition();
    ASSERT_FALSE(recognition.FCQCalled);
    digital->Macros()->RunMacro(QStringLiteral("CQ CQ CQ de UA3AAA pse k "));
    QTRY_VERIFY(recognition.FCQCalled);
    digital->Macros()->RunMacro(QStringLiteral("TU 73 "));
    QTRY_VERIFY(!recognition.FCQCalled);
}

// The sound dialog empties call recognition's status cache: its answers may no longer hold.
TEST_F(DigitalHandOverProgramTest, TheSoundDialogEmptiesTheStatusCache) {
    Open();
    adm_->CallStatusCache << QStringLiteral("Q1ABC14BPSK31=x@x@x@x@x@x@x@x@x@x@");
    digital_->Setup1.trigger();
    EXPECT_TRUE(adm_->CallStatusCache.isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
            dialog->reject();
}

// "Clear RX window" empties the info line and forgets the hovered and mapped calls with the text.
TEST_F(DigitalHandOverProgramTest, ClearRxWindowAlsoEmptiesTheInfoLine) {
    Open();
    Receive(0, QStringLiteral("de Q1ABC k "));
    RxCallRecognition& recognition = handOver_->Recognition();
    handOver_->InfoLabel.setText(QStringLiteral("Q1ABC"));
    recognition.FHoverCall = QStringLiteral("Q1ABC");
    recognition.FMapCall = QStringLiteral("Q1ABC");
    auto* receive = digital_->findChild<ReceiveSide*>();
    ASSERT_NE(receive, nullptr);
    receive->ClearRXwindowAction.trigger();
    EXPECT_TRUE(digital_->RxWindow[0]->toPlainText().isEmpty());
    EXPECT_TRUE(handOver_->InfoLabel.text().isEmpty());
    EXPECT_TRUE(recognition.FHoverCall.isEmpty());
    EXPECT_TRUE(recognition.FMapCall.isEmpty());
}

// The info line has a row of its own above the receive tabs: it never covers
// their captions.
TEST_F(DigitalHandOverProgramTest, TheInfoLineStandsAboveTheTabs) {
    Open();
    Receive(0, QStringLiteral("de Q1ABC k "));
    handOver_->InfoLabel.setText(QStringLiteral(" Q1ABC Neverland worked"));
    QTRY_VERIFY(handOver_->InfoLabel.isVisible());
    QWidget* tabs = digital_->PageControl.tabBar();
    const QRect info(handOver_->InfoLabel.mapTo(digital_, QPoint(0, 0)), handOver_->InfoLabel.size());
    const QRect captions(tabs->mapTo(digital_, QPoint(0, 0)), tabs->size());
    EXPECT_FALSE(info.intersects(captions));
    EXPECT_LE(info.bottom(), captions.top());
}

TEST_F(DigitalHandOverProgramTest, AfterCqTheFirstCallOnChannelZeroLandsInTheEntryPanel) {
    Open();
    RxCallRecognition& recognition = handOver_->Recognition();
    recognition.FCQCalled = true;
    Receive(1, QStringLiteral("de Q1XYZ k "));
    EXPECT_EQ(FormatAt(1, QStringLiteral("Q1XYZ")).fontWeight(), QFont::Bold);
    EXPECT_TRUE(window_->NewQSOPanel->Calling.text().isEmpty()) << "channel 1 only colours";
    EXPECT_TRUE(recognition.FCQCalled);

    Receive(0, QStringLiteral("UA3AAA de Q1ABC Q1ABC pse k "));
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("Q1ABC"));
    EXPECT_FALSE(recognition.FCQCalled);
    EXPECT_EQ(digital_->PageControl.tabText(0), QStringLiteral("0:  Q1ABC"));
    EXPECT_TRUE(handOver_->InfoLabel.text().contains(QStringLiteral("Q1ABC")));
    EXPECT_EQ(FormatAt(0, QStringLiteral("Q1ABC")).fontWeight(), QFont::Bold);
    // The own call is set bold in the new-country colour and never checked.
    EXPECT_EQ(FormatAt(0, QStringLiteral("UA3AAA")).foreground().color(), QColor(0, 0, 255));
    const auto lineOf = [this](const QString& call) {
        for (const QString& line : adm_->CallStatusCache)
            if (line.startsWith(call))
                return line;
        return QString();
    };
    EXPECT_FALSE(lineOf(QStringLiteral("UA3AAA")).size());
    const QString line = lineOf(QStringLiteral("Q1ABC"));
    ASSERT_FALSE(line.isEmpty());
    EXPECT_EQ(line.count(QLatin1Char('@')), 10);
    // A later call goes nowhere near the entry panel.
    Receive(0, QStringLiteral("Q1DEF de Q1ABC "));
    EXPECT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("Q1ABC"));
    // The save drops the call's line, so the next check reads the log again.
    window_->NewQSOPanel->SaveQso.trigger();
    QTRY_COMPARE(LastRow(kHandedOverColumns).value(QStringLiteral("CallSign")).toString(), QStringLiteral("Q1ABC"));
    EXPECT_TRUE(lineOf(QStringLiteral("Q1ABC")).isEmpty());
}

TEST_F(DigitalHandOverProgramTest, PutInItemsFillTheEntryAndTheSaveStoresThem) {
    Open();
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    Receive(0, QStringLiteral("de Q1ABC name Ivan qth Tula loc ko85ab ur 579 iota EU-001 qsl via Q1MGR k\n"));
    // The call first: its analysis fills the entry anew, as when the operator types it.
    Select(QStringLiteral("Q1ABC"));
    handOver_->RxWindowMenuPopup();
    handOver_->RxWindowCallsign2.trigger();
    QTRY_VERIFY(!window_->NewQSOPanel->FindPrefixTimer.isActive());
    const std::pair<const char*, QAction*> items[] = {
        {"Ivan", &handOver_->RxWindowName1},
        {"Tula", &handOver_->RxWindowQTH1},       {"ko85ab", &handOver_->Grid1},
        {"579", &handOver_->RxWindowRSTrcrv},     {"EU-001", &handOver_->RxWindowIOTA},
        {"Q1MGR", &handOver_->RxWindowSQLVia1},
    };
    for (const auto& [text, item] : items) {
        Select(QLatin1String(text));
        handOver_->RxWindowMenuPopup();
        ASSERT_TRUE(item->isEnabled()) << text;
        item->trigger();
        EXPECT_TRUE(digital_->RxWindow[0]->textCursor().selectedText().isEmpty()) << "the selection goes";
    }
    EXPECT_EQ(handOver_->QsoPanel().Callsing1.text(), QStringLiteral("Q1ABC"));
    EXPECT_EQ(handOver_->QsoPanel().edName.text(), QStringLiteral("Ivan"));
    EXPECT_EQ(handOver_->QsoPanel().Reportrcvd.currentText(), QStringLiteral("579"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    window_->NewQSOPanel->SaveQso.trigger();
    QTRY_COMPARE(LastRow(kHandedOverColumns).value(QStringLiteral("CallSign")).toString(), QStringLiteral("Q1ABC"));
    const QVariantMap row = LastRow(kHandedOverColumns);
    EXPECT_EQ(row.value(QStringLiteral("OMName")).toString(), QStringLiteral("Ivan"));
    EXPECT_EQ(row.value(QStringLiteral("OMQTH")).toString(), QStringLiteral("Tula"));
    EXPECT_EQ(row.value(QStringLiteral("Grid")).toString().toUpper(), QStringLiteral("KO85AB"));
    EXPECT_EQ(row.value(QStringLiteral("QSOReportRecived")).toString(), QStringLiteral("579"));
    EXPECT_EQ(row.value(QStringLiteral("IOTA")).toString(), QStringLiteral("EU-001"));
    EXPECT_EQ(row.value(QStringLiteral("QSLManager")).toString(), QStringLiteral("Q1MGR"));
}

TEST_F(DigitalHandOverProgramTest, PopupEnablesReportAndGridItemsBySelection) {
    Open();
    Receive(0, QStringLiteral("599 5NN 1000 ko85ab KO85 "));
    struct Case {
        const char* selection;
        bool report, grid;
    };
    for (const Case& c : {Case{"599", true, false}, Case{"5NN", false, false}, Case{"1000", false, false},
                          Case{"ko85ab", false, true}, Case{"KO85 ", false, false}}) {
        Select(QLatin1String(c.selection));
        handOver_->RxWindowMenuPopup();
        EXPECT_EQ(handOver_->RxWindowRSTrcrv.isEnabled(), c.report) << c.selection;
        EXPECT_EQ(handOver_->RxWindowRSTsent1.isEnabled(), c.report) << c.selection;
        EXPECT_EQ(handOver_->Grid1.isEnabled(), c.grid) << c.selection;
        EXPECT_TRUE(handOver_->RxWindowName1.isEnabled()) << c.selection;
        EXPECT_FALSE(handOver_->RxWindowNumber1.isEnabled()) << "only in contest mode";
        EXPECT_FALSE(handOver_->CopytoFreqlist1.isEnabled()) << "the heard list is closed";
    }
}

TEST_F(DigitalHandOverProgramTest, ClearAllKeepsTheActiveChannel) {
    Open();
    Receive(0, QStringLiteral("cq cq "));
    Receive(2, QStringLiteral("cq de Q1ABC "));
    handOver_->gggggg.trigger();
    EXPECT_EQ(digital_->RxWindow[0]->toPlainText(), QStringLiteral("cq cq "));
    EXPECT_TRUE(digital_->RxWindow[2]->toPlainText().isEmpty());
    EXPECT_EQ(digital_->PageControl.tabText(2), QStringLiteral("2"));
}

// Contest mode: the panel in place of the QSO panel, the entry's call and
// reports locked, and each save advancing the serial number.
// The last-contact line follows each save and a double-click takes that contact back into
// the entry; the previous-contacts strip shows the entered call's earlier contacts, and
// nothing for a call never worked.
TEST_F(DigitalHandOverProgramTest, LastContactLineAndPreviousContactsFollowTheLog) {
    Open();
    NewQsoPanel& panel = *window_->NewQSOPanel;
    panel.Calling.setText(QStringLiteral("Q1ABC"));
    QTRY_VERIFY(!panel.FindPrefixTimer.isActive());
    panel.Name.setText(QStringLiteral("Ivan"));
    panel.QTH.setText(QStringLiteral("Tula"));
    panel.Reportsent.setCurrentText(QStringLiteral("589"));
    panel.Reportrcvd.setCurrentText(QStringLiteral("579"));
    panel.SaveQso.trigger();
    QTRY_COMPARE(LastRow(kHandedOverColumns).value(QStringLiteral("CallSign")).toString(), QStringLiteral("Q1ABC"));
    QTableWidget& grid = digital_->LogGrid;
    const auto cell = [&grid](int column) { return grid.item(0, column) ? grid.item(0, column)->text() : QString(); };
    QTRY_COMPARE(cell(0), QStringLiteral("Q1ABC"));
    EXPECT_EQ(cell(5), QStringLiteral("589"));
    EXPECT_EQ(cell(7), QStringLiteral("Ivan"));
    EXPECT_EQ(cell(8), QStringLiteral("Tula"));
    EXPECT_GT(grid.columnWidth(0), 10);
    EXPECT_EQ(grid.columnWidth(9), 0);
    QTRY_VERIFY(panel.Calling.text().isEmpty());

    const QRect first = grid.visualRect(grid.model()->index(0, 0));
    // A double-click is a click and then the double-click.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(panel.Calling.text(), QStringLiteral("Q1ABC"));
    EXPECT_EQ(panel.Reportsent.currentText(), QStringLiteral("589"));
    EXPECT_EQ(panel.Reportrcvd.currentText(), QStringLiteral("579"));
    EXPECT_EQ(panel.Name.text(), QStringLiteral("Ivan"));
    EXPECT_EQ(panel.QTH.text(), QStringLiteral("Tula"));
    EXPECT_EQ(handOver_->QsoPanel().edName.text(), QStringLiteral("Ivan"));

    // The call's analysis finds the contact just saved.
    QTRY_VERIFY(!panel.FindPrefixTimer.isActive());
    const PreviousContactsStrip& previous = handOver_->PreviousGrid;
    QTRY_COMPARE(previous.Texts().value(0), QStringLiteral("1"));
    EXPECT_EQ(previous.Texts().value(5), QStringLiteral("Ivan"));
    EXPECT_EQ(previous.Texts().value(6), QStringLiteral("Tula"));
    panel.Calling.setText(QStringLiteral("Q9NEW"));
    QTRY_VERIFY(!panel.FindPrefixTimer.isActive());
    QTRY_VERIFY(previous.Texts().isEmpty());
}

// A station noted from the digital-mode window keeps the engine's carrier and speed; a
// click on its row brings them back.
TEST_F(DigitalHandOverProgramTest, AHeardRowKeepsTheCarrierAndSpeedOfTheEngine) {
    Open();
    window_->Helpers()->ToggleCallsignList();
    TfmCallsignList* list = window_->Helpers()->CallsignListWindow();
    ASSERT_NE(list, nullptr);
    engine_->SetChannelSpeed(0, 62.5);
    engine_->SetChannelRxCarrier(0, 1234);
    entry_->AddToCallsignList(QStringLiteral("Q1ABC"), false);
    ASSERT_EQ(list->Rows.rowCount(), 1);
    EXPECT_EQ(list->Rows.Value(0, CallsignList::Call), QStringLiteral("Q1ABC"));
    EXPECT_EQ(list->Rows.Value(0, CallsignList::Carrier), QStringLiteral("1234"));
    EXPECT_EQ(list->Rows.Value(0, CallsignList::Speed), QStringLiteral("62.5"));
    EXPECT_EQ(list->Rows.Value(0, CallsignList::Mode), engine_->ChannelMode(0));

    engine_->SetChannelSpeed(0, 31.25);
    engine_->SetChannelRxCarrier(0, 1800);
    const QRect row = list->CallsignList.visualRect(list->Rows.index(0, 0));
    QTest::mouseClick(list->CallsignList.viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(engine_->ChannelRxCarrier(0), 1234);
    EXPECT_EQ(engine_->ChannelSpeed(0), 62.5);
    list->close();
}

class DigitalContestProgramTest : public DigitalHandOverProgramTest {
protected:
    void SetUp() override {
        DigitalHandOverProgramTest::SetUp();
        DigitalContestRows::TurnContestModeOn();
    }
    void AddContest() { DigitalContestRows::AddDigiCup(*adm_, QStringLiteral("<RST> <NUMBER>")); }
};

TEST_F(DigitalContestProgramTest, SaveAdvancesTheSerialAndClearsCacheAndFields) {
    StartProgram();
    AddContest();
    StopProgram();
    Open();
    DigitalContestPanel* panel = entry_->ContestPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(digital_->ContestPanel.isVisibleTo(digital_));
    EXPECT_FALSE(handOver_->QsoPanel().isVisibleTo(digital_));
    EXPECT_FALSE(window_->NewQSOPanel->Calling.isEnabled());
    EXPECT_EQ(panel->AutoincEdit.text(), QStringLiteral("007"));
    EXPECT_EQ(panel->ContestNumberText.text(), QStringLiteral("599 007 007"));

    Receive(0, QStringLiteral("de DL1ABC tu 599-015 "));
    EXPECT_EQ(panel->Callsing.text(), QStringLiteral("DL1ABC")) << "a new call goes into the contest panel";
    Select(QStringLiteral("599-015"));
    handOver_->RxWindowMenuPopup();
    ASSERT_TRUE(handOver_->RxWindowNumber1.isEnabled());
    handOver_->RxWindowNumber1.trigger();
    EXPECT_EQ(panel->Number.text(), QStringLiteral("599 015"));
    EXPECT_EQ(window_->NewQSOPanel->Reportrcvd.currentText(), QStringLiteral("599 015"));
    EXPECT_FALSE(adm_->CallStatusCache.isEmpty());

    panel->SpeedButton3.click();
    QTRY_COMPARE(LastRow(kHandedOverColumns).value(QStringLiteral("CallSign")).toString(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(panel->AutoincEdit.text(), QStringLiteral("008"));
    EXPECT_TRUE(panel->Callsing.text().isEmpty());
    EXPECT_TRUE(panel->Number.text().isEmpty());
    EXPECT_TRUE(adm_->CallStatusCache.isEmpty());
    EXPECT_EQ(FormStorage().ReadValue(QStringLiteral("MMvari1"), QStringLiteral("AllModeContestNumber"), 0).toInt(), 8);

    // Decoded again: now a repeat, the call field turns lime.
    Receive(0, QStringLiteral("de DL1ABC "));
    panel->PutCallsign(QStringLiteral("DL1ABC"));
    EXPECT_EQ(panel->Callsing.palette().color(QPalette::Base), QColor(0, 255, 0));
}

} // namespace
