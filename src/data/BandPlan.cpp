/*
 * Answers band plan questions from the Freq_Mode table through the executor handed to the
 * constructor, which is kept by reference and must outlive the object. A caller can look up one
 * frequency with one query, or load the segments once and search that list in memory without going
 * back to the database. Where segments overlap, the lowest ID wins, because both reads sort by it.
 * New segments are appended in one transaction.
 */
#include "data/BandPlan.h"

#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QSqlQuery>

BandPlan::BandPlan(const SqlExecutor& logs) : logs_(logs) {}

// Frequency is both question and answer: it is bound to both limits of the query and overwritten
// only once a row is accepted. With segments 14000 to 14070 and 14070 to 14100, a frequency of
// 14070 fails EndFreq > 14070 in the first and so belongs to the second.
bool BandPlan::FindBandPlan(QString& Band, QString& Modes, QString& TrcvrMode, QString& MmvariMode,
                            int& Frequency) const {
    Band.clear();
    Modes.clear();
    TrcvrMode.clear();
    QSqlQuery query =
        logs_.Query(QStringLiteral("SELECT \"Bands\", \"Modes\", \"TrcvrMode\", \"MmvariMode\", "
                                   "\"Preferred\" FROM \"Freq_Mode\" WHERE \"StartFreq\" <= :from "
                                   "AND \"EndFreq\" > :to ORDER BY \"ID\" LIMIT 1"),
                    {{QStringLiteral("from"), Frequency}, {QStringLiteral("to"), Frequency}});
    if (!query.next() || query.value(2).isNull())
        return false;
    // A null Preferred becomes 0 here, since toInt gives 0 for it.
    Frequency = query.value(4).toInt();
    Modes = query.value(1).toString();
    TrcvrMode = query.value(2).toString();
    Band = query.value(0).toString();
    MmvariMode = query.value(3).toString();
    return true;
}

QList<BandPlan::Segment> BandPlan::Segments() const {
    QList<Segment> segments;
    QSqlQuery query =
        logs_.Query(QStringLiteral("SELECT \"Bands\", \"Modes\", \"TrcvrMode\", \"MmvariMode\", "
                                   "\"StartFreq\", \"EndFreq\", \"Preferred\" FROM \"Freq_Mode\" "
                                   "WHERE \"TrcvrMode\" IS NOT NULL ORDER BY \"ID\""));
    while (query.next())
        segments.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString(), query.value(4).toInt(), query.value(5).toInt(),
                         query.value(6).toInt()});
    return segments;
}

// The result points into the caller's list, so it must not be used after that list is changed or
// destroyed. Null means no segment holds the frequency.
const BandPlan::Segment* BandPlan::Find(const QList<Segment>& segments, int frequency) {
    for (const Segment& segment : segments) {
        if (segment.StartFreq <= frequency && segment.EndFreq > frequency)
            return &segment;
    }
    return nullptr;
}

// Runs up to two queries, the given mode first and "SSB" second. A null result moves on to the
// next mode, while a stored empty text counts as found and is returned.
QString BandPlan::GetTransceiverMode(const QString& Band, const QString& MmvariMode) const {
    for (const QString& mode : {MmvariMode, QStringLiteral("SSB")}) {
        const QVariant found =
            logs_.Scalar(QStringLiteral("SELECT \"TrcvrMode\" FROM \"Freq_Mode\" WHERE \"Bands\" = "
                                        ":band AND \"MmvariMode\" = :mode ORDER BY \"ID\" LIMIT 1"),
                         {{QStringLiteral("band"), Band}, {QStringLiteral("mode"), mode}});
        if (!found.isNull() && found.isValid())
            return found.toString();
    }
    return QString();
}

bool BandPlan::IsEmpty() const {
    return logs_.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"Freq_Mode\"")).toLongLong() == 0;
}

void BandPlan::Add(const QList<Segment>& segments) const {
    SqlTransaction transaction(logs_);
    for (const Segment& s : segments)
        logs_.Exec(
            QStringLiteral("INSERT INTO \"Freq_Mode\" (\"Bands\", \"Modes\", \"TrcvrMode\", \"MmvariMode\", "
                           "\"StartFreq\", \"EndFreq\", \"Preferred\", \"Cyrr\") VALUES (:bands, :modes, "
                           ":trcvr, :mmvari, :start, :end, :preferred, 0)"),
            {{QStringLiteral("bands"), s.Bands},
             {QStringLiteral("modes"), s.Modes},
             {QStringLiteral("trcvr"), s.TrcvrMode},
             {QStringLiteral("mmvari"), s.MmvariMode},
             {QStringLiteral("start"), s.StartFreq},
             {QStringLiteral("end"), s.EndFreq},
             {QStringLiteral("preferred"), s.Preferred}});
    // Reached only when all inserts went through; an exception in the loop leaves the function
    // before it.
    transaction.Commit();
}
