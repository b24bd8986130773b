#pragma once

#include <QLabel>
#include <QPixmap>

// A clock reading "hh:mm:ss" that changes every second. The label is fixed at
// the size of the widest reading in its font, so a new reading repaints the
// label alone and never lays out the window around it again. It paints what
// lies under it (its parent's background and frame, kept as a picture until
// the label moves or its parent changes) itself, so a new reading repaints
// neither the parent nor the windows around it.
class ClockLabel : public QLabel {
public:
    explicit ClockLabel(QWidget* parent = nullptr);

    // Shows a new reading and repaints only the characters that changed (the
    // seconds, most of the time); a reading of another width repaints it all.
    void ShowReading(const QString& reading);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FitWidestReading();
    void WatchParent();

    QPixmap backdrop_; // the parent as painted under the label; null: to be taken again
    QWidget* watched_ = nullptr;
};
