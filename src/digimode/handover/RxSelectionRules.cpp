#include "digimode/handover/RxSelectionRules.h"

#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"

#include <QRegularExpression>

#include <cmath>

namespace RxSelectionRules {

bool ReportItemsEnabled(const QString& selection) {
    static const QRegularExpression leading(QStringLiteral("^\\s*[+-]?([0-9]+)"));
    const auto match = leading.match(selection);
    const qlonglong number = match.hasMatch() ? match.captured(1).left(9).toLongLong() : 0;
    return number > 10 && number < 600;
}

bool GridItemEnabled(const QString& selection) {
    static const QRegularExpression grid(QStringLiteral("\\A[A-R][A-R][0-9][0-9][A-X][A-X]\\z"));
    return grid.match(selection.toUpper()).hasMatch();
}

ClickTarget ForClick(const QString& selection, bool contestMode, bool autoCallsign, bool autoFindCallsign,
                     const QString& contestCall) {
    if (!contestMode || !autoCallsign)
        return ClickTarget::Menu;
    if (contestCall.trimmed().isEmpty() || (autoFindCallsign && IsValidCallsign(selection)))
        return ClickTarget::Callsign;
    return ClickTarget::Number;
}

QString SpotFrequency(const QString& bandText) {
    const auto mhz = FrequencyMhz(NormalizeFrequencyText(bandText));
    const qlonglong tenths = mhz ? qlonglong(std::nearbyint(*mhz * 10000.0)) : 0;
    QString digits = QString::number(tenths).rightJustified(4, QLatin1Char('0'));
    digits.insert(digits.size() - 1, QLatin1Char('.'));
    return digits;
}

QString ReporterFrequency(const QString& bandText) {
    const auto mhz = FrequencyMhz(NormalizeFrequencyText(bandText));
    const qlonglong hz = mhz ? qlonglong(std::nearbyint(*mhz * 1000000.0)) : 0;
    return QString::number(hz).rightJustified(6, QLatin1Char('0'));
}

QString SpotText(const QString& selection) {
    QString text;
    for (const QChar c : selection)
        if (c.unicode() >= 32 && c.unicode() != 127)
            text += c;
    return text;
}

} // namespace RxSelectionRules
