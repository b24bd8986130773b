#pragma once

#include "core/QsoRecord.h"

#include <type_traits>

// The stored columns of a log row after its key, in table order, each paired
// with its field of QsoRecord. One list serves writing and reading, so a column
// cannot be written and then forgotten on the way back.
class QsoRecordColumns {
public:
    static constexpr int Count = 49;

    // Whether a visited field is of the given type, for the visitor's `if constexpr`.
    template <typename Field, typename Type>
    static constexpr bool Is = std::is_same_v<std::remove_cvref_t<Field>, Type>;

    // Calls visit(name, field) for every column; field is a QString, QDate,
    // bool, double or qint32 reference, const when the record is.
    template <typename Record, typename Visitor> static void ForEach(Record& r, Visitor&& visit) {
        visit("CallSign", r.CallSign);
        visit("QSODate", r.QSODate);
        visit("QSOTime", r.QSOTime);
        visit("QSOBand", r.QSOBand);
        visit("QSOMode", r.QSOMode);
        visit("QSOReportSent", r.QSOReportSent);
        visit("QSOReportRecived", r.QSOReportRecived);
        visit("OMName", r.OMName);
        visit("OMQTH", r.OMQTH);
        visit("State", r.State);
        visit("Grid", r.Grid);
        visit("IOTA", r.IOTA);
        visit("QSLManager", r.QSLManager);
        visit("QSLSent", r.QSLSent);
        visit("QSLSentAdv", r.QSLSentAdv);
        visit("QSLSentDate", r.QSLSentDate);
        visit("QSLRec", r.QSLRec);
        visit("QSLRecDate", r.QSLRecDate);
        visit("MainPrefix", r.MainPrefix);
        visit("DXCCPrefix", r.DXCCPrefix);
        visit("QSOAddInfo", r.QSOAddInfo);
        visit("Marker", r.Marker);
        visit("ManualSet", r.ManualSet);
        visit("DigiBand", r.DigiBand);
        visit("Continent", r.Continent);
        visit("ShortNote", r.ShortNote);
        visit("QSLReceQSLcc", r.QSLReceQSLcc);
        visit("LoTWRec", r.LoTWRec);
        visit("LoTWRecDate", r.LoTWRecDate);
        visit("LoTWSent", r.LoTWSent);
        visit("QSLInfo", r.QSLInfo);
        visit("Call", r.Call);
        visit("State1", r.State1);
        visit("State2", r.State2);
        visit("State3", r.State3);
        visit("State4", r.State4);
        visit("WPX", r.WPX);
        visit("CQZone", r.CQZone);
        visit("ITUZone", r.ITUZone);
        visit("AwardsEx", r.AwardsEx);
        visit("ValidDX", r.ValidDX);
        visit("SAT_NAME", r.SAT_NAME);
        visit("SAT_MODE", r.SAT_MODE);
        visit("PROP_MODE", r.PROP_MODE);
        visit("DXCC", r.DXCC);
        visit("QSL_RCVD_VIA", r.QSL_RCVD_VIA);
        visit("QSL_SENT_VIA", r.QSL_SENT_VIA);
        visit("USERS", r.USERS);
        visit("NoCalcDXCC", r.NoCalcDXCC);
    }
};
