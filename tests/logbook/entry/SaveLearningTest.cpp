// The internal reference books learning from saves driven through the real
// save pipeline into the real DB.mdb of a fresh data folder.
#include "logbook/entry/SaveLearning.h"
#include "AdmLogFixture.h"
#include "LogCapture.h"
#include "logbook/entry/QsoAppender.h"
#include "logbook/entry/QsoSaveController.h"
#include "logbook/entry/QsoSaveHooks.h"
#include "widgets/MessageDisplay.h"

#include <gtest/gtest.h>

namespace {

// Accepts every contact, with keys counting up from 1, and collects the messages the operator
// would have seen.
class StoringEverything : public QsoAppender, public QsoSaveHooks, public MessageDisplay {
public:
    qint64 AppendQso(QsoRecord&) override { return ++key; }
    void ShowMessage(const QString& message) override { shown << message; }
    qint64 key = 0;
    QStringList shown;
};

class SaveLearningTest : public ::testing::Test {
protected:
    // Only the call, name and place vary, since these are what the books learn. The other fields
    // are filled so that the save passes its checks, and no callback is given because there is no
    // form to empty.
    QsoSaveController::Outcome Save(const QString& call, const QString& name, const QString& qth) {
        QsoEntry entry;
        entry.Calling = call;
        entry.Band = "14.074";
        entry.Mode = "FT8";
        entry.Reportsent = "-10";
        entry.Reportrcvd = "-12";
        entry.Name = name;
        entry.QTH = qth;
        entry.mDate = QDate(2024, 5, 4);
        entry.mTime = QTime(18, 30);
        return saver_.SaveQso(entry, {"Main log", fixture_.Table(), "", 1}, {});
    }
    const SqlExecutor& Db() { return fixture_.Module().WorkConnection(); }
    qint64 Count(const char* table) {
        return Db().Scalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
    }

    AdmLogFixture fixture_;
    NewQsoEntryState state_;
    StoringEverything window_;
    QsoSaveController saver_{state_, window_, window_, window_};
    // Built last because it listens to the controller and fetches the connection through the
    // fixture; it is therefore also destroyed first.
    SaveLearning learning_{saver_, [this] { return &Db(); }};
};

TEST_F(SaveLearningTest, ASavedContactTeachesTheCallbookAndTheFirstWordOfTheName) {
    ASSERT_EQ(Save("QQ1QQ", "Ivan Petrovich", "Moscow"), QsoSaveController::Outcome::Saved);
    EXPECT_EQ(Db().Scalar("SELECT Name || '/' || QTH FROM Callbook WHERE Call = 'QQ1QQ'").toString(),
              "Ivan Petrovich/Moscow");
    // group_concat joins all rows, so a surplus row would show up as well. The name list gets
    // "Ivan" while the call book keeps the full name.
    EXPECT_EQ(Db().Scalar("SELECT group_concat(OperatorName) FROM OperatorName").toString(), "Ivan");
    EXPECT_EQ(Db().Scalar("SELECT group_concat(OperatorQTH) FROM OperatorCity").toString(), "Moscow");

    // Switched off, the books learn nothing.
    learning_.SetEnabled(false);
    ASSERT_EQ(Save("DL1ABC", "Hans", "Bonn"), QsoSaveController::Outcome::Saved);
    // The contact itself is still saved, but each count stays at the one row of the first save.
    EXPECT_EQ(Count("Callbook"), 1);
    EXPECT_EQ(Count("OperatorName"), 1);
    EXPECT_EQ(Count("OperatorCity"), 1);
}

TEST_F(SaveLearningTest, EachBookLearnsOnItsOwnAndAFailureOnlyGoesToTheLog) {
    // Makes just the call book fail, while the other two books can still learn.
    Db().Exec("DROP TABLE Callbook");
    // Has to exist before the save, or the warning would be missed.
    LogCapture warnings("vornik.logbook");
    ASSERT_EQ(Save("QQ1QQ", "Ivan", "Moscow"), QsoSaveController::Outcome::Saved);
    EXPECT_EQ(Count("OperatorName"), 1);
    EXPECT_EQ(Count("OperatorCity"), 1);
    // Stops the test here when there is no warning, as front() below needs a non-empty list.
    ASSERT_EQ(warnings.Warnings().size(), 1);
    EXPECT_TRUE(warnings.Warnings().front().contains("local call book"))
        << warnings.Warnings().front().toStdString();
    EXPECT_TRUE(window_.shown.isEmpty()) << "the operator is not interrupted";
}

TEST(SaveLearning, TheNameListTakesTheFirstWord) {
    EXPECT_EQ(SaveLearning::FirstWord("Ivan Petrovich"), "Ivan");
    // Leading blanks are skipped and do not count as an empty first word.
    EXPECT_EQ(SaveLearning::FirstWord("  Hans  "), "Hans");
    EXPECT_EQ(SaveLearning::FirstWord(" "), "");
}

} // namespace
