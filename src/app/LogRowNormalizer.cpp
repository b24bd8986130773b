/*
 * Brings a log row's fields into the form the log keeps, changing the record in place. Apply runs
 * the steps in a fixed order: band text first, then the derive function given at construction or
 * its default, then zones and QSL text. The derive step therefore sees the rewritten band but
 * still the unpadded zones. Text that cannot be converted stays as it was.
 */
#include "LogRowNormalizer.h"

#include "CallsignRules.h"
#include "FrequencyConversion.h"
#include "QsoRecord.h"
#include "UserLists.h"

#include <cmath>

namespace {

// ---------------------------------------------------------------------------
// Stand-in for the write path's derived columns until that lands here; only
// the default of the constructor below calls it.
void DeriveColumnsStandIn(QsoRecord& qso) {
    qso.QSLSent = qso.QSLSentAdv == QLatin1String("T");
    if (!qso.QSOBand.trimmed().isEmpty()) {
        bool ok = false;
        // A band text that does not convert leaves the old DigiBand in place.
        const double band = FrequencyToDigiBand(qso.QSOBand, &ok).toDouble();
        if (ok && band != qso.DigiBand)
            qso.DigiBand = band;
    }
    // Spaces go first, since the marks, base call and prefix below are all looked up from this
    // text.
    qso.CallSign.remove(' ');
    qso.USERS = GetLotwUserMark(qso.CallSign) + GetEqslUserMark(qso.CallSign);
    QString base = qso.CallSign;
    qso.Call = ExtractBaseCallsign(base) ? base : qso.CallSign;
    qso.WPX = GetWpxPrefix(qso.CallSign);
    QString note = qso.QSOAddInfo;
    note.replace('\r', ' ').replace('\n', ' ');
    qso.ShortNote = note.left(30);
}
// --------------------------------------------------------------------------- end of stand-in

} // namespace

LogRowNormalizer::LogRowNormalizer(FrequencyFormat format, DeriveColumns derive)
    : format_(format), derive_(derive ? std::move(derive) : DeriveColumns(DeriveColumnsStandIn)) {}

QString LogRowNormalizer::BandFieldText(const QString& bandText) const {
    // Text without an M in either case counts as a frequency already and passes through unchanged.
    if (!bandText.toUpper().contains('M'))
        return bandText;
    const QString mhzText = BandNameToMhzText(bandText);
    bool number = false;
    const double mhz = mhzText.toDouble(&number);
    if (mhzText == QLatin1String("0") || !number || !(mhz > 0.0))
        return bandText;
    // With no format chosen the band field takes the band's MHz text.
    BandSelector selector([](const QString& text) { return FrequencyToDigiBand(text); });
    selector.SetFormat(format_ == FrequencyFormat::None ? FrequencyFormat::Freqformat4 : format_);
    return selector.BandTextForKhz(mhz * 1000.0).value_or(bandText);
}

// "5" becomes "05", "14" stays, and a blank zone becomes empty rather than "00".
QString LogRowNormalizer::PadZone(const QString& zone) {
    const QString trimmed = zone.trimmed();
    return trimmed.isEmpty() ? trimmed : trimmed.rightJustified(2, '0');
}

void LogRowNormalizer::Apply(QsoRecord& qso, const QString& logQslInfo) const {
    qso.QSOBand = BandFieldText(qso.QSOBand);
    derive_(qso);
    qso.CQZone = PadZone(qso.CQZone);
    qso.ITUZone = PadZone(qso.ITUZone);
    if (qso.QSLInfo.trimmed().isEmpty())
        qso.QSLInfo = logQslInfo;
}
