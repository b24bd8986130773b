#include "core/QslMarks.h"

namespace {
QChar Mark(bool set, char letter) {
    return set ? QChar(letter) : QChar(' ');
}
} // namespace

QString QslMarks::Received(bool qslRec, bool lotwRec, bool eqslRec) {
    const QChar marks[] = {Mark(qslRec, 'P'), Mark(lotwRec, 'L'), Mark(eqslRec, 'E')};
    return QString(marks, 3);
}

QString QslMarks::Sent(const QString& qslSentAdv, bool lotwSent) {
    const QChar marks[] = {Mark(qslSentAdv == QLatin1String("T"), 'P'), Mark(lotwSent, 'L')};
    return QString(marks, 2);
}
