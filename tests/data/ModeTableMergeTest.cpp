/*
 * Checks how a list of modes is merged into the Modes table: rows are matched by name ignoring
 * case, updated in place or appended, and the user's hidden modes stay hidden.
 */
#include "AdmLogFixture.h"
#include "data/ModeTable.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

TEST(ModeTableMerge, MatchesIgnoringCaseKeepsSpellingAndHideAndAppendsTheRest) {
    AdmLogFixture fixture;
    const SqlExecutor& logs = fixture.Logs();
    // Clears the table so that the three rows below are all that the exact comparisons can meet.
    logs.Exec("DELETE FROM Modes");
    logs.Exec("INSERT INTO Modes (Mode, Mode_ADIF, Report, Hide) VALUES ('PSK31', 'PSK', '599', 0)");
    logs.Exec("INSERT INTO Modes (Mode, Mode_ADIF, Report, Hide) VALUES ('JT65', 'JT65', '-10', 1)");
    logs.Exec("INSERT INTO Modes (Mode, Mode_ADIF, Report, Hide) VALUES ('SSB', 'SSB', '59', 0)");

    // "jt65" must find JT65 and change its report from -10 to -15, without touching the stored
    // spelling or Hide. SSB is not in the list and must survive.
    ModeTable::Merge(logs, {{"psk31", "PSK31", "599"}, {"jt65", "JT65", "-15"}, {"FT8", "FT8", "-10"}});

    // Ordering by id shows that matched rows keep their place and FT8 comes last.
    QSqlQuery rows = logs.Query("SELECT Mode, Mode_ADIF, Report, Hide FROM Modes ORDER BY id");
    QStringList seen;
    while (rows.next())
        seen << QStringList{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                            QString::number(rows.value(3).toInt() != 0)}
                    .join('|');
    EXPECT_EQ(seen, (QStringList{"PSK31|PSK31|599|0", "JT65|JT65|-15|1", "SSB|SSB|59|0", "FT8|FT8|-10|0"}));
    // A hidden mode stays out of the entry's list though the file brings it again.
    QStringList visible;
    for (const ModeTable::Row& row : ModeTable::VisibleModes(logs))
        visible << row.Mode;
    EXPECT_EQ(visible, (QStringList{"PSK31", "SSB", "FT8"}));
}
