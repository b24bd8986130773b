/*
 * Checks that a list with a memory budget returns its lines unchanged, both as added and sorted,
 * however many of them went to disk. The same 3005 lines run through three budgets, with a plain
 * string list and its std::sort as the reference. Each list is then read again, extended and
 * moved, to show that reading does not use it up.
 */
#include "core/SpilledLines.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList Collected(const SpilledLines& list, bool sorted) {
    QStringList lines;
    const auto add = [&lines](const QString& line) { lines << line; };
    // Both walks report success as a bool. A failed one is recorded here, and the lines gathered
    // so far are still compared by the caller.
    EXPECT_TRUE(sorted ? list.ForEachSorted(add) : list.ForEach(add));
    return lines;
}

TEST(SpilledLinesTest, LinesComeBackAsAddedAndSortedWhateverPartWentToDisk) {
    // Lines as an error list holds them: records with line breaks, Cyrillic,
    // empty and repeated lines, in no order.
    QStringList added{QStringLiteral("<Not found UA3AAA:0><CALL:6>UA3AAA <EOR>"), QString(),
                      QStringLiteral("<Error in 20M or CW or 20240301 :0><COMMENT:9>a\r\nb\nc\td <EOR>"),
                      QStringLiteral("<Not found R1ABC:0><NAME:4>Иван <EOR>"),
                      QStringLiteral("<Not found UA3AAA:0><CALL:6>UA3AAA <EOR>")};
    // The fixed seed gives the same lines on every run, so a failure can be repeated.
    QRandomGenerator random(72);
    for (int i = 0; i < 3000; ++i)
        added << QStringLiteral("<Not found K%1:0><CALL:5>K%1 <EOR>").arg(random.bounded(100000));
    QStringList sorted = added;
    // QString compares by character code and not by locale, and the sorted walk has to use that
    // same order.
    std::sort(sorted.begin(), sorted.end());

    struct Case {
        const char* what;
        qsizetype budget;
    };
    const QList<Case> cases{
        {"all in memory", 64 * 1024 * 1024},
        {"every line spilled, one line a run", 1},
        {"a few runs", 16 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpilledLines list(c.budget);
        for (const QString& line : added)
            list << line;
        EXPECT_EQ(list.size(), added.size());
        EXPECT_EQ(Collected(list, false), added);
        EXPECT_EQ(Collected(list, true), sorted);
        // Reading back leaves the list as it was; lines added later join it.
        list << QStringLiteral("<A>");
        EXPECT_EQ(Collected(list, false), added + QStringList{QStringLiteral("<A>")});
        // The empty line sorts before everything else, including the line just added.
        EXPECT_EQ(Collected(list, true).first(), QString());
        EXPECT_EQ(Collected(list, true).size(), added.size() + 1);
        // A list moved keeps its lines.
        SpilledLines moved = std::move(list);
        EXPECT_EQ(moved.Lines().size(), added.size() + 1);
    }
    const SpilledLines empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(Collected(empty, true).isEmpty());
}

} // namespace
