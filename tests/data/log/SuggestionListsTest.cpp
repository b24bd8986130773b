// The name and QTH lists the entry fields suggest from, on the real DB.mdb of a fresh data folder.
#include "data/log/SuggestionLists.h"
#include "AdmLogFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using List = SuggestionLists::List;

class SuggestionListsTest : public ::testing::Test {
protected:
    const SqlExecutor& Db() { return fixture_.Module().WorkConnection(); }

    // Learns one text at a time in the given order, which matters when spellings differ in case:
    // the first one is kept.
    void Learn(List list, const QStringList& texts) {
        for (const QString& text : texts)
            SuggestionLists::Learn(Db(), list, text);
    }

    AdmLogFixture fixture_;
};

TEST_F(SuggestionListsTest, TheTypedBeginningFindsNamesInAnyLetterCaseAndAlphabetSorted) {
    Learn(List::Names, {"Иван", "ивар", "Игорь", "Ivan", "ivory", "Пётр", "Мария"});
    struct Case {
        const char* typed;
        QStringList found;
    };
    // Results keep the spelling that was learned, whatever case was typed. "Иванов" finds nothing
    // because the typed text must be a beginning of the name, not the reverse, and empty input
    // gives no suggestions instead of the whole list.
    const Case cases[] = {
        {"ив", {"Иван", "ивар"}},
        {"ИВ", {"Иван", "ивар"}},
        {"Ив", {"Иван", "ивар"}},
        {"И", {"Иван", "ивар", "Игорь"}},
        {"iv", {"Ivan", "ivory"}},
        {"IVO", {"ivory"}},
        {"пЁ", {"Пётр"}},
        {"Иванов", {}},
        // The pattern characters of LIKE mean nothing here.
        {"%", {}},
        {"_", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuggestionLists::Find(Db(), List::Names, QString::fromUtf8(c.typed)), c.found) << c.typed;
}

TEST_F(SuggestionListsTest, TownsAreTheirOwnListAndALearnedTextIsKeptOnceInWhateverCase) {
    Learn(List::Cities, {"Moscow", "Mostar", "MOSCOW", "moscow", "Минск"});
    // Also begins with "mos", so it would appear among the towns if the two lists were mixed.
    Learn(List::Names, {"Mostyn"});
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Cities, "mos"), QStringList({"Moscow", "Mostar"}));
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Cities, "мИн"), QStringList({"Минск"}));
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Cities, "99999"), QStringList());
    // Five texts were learned, but the three spellings of Moscow share one row: Moscow, Mostar and
    // Минск remain.
    EXPECT_EQ(Db().Scalar("SELECT count(*) FROM OperatorCity").toInt(), 3);
}

TEST_F(SuggestionListsTest, RowsWrittenWithoutAKeyAreFoundOnceTheirKeysAreFilled) {
    // As an earlier version or another SQLite tool left them.
    Db().Exec("INSERT INTO OperatorName (OperatorName) VALUES ('Светлана'), ('Sven')");
    // Find goes by the search key, so rows inserted by plain SQL stay invisible until
    // FillMissingKeys has run.
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Names, "св"), QStringList());
    SuggestionLists::FillMissingKeys(Db(), List::Names);
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Names, "св"), QStringList({"Светлана"}));
    EXPECT_EQ(SuggestionLists::Find(Db(), List::Names, "SV"), QStringList({"Sven"}));
}

TEST_F(SuggestionListsTest, TheLookUpUsesTheIndexOfTheKey) {
    // A range from 'a' up to but excluding 'b' selects all keys beginning with "a", and unlike a
    // LIKE pattern it gives % and _ no special meaning.
    QSqlQuery plan = Db().Query("EXPLAIN QUERY PLAN SELECT OperatorName FROM OperatorName WHERE SearchKey >= "
                                "'a' AND SearchKey < 'b' ORDER BY SearchKey");
    QString steps;
    while (plan.next())
        steps += plan.value(3).toString() + '\n';
    // Column 3 of the plan is its readable detail text. SQLite words it differently for a covering
    // index, so adding OperatorName to this index would fail the check.
    EXPECT_TRUE(steps.contains("USING INDEX OperatorName_SearchKey")) << steps.toStdString();
}

} // namespace
