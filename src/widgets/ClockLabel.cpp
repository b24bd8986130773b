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

void ClockLabel::ShowReading(const QString& reading) {
    const QString shown = text();
    if (reading == shown)
        return;
    const QFontMetrics metrics(font());
    const bool sameWidth = reading.size() == shown.size() &&
                           metrics.horizontalAdvance(reading) == metrics.horizontalAdvance(shown);
    if (!sameWidth || !isVisible() || !(alignment() & Qt::AlignRight)) {
        setText(reading);
        return;
    }
    qsizetype same = 0;
    while (same < reading.size() && reading[same] == shown[same])
        ++same;
    // The text stands at the right edge: the changed tail keeps its place and width.
    const QRect contents = contentsRect();
    const int tail = metrics.horizontalAdvance(reading.mid(same));
    const int slack = metrics.horizontalAdvance(QLatin1Char('x')); // an indent the frame may bring
    const QRect changed(contents.right() + 1 - tail - slack, contents.top(), tail + slack, contents.height());
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(reading);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    update(changed.intersected(rect()));
}
