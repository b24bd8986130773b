/*
 * Checks the text lines that describe a log record to other stations on the LAN. Both builders
 * take a record, a list to fill and a log name, and write a keyword, the log name in capitals and
 * then Field=value lines in record order. The records are made in memory, so no database is
 * needed.
 */
#include "data/log/LanMessages.h"

#include <QSqlField>

#include <gtest/gtest.h>

namespace {

// The field type comes from the value itself, and an invalid QVariant gives a NULL field.
QSqlRecord Row(const std::vector<std::pair<const char*, QVariant>>& values) {
    QSqlRecord record;
    for (const auto& [name, value] : values) {
        QSqlField field(QString::fromLatin1(name), value.metaType());
        field.setValue(value);
        record.append(field);
    }
    return record;
}

} // namespace

TEST(LanMessages, RecordMessage) {
    QStringList lines{"earlier"};
    // Lines already in the list stay in front. The row key and the empty OMName produce no line.
    BuildLanRecordMessage(Row({{"UnUsedIndex", 17}, {"CallSign", "DL1AB"}, {"OMName", ""}}), lines,
                          "field day");
    EXPECT_EQ(lines, QStringList({"earlier", "record", "LogName=FIELD DAY", "CallSign=DL1AB"}));

    // The builder appends, so the list must be emptied before the next exact comparison.
    lines.clear();
    // Line breaks and '>' are dropped from the text, 14.0 is written as 14, and the NULL QSLRec is
    // left out.
    BuildLanRecordMessage(Row({{"UnUsedIndex", 1},
                               {"CallSign", "K1AB"},
                               {"QSOAddInfo", "line one\r\nline <two>"},
                               {"DigiBand", 14.0},
                               {"QSLRec", QVariant()}}),
                          lines, "Main");
    EXPECT_EQ(lines, QStringList({"record", "LogName=MAIN", "CallSign=K1AB", "QSOAddInfo=line oneline <two",
                                  "DigiBand=14"}));
}

TEST(LanMessages, DeleteMessage) {
    QStringList lines;
    // OMName has a value here but is still left out: the message carries only call, date, time,
    // mode and band.
    BuildLanDeleteMessage(Row({{"UnUsedIndex", 3},
                               {"CallSign", "W1AW"},
                               {"QSODate", "2024-05-12"},
                               {"QSOTime", "13:45"},
                               {"QSOMode", "CW"},
                               {"OMName", "Hiram"},
                               {"DigiBand", 3.5}}),
                          lines, "my log");
    EXPECT_EQ(lines, QStringList({"delete", "LogName=MY LOG", "CallSign=W1AW", "QSODate=2024-05-12",
                                  "QSOTime=13:45", "QSOMode=CW", "DigiBand=3.5"}));
}
