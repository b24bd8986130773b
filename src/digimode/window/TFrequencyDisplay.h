#pragma once

#include "digimode/window/FrequencyDial.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <array>

// The frequency monitor: a small borderless window that stays on top, with a
// seven-digit dial (a click with the left button or the wheel forward adds the
// digit's weight, the right button or the wheel backward takes it away) and
// ten band buttons. It gives the waterfall an absolute frequency scale and,
// when closed, hands the band of its frequency to the log.
class TFrequencyDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TFrequencyDisplay(QWidget* parent = nullptr);
    ~TFrequencyDisplay() override;

    const FrequencyDial& Dial() const { return dial_; }
    void SetFrequency(int value);

    QWidget Panel1;
    std::array<QLabel, FrequencyDial::kDigits> Image;
    QLabel ImageSep{QStringLiteral(".")};
    QLabel ImageSep1{QStringLiteral(".")};
    std::array<QToolButton, FrequencyDial::kBands> SpeedButton;

signals:
    // The waterfall's dial frequency in Hz and side band.
    void FrequencyChanged(int dialHz, bool lsb);
    // The band (MHz text) of the frequency shown when the window closed.
    void BandChosen(const QString& band);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int DigitAt(const QPoint& globalPos) const;

    FrequencyDial dial_;
    QPoint FDrag;
};
