#include "logbook/maintenance/LogRowNormalizer.h"

#include "core/FrequencyConversion.h"
#include "core/QsoRecord.h"
#include "data/log/QsoDerivedColumns.h"

LogRowNormalizer::LogRowNormalizer(FrequencyFormat format, DeriveColumns derive)
    : format_(format), derive_(std::move(derive)), bands_(ProgramBandTable()), lists_(TheUserLists()) {}

QString LogRowNormalizer::BandFieldText(const QString& bandText) const {
    if (!bandText.contains('M', Qt::CaseInsensitive))
        return bandText;
    const QString mhzText = bands_.BandNameToMhzText(bandText);
    bool number = false;
    const double mhz = mhzText.toDouble(&number);
    if (mhzText == QLatin1String("0") || !number || !(mhz > 0.0))
        return bandText;
    // With no format chosen the band field takes the band's MHz text.
    BandSelector selector([this](const QString& text) { return bands_.FrequencyToDigiBand(text); });
    selector.SetFormat(format_ == FrequencyFormat::None ? FrequencyFormat::Freqformat4 : format_);
    return selector.BandTextForKhz(mhz * 1000.0).value_or(bandText);
}

QString LogRowNormalizer::PadZone(const QString& zone) {
    const QString trimmed = zone.trimmed();
    return trimmed.isEmpty() ? trimmed : trimmed.rightJustified(2, '0');
}

void LogRowNormalizer::Apply(QsoRecord& qso, const QString& logQslInfo) const {
    qso.QSOBand = BandFieldText(qso.QSOBand);
    if (derive_)
        derive_(qso);
    else
        QsoDerivedColumns::Apply(qso, bands_, lists_);
    qso.CQZone = PadZone(qso.CQZone);
    qso.ITUZone = PadZone(qso.ITUZone);
    if (qso.QSLInfo.trimmed().isEmpty())
        qso.QSLInfo = logQslInfo;
}
