#pragma once

#include <QLabel>

// A clock reading "hh:mm:ss" that changes every second. The label is fixed at
// the size of the widest reading in its font, so a new reading repaints the
// label alone and never lays out the window around it again.
class ClockLabel : public QLabel {
public:
    explicit ClockLabel(QWidget* parent = nullptr);

    // Shows a new reading and repaints only the characters that changed (the
    // seconds, most of the time); a reading of another width repaints it all.
    void ShowReading(const QString& reading);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FitWidestReading();
};
