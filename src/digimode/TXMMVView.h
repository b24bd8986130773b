#pragma once

#include "digimode/ViewPicture.h"

#include <QWidget>

class MmvariEngine;

// The engine's picture control: waterfall (wType 1), spectrum (0) or AFC
// picture (3) of the engine's last spectrum line, with the receive channels,
// notches and the transmit carrier marked. Reports the audio frequency under
// a mouse press and keeps the notch and channel under the pointer.
class TXMMVView : public QWidget {
    Q_OBJECT
public:
    explicit TXMMVView(QWidget* parent = nullptr);

    ViewPicture& Picture() { return picture_; }
    const ViewPicture& Picture() const { return picture_; }
    // 1-based number of the notch or channel under the pointer; 0 none.
    int wMouseNotch() const { return mouseNotch_; }
    int wMouseChannel() const { return mouseChannel_; }

    void DrawFFT(const MmvariEngine& engine);
    void DrawAFC(const MmvariEngine& engine, int channel);
    void ResetView();

signals:
    void OnLMouseDown(int wFreq);
    void OnRMouseDown(int wFreq);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static ViewMarks MarksOf(const MmvariEngine& engine);
    void Track(int x);

    ViewPicture picture_;
    ViewMarks marks_;
    int mouseNotch_ = 0;
    int mouseChannel_ = 0;
};

// The level bar at a receive window: the channel's S/N from 0 to 60 dB.
class TXMMVLvl : public QWidget {
    Q_OBJECT
public:
    explicit TXMMVLvl(QWidget* parent = nullptr);
    void DrawLevel(const MmvariEngine& engine, int channel);
    int Level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int level_ = 0;
};
