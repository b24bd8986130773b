#include "data/log/QsoDerivedColumns.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "data/log/UserLists.h"

QString QsoDerivedColumns::ShortNoteOf(const QString& note) {
    // A longer note keeps its start, since the grid shows the start.
    QString line = note;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.truncate(ShortNoteWidth);
    return line;
}

void QsoDerivedColumns::Apply(QsoRecord& qso) {
    Apply(qso, ProgramBandTable(), TheUserLists());
}

void QsoDerivedColumns::Apply(QsoRecord& qso, const TBandTable& bands, const UserLists& lists) {
    qso.ShortNote = ShortNoteOf(qso.QSOAddInfo);

    // An empty band, or one that is no frequency, keeps the band number the row has.
    if (!qso.QSOBand.trimmed().isEmpty()) {
        bool converted = false;
        const QString band = bands.FrequencyToDigiBand(qso.QSOBand, &converted);
        bool isNumber = false;
        const double mhz = DecimalToDouble(band, &isNumber);
        if (converted && isNumber)
            qso.DigiBand = mhz;
    }

    qso.QSLSent = qso.QSLSentAdv == QLatin1String("T");

    qso.CallSign.remove(QLatin1Char(' '));

    QString base = qso.CallSign;
    ExtractBaseCallsign(base); // a call it cannot split stays as logged
    qso.Call = base;

    qso.WPX = GetWpxPrefix(qso.CallSign);
    qso.USERS = lists.GetLotwUserMark(qso.CallSign) + lists.GetEqslUserMark(qso.CallSign);
}
