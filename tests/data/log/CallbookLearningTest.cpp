// What saved contacts teach DB.mdb, on the real database of a fresh data folder.
#include "data/log/CallbookLearning.h"
#include "AdmLogFixture.h"
#include "data/sql/DatabaseError.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class CallbookLearningTest : public ::testing::Test {
protected:
    const SqlExecutor& Db() { return fixture_.Module().WorkConnection(); }

    // Call, Name, QTH, Manager, State, Grid, Note of every call-book row, in key order.
    QStringList CallbookRows() {
        QStringList rows;
        QSqlQuery query = Db().Query("SELECT Call, Name, QTH, Manager, State, Grid, Note FROM Callbook "
                                     "ORDER BY UnUsedIndex");
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < 7; ++i)
                fields << query.value(i).toString();
            rows << fields.join('|');
        }
        return rows;
    }
    QStringList Column(const QString& table, const QString& column) {
        QStringList values;
        QSqlQuery query = Db().Query(QString("SELECT \"%1\" FROM \"%2\" ORDER BY rowid").arg(column, table));
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    AdmLogFixture fixture_;
};

TEST_F(CallbookLearningTest, TheCallbookRowOfTheBaseCallTakesTheValuesThatAreNotBlank) {
    using Values = CallbookLearning::CallbookValues;
    struct Step {
        const char* lookup;
        Values values;
        QStringList expected;
        bool writes = true; // false: the row already holds the values, and the file is not written
    };
    const Step steps[] = {
        // A new call adds a row; a quote is stored as typed.
        {"QQ1QQ",
         Values{"QQ1QQ", "Ivan", "Cote d'Azur", "", "MO", "KO85", "it's me"},
         {"QQ1QQ|Ivan|Cote d'Azur||MO|KO85|it's me"}},
        // Blank values keep what the row knew; the others replace it.
        {"QQ1QQ",
         Values{"QQ1QQ", "  ", "Moscow", "UA3XYZ", "", "", ""},
         {"QQ1QQ|Ivan|Moscow|UA3XYZ|MO|KO85|it's me"}},
        // A portable call finds the row of its base call and names the call as worked.
        {"QQ1QQ",
         Values{"F/QQ1QQ/P", "", "Nice", "", "", "JN33", ""},
         {"F/QQ1QQ/P|Ivan|Nice|UA3XYZ|MO|JN33|it's me"}},
        // Another call gets its own row.
        {"DL1ABC",
         Values{"DL1ABC", "Hans", "", "", "", "", ""},
         {"F/QQ1QQ/P|Ivan|Nice|UA3XYZ|MO|JN33|it's me", "DL1ABC|Hans|||||"}},
        // The same values again change nothing; a change of letter case is a change.
        {"DL1ABC",
         Values{"DL1ABC", "Hans", "", "", "", "", ""},
         {"F/QQ1QQ/P|Ivan|Nice|UA3XYZ|MO|JN33|it's me", "DL1ABC|Hans|||||"},
         false},
        {"DL1ABC",
         Values{"DL1ABC", "HANS", "", "", "", "", ""},
         {"F/QQ1QQ/P|Ivan|Nice|UA3XYZ|MO|JN33|it's me", "DL1ABC|HANS|||||"}},
        {"DL1ABC",
         Values{"DL1ABC", "Hans", "", "", "", "", ""},
         {"F/QQ1QQ/P|Ivan|Nice|UA3XYZ|MO|JN33|it's me", "DL1ABC|Hans|||||"}},
    };
    for (const Step& step : steps) {
        const qint64 changes = Db().Scalar("SELECT total_changes()").toLongLong();
        CallbookLearning::LearnCallbook(Db(), step.lookup, step.values);
        EXPECT_EQ(CallbookRows(), step.expected) << step.values.Call.toStdString();
        EXPECT_EQ(Db().Scalar("SELECT total_changes()").toLongLong() > changes, step.writes)
            << step.values.Call.toStdString();
    }
    // A value wider than its column is refused and changes nothing.
    EXPECT_THROW(CallbookLearning::LearnCallbook(Db(), "DL1ABC",
                                                 Values{"DL1ABC", "", QString(26, 'x'), "", "", "", ""}),
                 DatabaseError);
    EXPECT_EQ(CallbookRows().last(), "DL1ABC|Hans|||||");
}

TEST_F(CallbookLearningTest, SuggestionListsLearnEachTextOnceInAnyLetterCase) {
    for (const char* name :
         {"Ivan", "IVAN", "ivan", "Иван", "ИВАН", "  ", "Konstantinovich", "KONSTANTINOVICH"})
        CallbookLearning::LearnOperatorName(Db(), QString::fromUtf8(name));
    EXPECT_EQ(Column("OperatorName", "OperatorName"),
              (QStringList{"Ivan", QString::fromUtf8("Иван"), "Konstantinovich"}));

    for (const char* qth : {"Cote d'Azur", "COTE D'AZUR", "Москва", "москва", ""})
        CallbookLearning::LearnOperatorCity(Db(), QString::fromUtf8(qth));
    EXPECT_EQ(Column("OperatorCity", "OperatorQTH"),
              (QStringList{"Cote d'Azur", QString::fromUtf8("Москва")}));
}

} // namespace
