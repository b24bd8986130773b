#pragma once

#include <QFrame>
#include <QImage>
#include <QWidget>

// A marker of the nomogram: a small shape whose tool tip tells its value.
class NomogramMarker : public QFrame {
    Q_OBJECT
public:
    enum class Shape { CrossedBox, CrossedRoundBox, Plain };
    NomogramMarker(Shape shape, QWidget* parent);

    // Moves the marker so that its centre is at `centre` on one axis.
    void CentreX(int centre);
    void CentreY(int centre);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
};

// The propagation nomogram: solar flux up, geomagnetic activity (K and A
// index) across, the regions from excellent to storm, and the three
// markers placed by the current values.
class NomogramView : public QWidget {
    Q_OBJECT
public:
    explicit NomogramView(QWidget* parent = nullptr);

    NomogramMarker ShapeF;  // solar flux, moves up and down
    NomogramMarker ShapeAR; // K index, moves sideways
    NomogramMarker ShapeA;  // A index, moves sideways

    void Place(int flux, int kIndex, int aIndex);
    // The picture behind the markers, 450 x 359.
    static QImage Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
