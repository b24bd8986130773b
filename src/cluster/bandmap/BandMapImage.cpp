/*
 * Shows a window-sized strip of a drawing made elsewhere and turns mouse, wheel and size events
 * into signals. Show sets the drawing, the scroll offset and the marker place together, then asks
 * for a repaint. PaintOn does the painting for both the screen and Grab, so the two give the same
 * picture.
 */
#include "cluster/bandmap/BandMapImage.h"

#include "cluster/bandmap/BandMapPictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

BandMapImage::BandMapImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Image"));
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so PaintOn must cover the whole widget on each path.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 100);
}

void BandMapImage::Show(const QImage* drawing, int scrollOffset, QPoint markerAt) {
    // Only the pointer is kept: the image must outlive its use here, until another Show replaces
    // it.
    drawing_ = drawing;
    scroll_ = scrollOffset;
    marker_ = markerAt;
    update();
}

void BandMapImage::PaintOn(QPainter& painter) const {
    if (!drawing_ || drawing_->isNull()) {
        painter.fillRect(rect(), palette().base());
        return;
    }
    const QRect strip(0, scroll_, width(), height());
    // The drawing's corner pixel colours whatever the strip does not reach, such as the right side
    // of a wider window.
    painter.fillRect(rect(), drawing_->pixel(0, 0));
    painter.drawImage(QPoint(0, 0), *drawing_, strip);
    // The marker is placed in drawing coordinates: at y 500 with a scroll of 400 it appears at
    // 100.
    painter.drawImage(marker_ - QPoint(0, scroll_), BandMapPictures::RigMarker());
}

QImage BandMapImage::Grab() const {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintOn(painter);
    return image;
}

void BandMapImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintOn(painter);
}

void BandMapImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Pressed(event->position().toPoint().y());
    QWidget::mousePressEvent(event);
}

void BandMapImage::mouseMoveEvent(QMouseEvent* event) {
    emit Moved(event->position().toPoint(), event->buttons() & Qt::LeftButton);
}

void BandMapImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit Released();
}

void BandMapImage::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked(event->position().toPoint());
}

void BandMapImage::wheelEvent(QWheelEvent* event) {
    // A purely sideways turn has y 0 and sends nothing, yet the event is accepted and goes no
    // further to the parent.
    if (event->angleDelta().y() != 0)
        emit Wheeled(event->angleDelta().y() > 0);
    event->accept();
}

void BandMapImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}
