#include "widgets/ClockLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>

ClockLabel::ClockLabel(QWidget* parent) : QLabel(QStringLiteral("00:00:00"), parent) {
    FitWidestReading();
    setAttribute(Qt::WA_OpaquePaintEvent);
    WatchParent();
}

void ClockLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitWidestReading();
    if (event->type() == QEvent::ParentChange)
        WatchParent();
    backdrop_ = QPixmap();
}

bool ClockLabel::event(QEvent* event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Hide)
        backdrop_ = QPixmap();
    return QLabel::event(event);
}

void ClockLabel::WatchParent() {
    if (watched_)
        watched_->removeEventFilter(this);
    watched_ = parentWidget();
    if (watched_)
        watched_->installEventFilter(this);
}

bool ClockLabel::eventFilter(QObject* watched, QEvent* event) {
    // A parent painted anew (its size, colours or style changed) paints another picture under the label.
    if (watched == watched_ && (event->type() == QEvent::Resize || event->type() == QEvent::PaletteChange ||
                                event->type() == QEvent::StyleChange || event->type() == QEvent::Hide ||
                                event->type() == QEvent::Move))
        backdrop_ = QPixmap();
    return QLabel::eventFilter(watched, event);
}

void ClockLabel::paintEvent(QPaintEvent* event) {
    QWidget* parent = parentWidget();
    if (!parent || isWindow())
        return QLabel::paintEvent(event);
    if (backdrop_.isNull() || backdrop_.size() != size() * devicePixelRatio()) {
        backdrop_ = QPixmap(size() * devicePixelRatio());
        backdrop_.setDevicePixelRatio(devicePixelRatio());
        // The background of the nearest widget that fills its own, then the parent alone over it.
        QWidget* filled = parent;
        while (!filled->isWindow() && !filled->autoFillBackground() && filled->parentWidget())
            filled = filled->parentWidget();
        {
            QPainter painter(&backdrop_);
            painter.setBrushOrigin(-mapTo(filled, QPoint()));
            painter.fillRect(rect(), filled->palette().brush(filled->backgroundRole()));
        }
        parent->render(&backdrop_, QPoint(), QRegion(geometry()), {});
    }
    {
        QPainter painter(this);
        painter.drawPixmap(event->rect(), backdrop_,
                           QRectF(QPointF(event->rect().topLeft()) * devicePixelRatio(),
                                  QSizeF(event->rect().size()) * devicePixelRatio()));
    }
    QLabel::paintEvent(event);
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
