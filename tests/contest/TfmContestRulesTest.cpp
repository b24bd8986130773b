#include "contest/TfmContestRules.h"
#include "AdmLogFixture.h"
#include "contest/TfmAddPlugin.h"
#include "data/contest/ContestTableStore.h"
#include "widgets/FormStorage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ShippedContest, ANewDatabaseHoldsAGeneralContestReadyToWork) {
    AdmLogFixture log;
    const QList<ContestDefinition> rows = ContestTableStore(log.Module().WorkConnection()).ReadAll();
    ASSERT_EQ(rows.size(), 1);
    const ContestDefinition& general = rows.first();
    EXPECT_EQ(general.Name(), ContestTableStore::GeneralContestName());
    EXPECT_EQ(general.Number(QStringLiteral("CHKNUM_TX1")), 1);
    for (const char* column :
         {"ContestNumberTextCW", "SaveContestNumberTextCW", "ContestNumberText", "SaveContestNumberText"})
        EXPECT_EQ(general.Text(QString::fromLatin1(column)), QStringLiteral("<RST> <NUMBER>")) << column;
    EXPECT_TRUE(general.Flag(QStringLiteral("UseRSTCW")));
    EXPECT_TRUE(general.Flag(QStringLiteral("UseRST")));
}

class ContestRulesEditor : public testing::Test {
protected:
    // The editor's cases start from an empty table, without the shipped contest.
    void SetUp() override {
        for (const ContestDefinition& row : Store().ReadAll())
            Store().Delete(row.Id);
    }
    ContestTableStore Store() { return ContestTableStore(log_.Module().WorkConnection()); }
    std::unique_ptr<TfmContestRules> Open() {
        auto editor =
            std::make_unique<TfmContestRules>(log_.Module().WorkConnection(), storage_, plugins_.path());
        editor->AskYesNo = [this](const QString& question) {
            asked_ << question;
            return answers_.isEmpty() ? true : answers_.takeFirst();
        };
        editor->EditTourDialog = [this](QDate& date, QTime& time, QTime& length) {
            offered_ = {QDateTime(date, time), QDateTime(QDate(1, 1, 1), length)};
            date = QDate(2009, 3, 25);
            time = QTime(12, 0);
            length = QTime(1, 30);
            return true;
        };
        return editor;
    }

    AdmLogFixture log_;
    FormStorage storage_;
    QTemporaryDir plugins_;
    QStringList asked_;
    QList<bool> answers_;
    std::pair<QDateTime, QDateTime> offered_;
};

TEST_F(ContestRulesEditor, ANewRowShowsAtOnceWithItsDefaults) {
    auto editor = Open();
    editor->InsertRulesClick();
    EXPECT_EQ(asked_, QStringList{QStringLiteral("Add new rules?")});
    ASSERT_EQ(editor->DBGridEh1.count(), 1);
    EXPECT_EQ(editor->Edit(QStringLiteral("CONTEST")).text(), QStringLiteral("Contest name"));
    EXPECT_EQ(editor->DBRadioGroup1.checkedId(), 1);
    EXPECT_FALSE(editor->CheckBox5.isChecked());
    EXPECT_EQ(Store().ReadAll().size(), 1); // stored at once
}

TEST_F(ContestRulesEditor, TimeRulesExcludeEachOtherAndByTimeClearsThem) {
    auto editor = Open();
    editor->InsertRulesClick();
    editor->DBCheckBox3.click();
    EXPECT_TRUE(editor->Current().Flag(QStringLiteral("TIME_R")));
    editor->DBCheckBox14.click();
    EXPECT_FALSE(editor->Current().Flag(QStringLiteral("TIME_R")));
    EXPECT_TRUE(editor->Current().Flag(QStringLiteral("TIME_R2")));
    EXPECT_TRUE(editor->DBCheckBox14.isChecked());
    EXPECT_TRUE(editor->AddTour.isEnabled());
    editor->DBCheckBox14.click(); // clicking the chosen rule keeps it
    EXPECT_TRUE(editor->Current().Flag(QStringLiteral("TIME_R2")));
    editor->CheckBox5.click();
    EXPECT_FALSE(editor->CheckBox5.isChecked());
    for (const char* rule : {"TIME_R", "TIME_R1", "TIME_R2"})
        EXPECT_FALSE(editor->Current().Flag(QString::fromLatin1(rule))) << rule;
}

