#include "logbook/grid/LogGridModel.h"
#include "LogTableFixture.h"
#include "TestEnvironment.h"
#include "widgets/ColorRef.h"

#include <QBrush>
#include <QFont>
#include <gtest/gtest.h>

namespace {

class LogGridModelTest : public ::testing::Test {
protected:
    TestEnvironment env;
    LogTableFixture log{env.Home()};
    LogGridModel model;

    void OpenLog() {
        ASSERT_TRUE(model.Open(log.Connection(), log.Table())) << model.LastError().toStdString();
    }

    QString Cell(int row, const QString& field, int role = Qt::DisplayRole) const {
        return model.data(model.index(row, model.ColumnOf(field)), role).toString();
    }
    QList<qint64> Keys() const {
        QList<qint64> keys;
        for (int row = 0; row < model.rowCount(); ++row)
            keys << model.KeyAt(row);
        return keys;
    }
    QStringList Calls() const {
        QStringList calls;
        for (int row = 0; row < model.rowCount(); ++row)
            calls << Cell(row, "CallSign");
        return calls;
    }
};

TEST_F(LogGridModelTest, ShowsTheLogInDateOrderWithTitlesAndValues) {
    log.InsertQso("K1ABC", "2024-03-02", "10:00",
                  {{"QSLRec", -1},
                   {"QSLReceQSLcc", -1},
                   {"QSLSentAdv", "T"},
                   {"DigiBand", 3.5},
                   {"ManualSet", -1},
                   {"QSLRecDate", "2024-04-01"}});
    log.InsertQso("DL1AA", "2024-03-01", "23:59", {{"LoTWRec", -1}, {"LoTWSent", -1}, {"DigiBand", 14.0}});
    OpenLog();

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Calls(), (QStringList{"DL1AA", "K1ABC"}));
    EXPECT_EQ(Cell(1, "QSODate"), "2024-03-02");
    EXPECT_EQ(Cell(1, "QSOTime"), "10:00");
    EXPECT_EQ(Cell(1, "QSLRecDate"), "2024-04-01");
    EXPECT_EQ(Cell(1, "DigiBand"), "3.5");
    EXPECT_EQ(Cell(0, "DigiBand"), "14");
    EXPECT_EQ(Cell(1, "QSL"), "P E");
    EXPECT_EQ(Cell(1, "QSLs"), "P ");
    EXPECT_EQ(Cell(0, "QSL"), " L ");
    EXPECT_EQ(Cell(0, "QSLs"), " L");
    EXPECT_EQ(model.data(model.index(1, model.ColumnOf("ManualSet")), Qt::CheckStateRole), int(Qt::Checked));
    EXPECT_EQ(model.data(model.index(0, model.ColumnOf("ManualSet")), Qt::CheckStateRole),
              int(Qt::Unchecked));
    EXPECT_EQ(model.data(model.index(0, model.ColumnOf("QSODate")), LogGridModel::KeyRole).toLongLong(),
              model.KeyAt(0));

    auto title = [&](const char* field) {
        return model.headerData(model.ColumnOf(field), Qt::Horizontal).toString();
    };
    EXPECT_EQ(title("QSLSentDate"), "QSLsDate");
    EXPECT_EQ(title("QSLRecDate"), "QSLrDate");
    EXPECT_EQ(title("PROP_MODE"), "P_mode");
    EXPECT_EQ(title("CallSign"), "CallSign");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "QSL");
    EXPECT_FALSE(model.Column(model.ColumnOf("NoCalcDXCC")).HiddenByDefault);
    EXPECT_TRUE(model.Column(model.ColumnOf("UnUsedIndex")).HiddenByDefault);
    EXPECT_EQ(model.ColumnOf("QSOAddInfo"), -1);
}

