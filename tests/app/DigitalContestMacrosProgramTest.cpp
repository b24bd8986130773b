#include "DigitalContestRows.h"
#include "GtestQtWait.h"
#include "ProgramFixture.h"
#include "app/DigitalEntryCommands.h"
#include "app/DigitalModeCommands.h"
#include "app/NewQsoPanel.h"
#include "contest/DigitalContestPanel.h"
#include "data/contest/ContestTableStore.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/handover/RxHandOver.h"
#include "digimode/macros/MacroFile.h"
#include "digimode/macros/TfmEditMacros.h"
#include "digimode/transmit/DigitalTransmitter.h"
#include "digimode/transmit/LevelsPanel.h"
#include "digimode/window/DigitalMapPanel.h"
#include "digimode/window/TfmMMvari.h"
#include "lookup/PreviousContactsPanel.h"

#include <QApplication>
#include <QTest>
#include <QTextCursor>

namespace {

// The digital-mode window in contest mode over a scripted modem, with one
// contest that sends the report and the serial number twice and logs the
// report, the serial and the contest time.
class DigitalContestMacrosProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        DigitalContestRows::TurnContestModeOn();
        StartProgram();
        DigitalContestRows::AddDigiCup(*adm_, QStringLiteral("<RST> <NUMBER> <CTIME>"));

        commands_ = window_->findChild<DigitalModeCommands*>();
        ASSERT_NE(commands_, nullptr);
        commands_->CreateEngine = [this] {
            auto scripted = std::make_unique<ScriptedEngine>();
            engine_ = scripted.get();
            return scripted;
        };
        MenuItem("MMVari1")->trigger();
        digital_ = commands_->Window();
        ASSERT_NE(digital_, nullptr);
        auto* entry = window_->findChild<DigitalEntryCommands*>();
        panel_ = entry->ContestPanel();
        handOver_ = entry->HandOver();
        ASSERT_NE(panel_, nullptr);
        ASSERT_EQ(panel_->ContestNumberText.text(), QStringLiteral("599 007 007"));
    }

    QString TxText() const { return commands_->Transmitter()->TxWindow->toPlainText(); }

    static bool WriteButton(int number, const QString& text) {
        return MacroFile(MacroFile::ContestFile())
            .Write(number, MacroButton{QStringLiteral("B%1").arg(number), text, MacroFile::WindowColour, 0});
    }

    DigitalModeCommands* commands_ = nullptr;
    ScriptedEngine* engine_ = nullptr;
    TfmMMvari* digital_ = nullptr;
    DigitalContestPanel* panel_ = nullptr;
    RxHandOver* handOver_ = nullptr;
};

// A click on a contest button runs its macro through the window's
// interpreter: the panel's call and exchange go into the TX window, the
// logged exchange with the contest time becomes the entry's report sent, and
// "<TX>" starts the transmission. The keys click the contest buttons, not
// the hidden macro rows.
TEST_F(DigitalContestMacrosProgramTest, AContestButtonSendsTheExchangeWithTheSerial) {
    EXPECT_FALSE(digital_->MacroPanel.isVisibleTo(digital_));
    QTRY_VERIFY(panel_->RzBitBtn[13].isVisible());
    EXPECT_GE(panel_->RzBitBtn[13].height(), panel_->RzBitBtn[13].sizeHint().height()) << "the rows are not squeezed";
    EXPECT_EQ(panel_->RzBitBtn[2].text(), QStringLiteral("Exch")) << "the shipped contest buttons";
    ASSERT_TRUE(WriteButton(3, QStringLiteral("<TX><CALL> <NR> <CALL> <NUMBER><TEXTLAST> <RX>")));
    panel_->PutCallsign(QStringLiteral("Q1ABC"));
    ASSERT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("Q1ABC"));
    panel_->RzBitBtn[2].click();
    QTRY_VERIFY(TxText().contains(QStringLiteral("Q1ABC 599 007 007 Q1ABC 007 (RX&C)")));
    QTRY_VERIFY(digital_->Engine().bTX());
    // The transmission puts its mode into the entry, which resets the reports; the exchange stays.
    const QString time = window_->NewQSOPanel->mTime.time().toString(QStringLiteral("hhmm"));
    EXPECT_EQ(panel_->SaveLogNumberText.text(), QStringLiteral("599 007 ") + time);
    EXPECT_EQ(window_->NewQSOPanel->Reportsent.currentText(), QStringLiteral("599 007 ") + time);

    digital_->Engine().SetbTX(false);
    commands_->Transmitter()->TxWindow->clear();
    ASSERT_TRUE(WriteButton(1, QStringLiteral("TEST ONE ")));
    ASSERT_TRUE(WriteButton(10, QStringLiteral("TEST TEN ")));
    QApplication::setActiveWindow(digital_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(digital_, kEventWaitMs));
    QTest::keyClick(digital_, Qt::Key_F1);
    QTest::keyClick(digital_, Qt::Key_F2, Qt::ShiftModifier);
    QTRY_VERIFY(TxText().contains(QStringLiteral("TEST ONE")));
    QTRY_VERIFY(TxText().contains(QStringLiteral("TEST TEN")));
    EXPECT_FALSE(TxText().contains(QStringLiteral("CQ CQ CQ"))) << "the macro rows' F1 is not active";
}

