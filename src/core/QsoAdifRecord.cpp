#include "core/QsoAdifRecord.h"

#include "core/AdifItems.h"
#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"

QString QsoAdifRecord::FullRecord(const QsoRecord& qso) {
    QString time = qso.QSOTime;
    time.remove(':');
    bool bandOk = false;
    QString band = FrequencyToBandName(qso.QSOBand, &bandOk);
    if (!bandOk || band == QLatin1String("0"))
        band.clear();
    QString frequency = NormalizeFrequencyText(qso.QSOBand);
    if (frequency == QLatin1String("0"))
        frequency.clear();
    QString note = qso.QSOAddInfo;
    note.replace('\r', ' ').replace('\n', ' ');

    const QString items =
        MakeAdifField(QStringLiteral("CALL"), qso.CallSign) +
        MakeAdifField(QStringLiteral("QSO_DATE"), qso.QSODate.toString(QStringLiteral("yyyyMMdd"))) +
        MakeAdifField(QStringLiteral("TIME_ON"), time) + MakeAdifField(QStringLiteral("FREQ"), frequency) +
        MakeAdifField(QStringLiteral("BAND"), band) + MakeAdifField(QStringLiteral("MODE"), qso.QSOMode) +
        MakeAdifField(QStringLiteral("RST_SENT"), qso.QSOReportSent) +
        MakeAdifField(QStringLiteral("RST_RCVD"), qso.QSOReportRecived) +
        MakeAdifField(QStringLiteral("NAME"), qso.OMName) + MakeAdifField(QStringLiteral("QTH"), qso.OMQTH) +
        MakeAdifField(QStringLiteral("GRIDSQUARE"), qso.Grid) +
        MakeAdifField(QStringLiteral("STATE"), qso.State) + MakeAdifField(QStringLiteral("IOTA"), qso.IOTA) +
        MakeAdifField(QStringLiteral("QSL_VIA"), qso.QSLManager) +
        MakeAdifField(QStringLiteral("COMMENT"), note);
    return items.isEmpty() ? QString() : items + QStringLiteral("<EOR>");
}
