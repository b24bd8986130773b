#include "data/BandPlan.h"

#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>

BandPlan::BandPlan(const SqlExecutor& logs) : logs_(logs) {}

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
    Frequency = query.value(4).toInt();
    Modes = query.value(1).toString();
    TrcvrMode = query.value(2).toString();
    Band = query.value(0).toString();
    MmvariMode = query.value(3).toString();
    return true;
}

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