// What a received name holds is only text: its "<TX>" does not transmit and
// its "<MYCALL>" is not filled in.
TEST_F(DigitalContestMacrosProgramTest, AReceivedNameHoldingTokensIsSentAsText) {
    ASSERT_TRUE(WriteButton(5, QStringLiteral("<NAME> <NR> ")));
    engine_->ScriptRxText(0, QStringLiteral("name <TX><MYCALL>IVAN k\n"));
    QPlainTextEdit* rx = digital_->RxWindow[0];
    QTRY_VERIFY(rx->toPlainText().contains(QStringLiteral("IVAN")));
    const QString word = QStringLiteral("<TX><MYCALL>IVAN");
    const int at = int(rx->toPlainText().indexOf(word));
    ASSERT_GE(at, 0);
    QTextCursor cursor(rx->document());
    cursor.setPosition(at);
    cursor.setPosition(at + int(word.size()), QTextCursor::KeepAnchor);
    rx->setTextCursor(cursor);
    handOver_->RxWindowMenuPopup();
    handOver_->RxWindowName1.trigger();
    const QString name = window_->NewQSOPanel->Name.text();
    ASSERT_EQ(name.toUpper(), word) << "the entry keeps names in its own case";

    panel_->RzBitBtn[4].click();
    QTRY_VERIFY(TxText().contains(name + QStringLiteral(" 599 007 007")));
    EXPECT_FALSE(TxText().contains(QStringLiteral("UA3AAA")));
    EXPECT_FALSE(digital_->Engine().bTX());
}

// "<PREVCALL>" and "<PREVNRS>" give the logged call and the exchange sent
// in its latest contact.
TEST_F(DigitalContestMacrosProgramTest, PreviousCallAndExchangeComeFromTheLog) {
    ASSERT_TRUE(WriteButton(12, QStringLiteral("<PREVCALL> QSO B4 NR <PREVNRS> ")));
    panel_->PutCallsign(QStringLiteral("DL1ABC"));
    window_->NewQSOPanel->Reportsent.setCurrentText(QStringLiteral("599 003"));
    panel_->SpeedButton3.click();
    QTRY_COMPARE(panel_->AutoincEdit.text(), QStringLiteral("008"));

    QTest::keyClicks(&panel_->Callsing, QStringLiteral("dl1abc"));
    ASSERT_EQ(window_->NewQSOPanel->Calling.text(), QStringLiteral("DL1ABC"));
    ASSERT_NE(window_->PreviousContacts, nullptr);
    QTRY_VERIFY(window_->PreviousContacts->Model().RowAt(0) != nullptr);
    panel_->RzBitBtn[11].click();
    QTRY_VERIFY(TxText().contains(QStringLiteral("DL1ABC QSO B4 NR 599 003")));
}

