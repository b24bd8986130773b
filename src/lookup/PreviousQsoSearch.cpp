#include "lookup/PreviousQsoSearch.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "core/YesNo.h"
#include "data/log/LogList.h"
#include "data/log/PreviousQsoReader.h"
#include "lookup/LookupLogging.h"

#include <algorithm>

namespace {

QString FlagText(bool value) {
    return QString::number(YesNo::ToSql(value));
}

// Dates at or before the day zero of the date columns mean "none".
QDate SetDate(const QDate& date) {
    static const QDate zero(1899, 12, 30);
    return date.isValid() && date > zero ? date : QDate();
}

// The logs to search: the current one, or each log of its set in list order.
QList<LogConfig> LogsToSearch(const SqlExecutor& logs, const LogConfig& current, bool allLogs) {
    if (!allLogs)
        return {current};
    QList<LogConfig> set;
    for (const LogConfig& log : LogList(logs).All(LogList::Passwords::Skip)) {
        if (log.LogSet == current.LogSet && !log.LogFileName.trimmed().isEmpty())
            set.append(log);
    }
    return set;
}

} // namespace

QString PreviousQsoSearch::Result::Mark() const {
    if (NewBand && NewMode)
        return QStringLiteral("BM");
    if (NewBand)
        return QStringLiteral("B");
    if (NewMode)
        return QStringLiteral("M");
    return QString();
}

int PreviousQsoSearch::Result::MarkImage() const {
    if (NewBand && NewMode)
        return 1;
    if (NewBand)
        return 2;
    return NewMode ? 3 : 0;
}

PreviousQso PreviousQsoSearch::FromRecord(const QsoRecord& qso, const LogConfig& log) {
    PreviousQso row;
    row.UnUsedIndex = qso.UnUsedIndex;
    row.CallSign = qso.CallSign;
    row.QSODate = qso.QSODate;
    row.QSOTime = qso.QSOTime;
    row.QSOBand = qso.QSOBand;
    row.QSOMode = qso.QSOMode;
    row.QSOReportSent = qso.QSOReportSent;
    row.QSOReportRecived = qso.QSOReportRecived;
    row.OMName = qso.OMName;
    row.OMQTH = qso.OMQTH;
    row.QSLManager = qso.QSLManager;
    row.QSLSentAdv = qso.QSLSentAdv;
    row.QSLRec = FlagText(qso.QSLRec);
    row.DXCCPrefix = qso.DXCCPrefix;
    row.AwardsEx = qso.AwardsEx;
    row.DigiBand = QString::number(qso.DigiBand);
    row.Grid = qso.Grid;
    row.IOTA = qso.IOTA;
    row.MainPrefix = qso.MainPrefix;
    row.Continent = qso.Continent;
    row.CQZone = qso.CQZone;
    row.ITUZone = qso.ITUZone;
    row.PROP_MODE = qso.PROP_MODE;
    row.SAT_NAME = qso.SAT_NAME;
    row.SAT_MODE = qso.SAT_MODE;
    row.LoTWrDate = SetDate(qso.LoTWRecDate);
    row.QSLRecDate = SetDate(qso.QSLRecDate);
    row.QSLSentDate = SetDate(qso.QSLSentDate);
    row.Marker = QString::number(qso.Marker);
    row.QSOAddInfo = qso.QSOAddInfo;
    row.State = qso.State;
    row.State1 = qso.State1;
    row.State2 = qso.State2;
    row.State3 = qso.State3;
    row.State4 = qso.State4;
    row.QSLInfo = qso.QSLInfo;
    row.QSL_RCVD_VIA = qso.QSL_RCVD_VIA;
    row.QSL_SENT_VIA = qso.QSL_SENT_VIA;
    row.NoCalcDXCC = qso.NoCalcDXCC;
    row.ValidDX = qso.ValidDX;
    row.LoTWRec = FlagText(qso.LoTWRec);
    row.LoTWSent = FlagText(qso.LoTWSent);
    row.QSLReceQSLcc = FlagText(qso.QSLReceQSLcc);
    row.sDBName = log.LogName;
    row.Index = static_cast<int>(log.Index);
    return row;
}

PreviousQsoSearch::Result PreviousQsoSearch::Find(const SqlExecutor& logs, const LogConfig& current,
                                                  const Request& request) {
    Result result;
    if (current.LogFileName.trimmed().isEmpty())
        return result;
    QString base = request.Call.trimmed();
    ExtractBaseCallsign(base); // a call it cannot split is searched as entered
    if (base.isEmpty())
        return result;
    const QString entryBand = FrequencyToDigiBand(request.BandText);
    for (const LogConfig& log : LogsToSearch(logs, current, request.AllLogs)) {
        try {
            for (const QsoRecord& qso : PreviousQsoReader::Read(logs, log.LogFileName, base)) {
                if (qso.QSOMode == request.Mode)
                    result.NewMode = false;
                if (FrequencyToDigiBand(qso.QSOBand) == entryBand)
                    result.NewBand = false;
                result.Rows.push_back(FromRecord(qso, log));
            }
        } catch (const std::exception& error) {
            qCWarning(lcLookup, "The previous contacts of %s in %s could not be read: %s",
                      qUtf8Printable(base), qUtf8Printable(log.LogFileName), error.what());
        }
    }
    // Newest first; a date-less row goes last.
    std::stable_sort(result.Rows.begin(), result.Rows.end(), [](const PreviousQso& a, const PreviousQso& b) {
        if (a.QSODate != b.QSODate)
            return a.QSODate > b.QSODate;
        return a.QSOTime > b.QSOTime;
    });
    if (result.Rows.empty())
        return result;
    result.Current = 0;
    const QString exact = request.Call.trimmed();
    for (int i = 0; i < static_cast<int>(result.Rows.size()); ++i) {
        if (result.Rows[static_cast<std::size_t>(i)].CallSign == exact) {
            result.Current = i;
            break;
        }
    }
    return result;
}
