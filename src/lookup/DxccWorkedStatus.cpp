#include "lookup/DxccWorkedStatus.h"

QString DxccWorkedStatus::WorkedStatusText(const QString& what, const QString& text, int status) {
    static const char* const heads[] = {"New ", "No confirm ", "New [BM] ", "New [M] ", "New [B] "};
    if (status < NewCountry || status > NewBand)
        return QString();
    return QString::fromLatin1(heads[status]) + what + QLatin1Char(' ') + text;
}

DxccWorkedStatus::Marks DxccWorkedStatus::MarksFor(int status) {
    switch (status) {
    case NewCountry:
        return {true, true, true, false};
    case NotConfirmed:
        return {false, false, false, true};
    case NewBandAndMode:
        return {false, true, true, false};
    case NewMode:
        return {false, true, false, false};
    case NewBand:
        return {false, false, true, false};
    default:
        return {};
    }
}
