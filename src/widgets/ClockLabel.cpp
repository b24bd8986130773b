#include "widgets/ClockLabel.h"

#include <QEvent>
#include <QFontMetrics>

ClockLabel::ClockLabel(QWidget* parent) : QLabel(QStringLiteral("00:00:00"), parent) {
    FitWidestReading();
}

void ClockLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitWidestReading();
}

void ClockLabel::FitWidestReading() {
    const QFontMetrics metrics(font());
    QChar widest = QLatin1Char('0');
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest))
            widest = QLatin1Char(digit);
    }
    const QString reading = text();
    setText(QString(2, widest) + QLatin1Char(':') + QString(2, widest) + QLatin1Char(':') + QString(2, widest));
    const QSize size = sizeHint();
    setText(reading);
    setFixedSize(size);
}