TEST_F(LogGridModelTest, ColoursAndStrikeOutFollowTheRowsQslState) {
    log.InsertQso("K1ABC", "2024-03-01", "10:00", {{"LoTWRec", -1}, {"QSLSentAdv", "T"}});
    log.InsertQso("DL1AA", "2024-03-02", "10:00", {{"QSLReceQSLcc", -1}, {"ValidDX", 0}});
    log.InsertQso("JA1XY", "2024-03-03", "10:00", {{"QSLRec", QVariant()}});
    OpenLog();
    const QslColorSettings colors;
    model.SetGridColor(0xC0C0C0);

    auto background = [&](int row, const char* field) {
        return model.data(model.index(row, model.ColumnOf(field)), Qt::BackgroundRole);
    };
    EXPECT_EQ(background(0, "QSODate").value<QBrush>().color(), ColorFromColorRef(colors.ConfirmedSentColor));
    EXPECT_EQ(background(1, "CallSign").value<QBrush>().color(), ColorFromColorRef(colors.EqslCallColor));
    EXPECT_EQ(background(1, "QSODate").value<QBrush>().color(), ColorFromColorRef(0xC0C0C0));
    // A row without QSL state takes the log background, never the view's own.
    EXPECT_EQ(background(2, "CallSign").value<QBrush>().color(), ColorFromColorRef(0xC0C0C0));
    EXPECT_EQ(
        model.data(model.index(2, model.ColumnOf("CallSign")), Qt::ForegroundRole).value<QBrush>().color(),
        QColor(Qt::black));

    EXPECT_TRUE(
        model.data(model.index(1, model.ColumnOf("CallSign")), Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(model.data(model.index(1, model.ColumnOf("QSODate")), Qt::FontRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, model.ColumnOf("CallSign")), Qt::FontRole).isValid());

    QslColorSettings newScheme;
    newScheme.NewScheme = true;
    newScheme.LotwColor = 4;
    model.SetColorSettings(newScheme);
    EXPECT_EQ(background(0, "QSL").value<QBrush>().color(), ColorFromColorRef(4));
}

TEST_F(LogGridModelTest, ColumnClicksAlternateAndTheFullLogComesBack) {
    log.InsertQso("K1ABC", "2024-03-01", "10:00");
    log.InsertQso("AA1AA", "2024-03-02", "10:00");
    log.InsertQso("DL1AA", "2024-03-03", "10:00");
    OpenLog();
    const int call = model.ColumnOf("CallSign");
    const int mode = model.ColumnOf("QSOMode");

    EXPECT_FALSE(model.IsTemporaryView());
    ASSERT_TRUE(model.SortByColumn(call));
    EXPECT_EQ(Calls(), (QStringList{"AA1AA", "DL1AA", "K1ABC"}));
    EXPECT_TRUE(model.IsTemporaryView());
    ASSERT_TRUE(model.SortByColumn(call));
    EXPECT_EQ(Calls(), (QStringList{"K1ABC", "DL1AA", "AA1AA"}));
    ASSERT_TRUE(model.SortByColumn(call));
    EXPECT_EQ(Calls(), (QStringList{"AA1AA", "DL1AA", "K1ABC"}));
    ASSERT_TRUE(model.SortByColumn(call));
    ASSERT_TRUE(model.SortByColumn(mode));
    EXPECT_EQ(model.SortOrder(), LogSortOrder::ByColumn("QSOMode", true));

    EXPECT_FALSE(model.SortByColumn(model.ColumnOf("QSL"))); // calculated marks have no stored value
    ASSERT_TRUE(model.ReopenLogTable());
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_EQ(Calls(), (QStringList{"K1ABC", "AA1AA", "DL1AA"}));
}

TEST_F(LogGridModelTest, SortKeepsTheFiltersConditionWithItsBoundValues) {
    log.InsertQso("EI1AB", "2024-01-03", "10:00", {{"OMName", "O'Brien"}});
    log.InsertQso("G3XYZ", "2024-01-02", "10:00", {{"OMName", "Smith"}});
    log.InsertQso("EI2CD", "2024-01-01", "10:00", {{"OMName", "O'Brien"}});
    OpenLog();

    const LogCondition filter{"OMName = ?", {"O'Brien"}};
    model.SetFilterCondition(filter);
    ASSERT_TRUE(model.OpenView(filter, LogSortOrder::DateOrder(), false)) << model.LastError().toStdString();
    EXPECT_EQ(Calls(), (QStringList{"EI2CD", "EI1AB"}));
    EXPECT_FALSE(model.IsTemporaryView());
    EXPECT_TRUE(model.ReopenLogTable()); // a filtered full view is not replaced
    EXPECT_EQ(model.rowCount(), 2);

    ASSERT_TRUE(model.SortByColumn(model.ColumnOf("CallSign")));
    EXPECT_EQ(Calls(), (QStringList{"EI1AB", "EI2CD"}));

    model.SetFilterCondition({});
    ASSERT_TRUE(model.SortByColumn(model.ColumnOf("CallSign")));
    EXPECT_EQ(Calls(), (QStringList{"G3XYZ", "EI2CD", "EI1AB"}));
}

TEST_F(LogGridModelTest, SavedRowIsShownLastWithoutReadingTheLogAgain) {
    log.Exec("BEGIN");
    for (int i = 0; i < 300; ++i)
        log.InsertQso(QStringLiteral("K%1AA").arg(i), "2024-01-01",
                      QStringLiteral("%1:%2").arg(i / 60, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0')));
    log.Exec("COMMIT");
    OpenLog();
    EXPECT_EQ(Cell(299, "CallSign"), "K299AA");
    const int keyReads = model.Query()->KeyListReads();
    const qint64 rowsRead = model.Query()->RowsFetched();
    EXPECT_LE(rowsRead, 128); // one page, not the log

    const qint64 saved = log.InsertQso("VK2XYZ", "2024-01-02", "00:00");
    ASSERT_TRUE(model.RowSaved(saved)) << model.LastError().toStdString();

    ASSERT_EQ(model.rowCount(), 301);
    EXPECT_EQ(model.KeyAt(300), saved);
    EXPECT_EQ(Cell(300, "CallSign"), "VK2XYZ");
    EXPECT_EQ(Cell(299, "CallSign"), "K299AA");
    EXPECT_EQ(model.Query()->KeyListReads(), keyReads);
    EXPECT_EQ(model.Query()->RowsFetched() - rowsRead, 1);
}

TEST_F(LogGridModelTest, SavedRowTakesItsPlaceInTheOrderAndTheCondition) {
    QList<qint64> keys;
    for (const char* date : {"2024-01-01", "2024-01-03", "2024-01-05", "2024-01-07", "2024-01-09"})
        keys << log.InsertQso("DL1AA", date, "12:00");
    OpenLog();

    const qint64 older = log.InsertQso("DL2BB", "2024-01-04", "08:00");
    ASSERT_TRUE(model.RowSaved(older));
    EXPECT_EQ(Keys(), (QList<qint64>{keys[0], keys[1], older, keys[2], keys[3], keys[4]}));
    const qint64 oldest = log.InsertQso("DL3CC", "2023-12-31", "08:00");
    ASSERT_TRUE(model.RowSaved(oldest));
    EXPECT_EQ(model.KeyAt(0), oldest);

    // An edit that moves the contact in time moves its row; one that does not repaints it.
    log.Exec(QStringLiteral("UPDATE \"%1\" SET QSODate = '2024-01-08' WHERE UnUsedIndex = %2")
                 .arg(log.Table())
                 .arg(older));
    ASSERT_TRUE(model.RowSaved(older));
    EXPECT_EQ(model.RowOfKey(older), 5);
    log.Exec(QStringLiteral("UPDATE \"%1\" SET OMName = 'Hans' WHERE UnUsedIndex = %2")
                 .arg(log.Table())
                 .arg(older));
    ASSERT_TRUE(model.RowSaved(older));
    EXPECT_EQ(model.RowOfKey(older), 5);
    EXPECT_EQ(Cell(5, "OMName"), "Hans");

    const LogCondition onlyDl1{"CallSign = ?", {"DL1AA"}};
    ASSERT_TRUE(model.OpenView(onlyDl1, LogSortOrder::DateOrder(), false));
    const qint64 other = log.InsertQso("K1ABC", "2024-02-01", "08:00");
    ASSERT_TRUE(model.RowSaved(other));
    EXPECT_EQ(model.RowOfKey(other), -1);
    EXPECT_EQ(model.rowCount(), 5);
}

TEST_F(LogGridModelTest, LastQsoLineAndRecordCounter) {
    log.InsertQso("K1ABC", "2024-03-01", "10:00",
                  {{"QSOBand", "20M"},
                   {"QSOMode", "SSB"},
                   {"QSOReportSent", "59"},
                   {"QSOReportRecived", "57"},
                   {"OMName", "Bob"},
                   {"OMQTH", "Boston"}});
    OpenLog();
    EXPECT_EQ(model.LastQsoLine(0), "K1ABC|20M|SSB|2024-03-01|10:00|59|57|Bob|Boston|");
    EXPECT_EQ(LogGridModel::RecordCounterText(250, 250), "QSO # 250 Total 250 ");
}

TEST_F(LogGridModelTest, ClosedOrMissingLog) {
    EXPECT_FALSE(model.SortByColumn(model.ColumnOf("CallSign")));
    EXPECT_FALSE(model.LastError().isEmpty());
    EXPECT_FALSE(model.Open(log.Connection(), "Log_19990101000000"));
    EXPECT_FALSE(model.IsOpen());
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
