#include "core/AwardCellCode.h"

void AwardCellCounts::Add(const AwardCellCounts& other) {
    Qsos += other.Qsos;
    Sent += other.Sent;
    Qsl += other.Qsl;
    Lotw += other.Lotw;
    Eqsl += other.Eqsl;
    Auto += other.Auto;
}

namespace AwardCellCode {

qint64 Confirmations(const AwardCellCounts& counts, ConfirmationKinds kinds) {
    return (kinds.Qsl ? counts.Qsl : 0) + (kinds.Lotw ? counts.Lotw : 0) + (kinds.Eqsl ? counts.Eqsl : 0);
}

bool Confirmed(const AwardCellCounts& counts, ConfirmationKinds kinds) {
    return Confirmations(counts, kinds) > 0;
}

QString Compact(const AwardCellCounts& counts, ConfirmationKinds kinds) {
    if (counts.Qsos <= 0)
        return {};
    const bool confirmed = Confirmed(counts, kinds);
    if (counts.Auto > 0 && !confirmed)
        return QStringLiteral("Auto");
    if (confirmed)
        return counts.Sent > 0 ? QStringLiteral("Cfm.") : QStringLiteral("Cfm");
    return counts.Sent > 0 ? QStringLiteral("Wkd.") : QStringLiteral("Wkd");
}

QString Detail(const AwardCellCounts& counts, ConfirmationKinds kinds) {
    if (counts.Qsos <= 0)
        return {};
    QString text = QString::number(counts.Qsos) + '.' + QString::number(counts.Sent);
    if (kinds.Qsl || kinds.Lotw || kinds.Eqsl)
        text += '.' + QString::number(Confirmations(counts, kinds));
    return text;
}

namespace {
int Rank(const QString& code) {
    if (code == QLatin1String("Cfm."))
        return 4;
    if (code == QLatin1String("Cfm"))
        return 3;
    if (code == QLatin1String("Wkd."))
        return 2;
    if (code == QLatin1String("Wkd"))
        return 1;
    return 0;
}
} // namespace

QString Stronger(const QString& shown, const QString& code) {
    return Rank(code) > Rank(shown) ? code : shown;
}

} // namespace AwardCellCode