// A right click opens "Edit Macros" with the contest tokens; what is saved
// goes into the contest file and onto the button. The exchange templates
// open in the same dialog and are kept in the contest's row.
TEST_F(DigitalContestMacrosProgramTest, EditedButtonsAndTemplatesAreKept) {
    int opened = 0;
    QStringList shownRows;
    QString shownText;
    dialogs_.modal = [&](QDialog& dialog) {
        auto* editor = qobject_cast<TfmEditMacros*>(&dialog);
        if (!editor)
            return int(QDialog::Rejected);
        ++opened;
        shownRows.clear();
        for (int i = 0; i < editor->SrcList.count(); ++i)
            shownRows << editor->SrcList.item(i)->text();
        shownText = editor->DstList.toPlainText();
        if (editor->MacroLabel.text() == QLatin1String("Number")) {
            editor->DstList.setPlainText(QStringLiteral("<RST>\n<NUMBER> <TEXTLAST>"));
        } else {
            editor->MacroLabel.setText(QStringLiteral("Run"));
            editor->DstList.setPlainText(QStringLiteral("<TX> CQ TEST\nde <MYCALL> <RX>"));
        }
        return int(QDialog::Accepted);
    };

    QTest::mouseClick(&panel_->RzBitBtn[0], Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(opened, 0) << "with Ctrl held a right click does nothing";
    QTest::mouseClick(&panel_->RzBitBtn[0], Qt::RightButton);
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(shownRows.contains(QStringLiteral("<PREVNRS>  previous NR")));
    EXPECT_EQ(shownText, QStringLiteral("<TX> CQ TEST CQ TEST de <MYCALL> <MYCALL> TEST <RX>"));
    EXPECT_EQ(panel_->RzBitBtn[0].text(), QStringLiteral("Run"));
    const MacroButton stored = MacroFile(MacroFile::ContestFile()).Read(1);
    EXPECT_EQ(stored.Label, QStringLiteral("Run"));
    EXPECT_EQ(stored.Text, QStringLiteral("<TX> CQ TEST<CR><LF>de <MYCALL> <RX>"));
    QTest::mouseClick(&panel_->RzBitBtn[0], Qt::RightButton);
    EXPECT_EQ(shownText, QStringLiteral("<TX> CQ TEST\nde <MYCALL> <RX>"));

    panel_->TextLast.setText(QStringLiteral("AB"));
    panel_->SpeedButton1.click();
    EXPECT_EQ(shownRows.first(), QStringLiteral("<NAME>     name of the other station"));
    EXPECT_EQ(shownText, QStringLiteral("<AUTONUMBER>"));
    EXPECT_EQ(panel_->ContestNumberText.text(), QStringLiteral("599007 AB")) << "line breaks are dropped";
    panel_->SpeedButton1.click();
    EXPECT_EQ(shownText, QStringLiteral("<RST><NUMBER> <TEXTLAST>"));
    const QList<ContestDefinition> rows = ContestTableStore(adm_->WorkConnection()).ReadAll();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().Text(QStringLiteral("ContestNumberText")), QStringLiteral("<RST><NUMBER> <TEXTLAST>"));
}

} // namespace

// With the contest panel and the world map beside it, the TX window keeps
// room to type and nothing in the lower row lies over its neighbour: the
// window grows instead of squeezing them.
TEST_F(DigitalContestMacrosProgramTest, TheTxWindowKeepsItsRoomBesideTheContestPanelAndTheMap) {
    auto* map = digital_->findChild<DigitalMapPanel*>();
    ASSERT_NE(map, nullptr);
    map->Showmap1.trigger();
    QTRY_VERIFY(map->MapPnel->isVisible());
    QTRY_COMPARE(map->MapPnel->width(), map->MapPnel->height());
    QWidget& tx = *commands_->Transmitter()->TxWindow;
    QWidget& levels = *commands_->Transmitter()->Levels;
    const auto in = [&](const QWidget& w) { return QRect(w.mapTo(&digital_->Panel11, QPoint(0, 0)), w.size()); };
    QTRY_VERIFY(digital_->width() >= digital_->minimumSizeHint().width());
    EXPECT_GE(tx.minimumWidth(), 200);
    EXPECT_GE(levels.width(), levels.minimumSizeHint().width());
    EXPECT_GE(panel_->width(), panel_->minimumSizeHint().width());
    const QList<QRect> row = {in(*panel_), in(tx), in(levels), in(*map->MapPnel)};
    for (qsizetype a = 0; a < row.size(); ++a)
        for (qsizetype b = a + 1; b < row.size(); ++b)
            EXPECT_FALSE(row[a].intersects(row[b])) << a << " overlaps " << b;
}
