#include "logbook/formats/adif/AdifFieldCuts.h"

#include "core/QsoRecord.h"
#include "data/log/QsoColumnWidths.h"
#include "logbook/formats/adif/AdifImportOptions.h"

#include <QLatin1StringView>

#include <utility>

namespace {

// The field of each column an import fills, by the main field where several do.
constexpr std::pair<const char*, const char*> kFieldOfColumn[] = {
    {"CallSign", "CALL"},
    {"QSOTime", "TIME_ON"},
    {"QSOBand", "FREQ"},
    {"QSOMode", "MODE"},
    {"QSOReportSent", "RST_SENT"},
    {"QSOReportRecived", "RST_RCVD"},
    {"OMName", "NAME"},
    {"OMQTH", "QTH"},
    {"State", "STATE"},
    {"Grid", "GRIDSQUARE"},
    {"IOTA", "IOTA"},
    {"QSLManager", "QSL_VIA"},
    {"QSLSentAdv", "QSL_STATUS"},
    {"MainPrefix", "PFX"},
    {"DXCCPrefix", "DXCC_PREF"},
    {"Continent", "CONT"},
    {"QSLInfo", "QSLMSG"},
    {"State1", "STATE1"},
    {"State2", "STATE2"},
    {"State3", "STATE3"},
    {"State4", "STATE4"},
    {"CQZone", "CQZ"},
    {"ITUZone", "ITUZ"},
    {"SAT_NAME", "SAT_NAME"},
    {"SAT_MODE", "SAT_MODE"},
    {"PROP_MODE", "PROP_MODE"},
    {"DXCC", "DXCC"},
    {"QSL_RCVD_VIA", "QSL_RCVD_VIA"},
    {"QSL_SENT_VIA", "QSL_SENT_VIA"},
};

} // namespace

QString AdifFieldCuts::FieldOfColumn(const QString& column) {
    for (const auto& [name, field] : kFieldOfColumn) {
        if (column == QLatin1StringView(name))
            return QString::fromLatin1(field);
    }
    return column;
}

QString AdifFieldCuts::CutToFit(QsoRecord& qso, const AdifRecord& record, QStringList& fields) {
    QStringList cuts;
    for (const QString& column : QsoColumnWidths::CutToFit(qso)) {
        const QString field = FieldOfColumn(column);
        fields << field;
        // "<" would start a tag where the line stands.
        const QString value = record.Value(field).trimmed().replace(QLatin1Char('<'), QChar(0x2039));
        cuts << (value.isEmpty() ? field : field + QStringLiteral(" \"") + value + QLatin1Char('"'));
    }
    if (cuts.isEmpty())
        return {};
    return QStringLiteral("  %1 %2 %3 %4: ")
               .arg(qso.CallSign, qso.QSODate.toString(Qt::ISODate), qso.QSOTime, qso.QSOBand) +
           cuts.join(QStringLiteral(", "));
}

QString AdifFieldCuts::CallTooLong(const QsoRecord& qso, const AdifRecord& record) {
    const int width = QsoColumnWidths::WidthOf("CallSign");
    if (width <= 0 || qso.CallSign.size() <= width)
        return {};
    return AdifImportErrorMark(QStringLiteral("CALL")) +
           QStringLiteral("The call has %1 characters, the log keeps %2: ").arg(qso.CallSign.size()).arg(width) +
           AdifImportRecordText(record);
}
