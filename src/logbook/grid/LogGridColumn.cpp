#include "logbook/grid/LogGridColumn.h"

namespace {

LogGridColumn Shown(const char* field, LogGridColumnKind kind = LogGridColumnKind::Text,
                    const char* title = nullptr) {
    return {QString::fromLatin1(field), QString::fromLatin1(title ? title : field), kind, false};
}

LogGridColumn Hidden(const char* field, LogGridColumnKind kind = LogGridColumnKind::Text,
                     const char* title = nullptr) {
    LogGridColumn column = Shown(field, kind, title);
    column.HiddenByDefault = true;
    return column;
}

} // namespace

const QList<LogGridColumn>& LogGridColumn::LogGridColumns() {
    using K = LogGridColumnKind;
    static const QList<LogGridColumn> columns = {
        Shown("QSL", K::QslReceived),
        Shown("QSLs", K::QslSent),
        Shown("QSODate", K::Date),
        Shown("QSOTime"),
        Shown("QSOBand"),
        Shown("CallSign"),
        Shown("QSOMode"),
        Shown("OMName"),
        Shown("OMQTH"),
        Shown("State"),
        Shown("Grid"),
        Shown("QSOReportSent"),
        Shown("QSOReportRecived"),
        Shown("IOTA"),
        Shown("QSLManager"),
        Shown("QSLSentDate", K::Date, "QSLsDate"),
        Shown("QSLRecDate", K::Date, "QSLrDate"),
        Shown("LoTWRecDate", K::Date),
        Shown("MainPrefix"),
        Shown("DXCCPrefix"),
        Shown("CQZone"),
        Shown("ITUZone"),
        Shown("ManualSet", K::Flag),
        Shown("Continent"),
        Shown("ValidDX", K::Flag),
        Shown("QSL_RCVD_VIA"),
        Shown("QSL_SENT_VIA"),
        Shown("USERS"),
        Shown("NoCalcDXCC", K::Flag),
        Hidden("QSLRec", K::Flag),
        Hidden("QSLSentAdv"),
        Hidden("LoTWRec", K::Flag),
        Hidden("LoTWSent", K::Flag),
        Hidden("QSLReceQSLcc", K::Flag),
        Hidden("Marker", K::Number),
        Hidden("UnUsedIndex", K::Number),
        Hidden("DigiBand", K::Number),
        Hidden("ShortNote"),
        Hidden("QSLInfo"),
        Hidden("State1"),
        Hidden("State2"),
        Hidden("State3"),
        Hidden("State4"),
        Hidden("WPX"),
        Hidden("PROP_MODE", K::Text, "P_mode"),
        Hidden("SAT_NAME"),
        Hidden("SAT_MODE"),
        Hidden("DXCC"),
    };
    return columns;
}
