#include "AdmLogFixture.h"
#include "contest/DigitalContestPanel.h"
#include "data/contest/ContestTableStore.h"
#include "digimode/handover/EntryPanelLink.h"
#include "widgets/FormStorage.h"

#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

class FakeEntry : public EntryPanelLink {
public:
    QString Text(Field field) const override { return fields.count(field) ? fields.at(field) : QString(); }
    void SetText(Field field, const QString& text) override { fields[field] = text; }
    void HandOverCall(const QString& call) override { fields[Field::Calling] = call; }
    QString BandText() const override { return QStringLiteral("14.070"); }
    QString OwnCall() const override { return QStringLiteral("UA3AAA"); }
    void LockEntryPanel(bool lock) override { locked = lock; }
    void SaveQso() override { ++saves; }

    std::map<Field, QString> fields;
    bool locked = false;
    int saves = 0;
};

class DigitalContestPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage_.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("ContestMode"), true);
        ContestTableStore store(fixture_.Module().WorkConnection());
        ContestDefinition row = store.Insert();
        row.SetText(QStringLiteral("CONTEST"), QStringLiteral("Digi Cup"));
        row.SetNumber(QStringLiteral("CHKNUM_TX1"), 2);
        row.SetText(QStringLiteral("CHKNUM_TX2"), QStringLiteral("AB"));
        row.SetText(QStringLiteral("ContestNumberText"), QStringLiteral("<MYCALL> <AUTONUMBER> <CTIME>"));
        row.SetFlag(QStringLiteral("UseRST"), true);
        store.Save(row);
        panel_ = std::make_unique<DigitalContestPanel>(entry_, storage_, fixture_.Module().WorkConnection(), cache_);
        panel_->ChannelMode = [] { return QStringLiteral("BPSK"); };
        panel_->UnloadPlugin = [this] { ++unloads_; };
        panel_->ReloadContests(QStringLiteral("Digi Cup"));
    }

    AdmLogFixture fixture_;
    FormStorage storage_;
    FakeEntry entry_;
    QStringList cache_{QStringLiteral("Q1AB14BPSK=x@0@@@@0@0@@@@")};
    std::unique_ptr<DigitalContestPanel> panel_;
    int unloads_ = 0;
};

TEST_F(DigitalContestPanelTest, ExchangeKindEnablesTheFieldsAndFillsTheTemplate) {
    EXPECT_EQ(panel_->ContestNumberText.text(), QStringLiteral("UA3AAA 599 001AB 001AB <CTIME>"));
    struct Case {
        int kind;
        bool number, first, last;
    };
    ContestDefinition row = panel_->Contest();
    for (const Case& c : {Case{1, true, false, false}, Case{2, true, false, true}, Case{3, false, false, true},
                          Case{4, true, true, true}}) {
        row.SetNumber(QStringLiteral("CHKNUM_TX1"), c.kind);
        ContestTableStore(fixture_.Module().WorkConnection()).Save(row);
        panel_->ReloadContests(QStringLiteral("Digi Cup"));
        EXPECT_EQ(panel_->AutoincEdit.isEnabled(), c.number) << c.kind;
        EXPECT_EQ(panel_->TextFirst.isEnabled(), c.first) << c.kind;
        EXPECT_EQ(panel_->TextLast.isEnabled(), c.last) << c.kind;
    }
}

TEST_F(DigitalContestPanelTest, EnterInTheNumberNormalisesItIntoTheEntry) {
    panel_->show();
    panel_->Number.setFocus();
    QTest::keyClicks(&panel_->Number, QStringLiteral("5990015"));
    EXPECT_EQ(entry_.Text(EntryPanelLink::Field::Reportrcvd), QStringLiteral("5990015")) << "mirrored as typed";
    QTest::keyClick(&panel_->Number, Qt::Key_Return);
    EXPECT_EQ(panel_->Number.text(), QStringLiteral("599 0015"));
    EXPECT_EQ(entry_.Text(EntryPanelLink::Field::Reportrcvd), QStringLiteral("599 0015"));
    QTRY_VERIFY(panel_->Callsing.hasFocus());
}

// A letter typed inside the call or the number is upper-cased where it went:
// the caret stays after it and the whole text reaches the entry.
TEST_F(DigitalContestPanelTest, TypingInsideTheCallOrNumberKeepsTheCaret) {
    struct Case {
        QLineEdit* field;
        EntryPanelLink::Field entryField;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {&panel_->Callsing, EntryPanelLink::Field::Calling, "ua3aa", "UAB3AA"},
        {&panel_->Number, EntryPanelLink::Field::Reportrcvd, "59ab", "59BAB"},
    };
    panel_->show();
    for (const Case& c : cases) {
        c.field->setFocus();
        QTest::keyClicks(c.field, QLatin1String(c.typed));
        c.field->setCursorPosition(2);
        QTest::keyClicks(c.field, QStringLiteral("b"));
        EXPECT_EQ(c.field->text(), QLatin1String(c.shown));
        EXPECT_EQ(c.field->cursorPosition(), 3) << c.shown;
        EXPECT_EQ(entry_.Text(c.entryField), QLatin1String(c.shown));
    }
}

TEST_F(DigitalContestPanelTest, SaveAdvancesResetsCountdownsAndUnlockUnloadsThePlugin) {
    storage_.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("BandTimerinterval"), 1);
    panel_->Callsing.setText(QStringLiteral("Q1AB"));
    panel_->SpeedButton3.click();
    EXPECT_EQ(entry_.saves, 1);
    panel_->QsoSaved(); // the main window's save succeeded
    EXPECT_EQ(panel_->AutoincEdit.text(), QStringLiteral("002"));
    EXPECT_TRUE(panel_->Callsing.text().isEmpty());
    EXPECT_TRUE(cache_.isEmpty());
    panel_->ContestTimerTimer();
    EXPECT_EQ(panel_->BandTime.text(), QStringLiteral("00:00:55"));
    EXPECT_EQ(panel_->ModeTime.text(), QStringLiteral("00:00:00"));

    panel_->LockEntryPanel(true);
    EXPECT_TRUE(entry_.locked);
    const int before = unloads_;
    panel_->LockEntryPanel(false);
    EXPECT_FALSE(entry_.locked);
    EXPECT_EQ(unloads_, before + 1);
}

} // namespace
