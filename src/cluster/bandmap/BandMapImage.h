#pragma once

#include <QImage>
#include <QWidget>

// The visible strip of the band map's drawing with the rig marker over it.
// Painting only copies; the drawing is made by the band map when spots change.
// Pointer events are passed on as signals in window coordinates.
class BandMapImage : public QWidget {
    Q_OBJECT
public:
    explicit BandMapImage(QWidget* parent = nullptr);

    void Show(const QImage* drawing, int scrollOffset, QPoint markerAt);
    // The widget as it is drawn now (for tests and screenshots).
    QImage Grab() const;

signals:
    void Pressed(int y);
    void Moved(QPoint at, bool leftHeld);
    void Released();
    void Wheeled(bool awayFromUser);
    void DoubleClicked(QPoint at);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintOn(QPainter& painter) const;

    const QImage* drawing_ = nullptr;
    int scroll_ = 0;
    QPoint marker_;
};
