#include "logbook/formats/edi/EdiReportValues.h"

#include <QStringList>

namespace {

QString Word(const QStringList& words, qsizetype index) {
    return index < words.size() ? words.at(index) : QString();
}

} // namespace

QString EdiReportValues::SerialNumber(const QString& word) {
    return word.rightJustified(3, QLatin1Char('0'));
}

EdiReportValues EdiReportValues::From(const QString& sent, const QString& received) {
    const QStringList s = sent.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList r = received.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {Word(s, 0), SerialNumber(Word(s, 1)), Word(s, 2), Word(r, 0), SerialNumber(Word(r, 1)), Word(r, 2)};
}
