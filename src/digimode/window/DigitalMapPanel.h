#pragma once

#include <QAction>
#include <QObject>

class QWidget;
class DigitalWindowFrame;

// The digital window's world-map panel MapPnel, right of the TX window:
// "Show the map of the world" shows it, and the main window moves its world
// map into it while it shows. The panel is square: as wide as the row is high.
class DigitalMapPanel : public QObject {
    Q_OBJECT
public:
    // A child of the window, ending with it.
    explicit DigitalMapPanel(DigitalWindowFrame& window);

    QAction Showmap1{QStringLiteral("Show the map of the world")};
    QWidget* MapPnel = nullptr; // owned by the window

    // The panel shows and holds the main window's map (TAdm's DigitalMapVisible).
    bool DigitalMapVisible() const { return mapVisible_; }

signals:
    // The panel was shown or hidden: the main window arranges its map again.
    void MapVisibilityChanged(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Showmap1Click(bool on);
    void MakeSquare();
    void SetMapVisible(bool visible);

    DigitalWindowFrame& window_;
    bool mapVisible_ = false;
    bool shown_ = false;
    bool closed_ = false;
};
