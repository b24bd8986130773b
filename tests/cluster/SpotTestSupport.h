/*
 * Gives the spot tests their input and their surroundings. NodeLine writes a spot line in fixed
 * columns, and FakeSpotLookups answers the questions a spot store or judge asks about it from
 * tables the test fills in. The answers depend on the kilohertz or the call alone, so a test
 * steers the outcome by choosing those two.
 */
#pragma once

#include "cluster/spots/SpotLookups.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// A node's "DX de" line in the columns real nodes use: the frequency
// right-aligned to column 24, the call from column 27, the comment from
// column 40 and the time from column 71.
inline QString NodeLine(const QString& spotter, const QString& freq, const QString& call,
                        const QString& comment = QString(), const QString& time = QStringLiteral("1200Z")) {
    QString line = QStringLiteral("DX de ") + spotter + QLatin1Char(':');
    // Padding to 24 minus the text's length makes the frequency end at column 24 whatever its
    // length. For DL1AAA and 14010.0 the first 13 characters are padded to 17, then 7 follow.
    // leftJustified does not cut, so an overlong field pushes the rest to the right.
    line = line.leftJustified(24 - freq.size(), QLatin1Char(' ')) + freq;
    line = line.leftJustified(26, QLatin1Char(' ')) + call;
    line = line.leftJustified(39, QLatin1Char(' ')) + comment;
    if (!time.isEmpty())
        line = line.leftJustified(70, QLatin1Char(' ')) + time;
    return line;
}

// The band plan, the log and the user lists as small tables.
class FakeSpotLookups : public SpotLookups {
public:
    // The ends are half open so that neighbours can share a limit: 14070 belongs to the RTTY
    // segment, not to the CW one.
    struct Segment {
        int From = 0; // kHz, inclusive
        int To = 0;   // exclusive
        SpotBandPlanRow Row;
    };
    QList<Segment> Plan = {
        {14000,
         14070,
         {QStringLiteral("14"), QStringLiteral("CW"), QStringLiteral("CW_U"), QStringLiteral("CW"), 14025}},
        {14070,
         14100,
         {QStringLiteral("14"), QStringLiteral("RTTY"), QStringLiteral("DIG_U"), QStringLiteral("BPSK31"),
          14080}},
        {14100,
         14350,
         {QStringLiteral("14"), QStringLiteral("SSB"), QStringLiteral("USB"), QStringLiteral("SSB"), 14200}},
        {7000,
         7040,
         {QStringLiteral("7"), QStringLiteral("CW"), QStringLiteral("CW_L"), QStringLiteral("CW"), 7020}},
        {7040,
         7200,
         {QStringLiteral("7"), QStringLiteral("SSB"), QStringLiteral("LSB"), QStringLiteral("SSB"), 7100}},
        {144000,
         144150,
         {QStringLiteral("144"), QStringLiteral("CW"), QStringLiteral("CW_U"), QStringLiteral("CW"), 144050}},
    };
    QHash<QString, SpotWorked> Worked; // by call
    QSet<QString> ConfirmedCalls;
    QSet<QString> LotwUsers;
    // Each question to GetWorkedMark in order, repeats included.
    QStringList AskedCalls;

    // A frequency between the segments, such as 18075, has no plan row.
    std::optional<SpotBandPlanRow> FindBandPlan(int khz) override {
        for (const Segment& segment : Plan) {
            if (khz >= segment.From && khz < segment.To)
                return segment.Row;
        }
        return std::nullopt;
    }
    // Band and mode are ignored. A call that is not in the table gets a default SpotWorked.
    SpotWorked GetWorkedMark(const QString& call, const QString&, const QString&) override {
        AskedCalls << call;
        return Worked.value(call, SpotWorked{});
    }
    bool Confirmed(const QString& call, const QString&, const QString&) override {
        return ConfirmedCalls.contains(call);
    }
    QString UserMarks(const QString& call) override {
        return LotwUsers.contains(call) ? QStringLiteral("L") : QString();
    }
};
