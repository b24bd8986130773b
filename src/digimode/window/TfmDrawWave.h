#pragma once

#include "digimode/window/KeyingEnvelope.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

#include <vector>

// The keying-envelope window: the envelope of each received wave drawn over
// the window's width. Drawing starts two seconds after opening. A close
// request while the window is drawing closes it; one while it is idle only
// stops the drawing, so the next request closes it.
class TfmDrawWave : public QWidget {
    Q_OBJECT
public:
    // The envelope's marks run on between windows, so the caller keeps them.
    explicit TfmDrawWave(KeyingEnvelope& envelope, QWidget* parent = nullptr);
    ~TfmDrawWave() override;

    bool FBusy = true;
    // The engine's samples of one wave event; ignored while the window is busy.
    void ShowWave(const std::vector<int>& samples);
    void DrawKeyingWave();

    std::vector<int> FSamples;
    const std::vector<QPoint>& WavePoints() const { return points_; }

    QWidget PaintBox1;
    QWidget WaterfallDisplay;
    QPlainTextEdit Memo1;
    QTimer Timer1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PaintEnvelope();
    void PaintWaterfallDisplay();

    KeyingEnvelope& envelope_;
    std::vector<QPoint> points_;
    QImage waterfall_;
};