TEST_F(ContestRulesEditor, ToursAreWrittenAsDayNumbersAndTheNextStartsFromTheLast) {
    auto editor = Open();
    editor->InsertRulesClick();
    editor->DBCheckBox14.click();
    editor->AddTourClick();
    EXPECT_EQ(editor->Current().Text(QStringLiteral("TIME_R2TOUR")), QStringLiteral("39897.5,39897.5625\r"));
    ASSERT_EQ(editor->SrcList.topLevelItemCount(), 1);
    EXPECT_EQ(editor->SrcList.topLevelItem(0)->text(0), QStringLiteral("25 03 2009 at 12:00"));
    EXPECT_EQ(editor->SrcList.topLevelItem(0)->text(1), QStringLiteral("25 03 2009 at 13:30"));
    editor->AddTourClick();
    EXPECT_EQ(offered_.first, QDateTime(QDate(2009, 3, 25), QTime(12, 0)));
    EXPECT_EQ(offered_.second.time(), QTime(1, 30));

    // A line that is no tour is gone from the memo when the list is shown again.
    editor->Post();
    ContestDefinition row = editor->Current();
    row.SetText(QStringLiteral("TIME_R2TOUR"), QStringLiteral("x,1\r40265.5,40265.6\r"));
    Store().Save(row);
    auto again = Open();
    EXPECT_EQ(again->Current().Text(QStringLiteral("TIME_R2TOUR")), QStringLiteral("40265.5,40265.6\r"));
    EXPECT_TRUE(again->Pending());
}

TEST_F(ContestRulesEditor, DeletingAsksTwiceAndClosingStoresThePendingEdit) {
    auto editor = Open();
    editor->InsertRulesClick();
    editor->Edit(QStringLiteral("CONTEST")).setText(QStringLiteral("Cup"));
    emit editor->Edit(QStringLiteral("CONTEST")).textEdited(QStringLiteral("Cup"));
    editor->CloseButton.click();
    EXPECT_EQ(Store().ReadAll().first().Name(), QStringLiteral("Cup"));

    auto deleting = Open();
    answers_ = {true, false};
    deleting->DeleteRulesClick();
    EXPECT_EQ(Store().ReadAll().size(), 1);
    answers_ = {true, true};
    deleting->DeleteRulesClick();
    EXPECT_TRUE(Store().ReadAll().isEmpty());
}

TEST_F(ContestRulesEditor, TheChooserSaysSoWhenThereIsNoPlugin) {
    TfmAddPlugin chooser(plugins_.path());
    EXPECT_TRUE(chooser.NoPlugins());
    EXPECT_EQ(TfmAddPlugin::NoPluginsText().at(0), QLatin1Char('H')); // the Latin letter
    EXPECT_EQ(TfmAddPlugin::NoPluginsText(),
              QString::fromUtf8("H\xd0\xb5 \xd0\xbd\xd0\xb0\xd0\xb9\xd0\xb4\xd0\xb5\xd0\xbd\xd0\xbe "
                                "\xd0\xbf\xd0\xbe\xd0\xb4\xd0\xba\xd0\xbb\xd1\x8e\xd1\x87\xd0\xb0\xd0\xb5\xd0"
                                "\xbc\xd1\x8b\xd1\x85 "
                                "\xd0\xbc\xd0\xbe\xd0\xb4\xd1\x83\xd0\xbb\xd0\xb5\xd0\xb9."));
}

} // namespace
