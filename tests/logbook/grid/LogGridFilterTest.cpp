#include "logbook/grid/LogGridFilter.h"
#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "logbook/grid/LogGridModel.h"

#include <gtest/gtest.h>

namespace {

class LogGridFilterTest : public ::testing::Test {
protected:
    LogGridFilterTest() {
        // Keys 1..6 in date order, except the last contact, logged earlier.
        Add("UA1ABC", "2024-01-01", "OMName", "Иван", "DXCCPrefix", "UA");
        Add("DL1XYZ", "2024-01-02", "OMName", "O'Brien", "DXCCPrefix", "DL");
        Add("UA3AA", "2024-01-03", "OMName", "иван", "DXCCPrefix", QVariant());
        Add("K1ABC", "2024-01-04", "OMName", "Bob", "DXCCPrefix", "");
        Add("UA1ABC", "2024-01-05", "OMName", "ИВАН", "DXCCPrefix", "UA");
        Add("UA9XX", "2023-12-31", "OMName", "Petr", "DXCCPrefix", "UA9");
        EXPECT_TRUE(model.Open(log.Connection(), log.Table())) << model.LastError().toStdString();
    }

    void Add(const QString& call, const QString& date, const QString& column, const QVariant& value,
             const QString& column2, const QVariant& value2) {
        log.Insert({{"CallSign", call},
                    {"QSODate", date},
                    {"QSOTime", "10:00"},
                    {column, value},
                    {column2, value2}});
    }

    QList<qint64> Keys() const {
        QList<qint64> keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys << model.KeyAt(row);
        return keys;
    }
    static QList<qint64> Sorted(QList<qint64> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    AdmLogFixture log;
    LogGridModel model;
    NullProgress progress;
    LogGridFilter filter{model, log.Logs()};
};

TEST_F(LogGridFilterTest, ShowsTheFilteredContactsInDateOrderAsTheFullView) {
    LogFilterCriteria criteria;
    criteria.CallMask = true;
    criteria.eCall = "ua%";
    ASSERT_TRUE(filter.Apply(criteria, progress)) << filter.LastError().toStdString();
    EXPECT_EQ(Keys(), (QList<qint64>{6, 1, 3, 5}));
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_FALSE(filter.FilterWhere().IsEmpty());
    EXPECT_EQ(model.FilterCondition(), filter.FilterWhere());
    // A return from a temporary view leaves a filtered view alone.
    EXPECT_TRUE(model.ReopenLogTable());
    EXPECT_EQ(Keys(), (QList<qint64>{6, 1, 3, 5}));
}

TEST_F(LogGridFilterTest, ColumnSortKeepsTheFilteredSetUntilFilterOff) {
    const int callColumn = model.ColumnOf("CallSign");
    struct Case {
        const char* name;
        LogFilterCriteria criteria;
        QList<qint64> keys;
    };
    LogFilterCriteria cyrillic;
    cyrillic.NameMask = true;
    cyrillic.eName = "ИВАН";
    LogFilterCriteria unknownWithCall; // the call mask is ignored by the filter, so by the sort too
    unknownWithCall.cbUnknownterritories = true;
    unknownWithCall.CallMask = true;
    unknownWithCall.eCall = "UA%";
    LogFilterCriteria apostrophe;
    apostrophe.NameMask = true;
    apostrophe.eName = "o'brien";
    const Case cases[] = {{"Cyrillic name", cyrillic, {1, 3, 5}},
                          {"unknown territories with a call", unknownWithCall, {3, 4}},
                          {"name with an apostrophe", apostrophe, {2}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(filter.Apply(c.criteria, progress)) << c.name;
        EXPECT_EQ(Sorted(Keys()), c.keys) << c.name;
        for (int click = 0; click < 2; ++click) {
            ASSERT_TRUE(model.SortByColumn(callColumn)) << c.name;
            EXPECT_EQ(Sorted(Keys()), c.keys) << c.name << ", sort " << click;
        }
        EXPECT_TRUE(model.IsTemporaryView());
    }
    ASSERT_TRUE(filter.Off());
    EXPECT_EQ(Keys(), (QList<qint64>{6, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(filter.FilterWhere().IsEmpty());
    ASSERT_TRUE(model.SortByColumn(callColumn));
    EXPECT_EQ(Keys().size(), 6);
}

TEST_F(LogGridFilterTest, SortAfterFilterComparesCallsIgnoringCase) {
    log.Insert({{"CallSign", "ua5a"}, {"QSODate", "2024-02-01"}, {"QSOTime", "10:00"}}); // key 7
    LogFilterCriteria criteria;
    criteria.CallMask = true;
    criteria.eCall = "U%";
    ASSERT_TRUE(filter.Apply(criteria, progress));
    ASSERT_TRUE(model.SortByColumn(model.ColumnOf("CallSign")));
    // UA1ABC twice, UA3AA, ua5a, UA9XX: lower case sorts among the upper.
    EXPECT_EQ(Keys(), (QList<qint64>{1, 5, 3, 7, 6}));
}

TEST_F(LogGridFilterTest, CountsCardsOfTheFilteredContacts) {
    LogFilterCriteria criteria;
    criteria.CallMask = true;
    criteria.eCall = "UA%";
    ASSERT_TRUE(filter.Apply(criteria, progress));
    EXPECT_EQ(filter.QslCardCount(1), 4);
    EXPECT_EQ(filter.QslCardCount(2), 3); // UA1ABC 2 contacts: one card
}

TEST_F(LogGridFilterTest, WithoutAnOpenLogNothingChanges) {
    model.Close();
    LogFilterCriteria criteria;
    EXPECT_FALSE(filter.HasLog());
    EXPECT_FALSE(filter.Apply(criteria, progress));
    EXPECT_FALSE(filter.LastError().isEmpty());
    EXPECT_TRUE(filter.FilterWhere().IsEmpty());
}

TEST_F(LogGridFilterTest, RefusesATableOutsideTheLogList) {
    log.Logs().Exec("DELETE FROM Aconfig");
    LogFilterCriteria criteria;
    criteria.CallMask = true;
    criteria.eCall = "UA%";
    EXPECT_FALSE(filter.Apply(criteria, progress));
    EXPECT_EQ(Keys().size(), 6); // the grid keeps what it showed
}

} // namespace
