#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class QToolButton;

// The contest window's call panel (call, received report, number). Docked it
// stands in the window at its own size; undocked it is a tool window of its
// own, and every control grows and shrinks with it. Closing that window, or
// the panel's button, docks it again at scale 1.
class ContestCallPanel : public QWidget {
    Q_OBJECT
public:
    // dock: the place in the window the panel stands in while docked.
    explicit ContestCallPanel(QWidget& dock);
    ~ContestCallPanel() override;

    // A control and its place in the panel at scale 1; the panel's own size
    // at scale 1 is the box round them.
    void AddControl(QWidget& control, const QRect& place);
    void SetFloating(bool floating);
    bool Floating() const { return floating_; }
    QSize InitialSize() const { return initialSize_; }
    QToolButton& DockButton() { return *dockButton_; }

    // A control's place in a panel of a new size: left and width by the ratio
    // of the widths, top and height by that of the heights, rounded.
    static QRect ScaledPlace(const QRect& initial, const QSize& initialPanel, const QSize& panel);
    // The font follows the control's height.
    static int ScaledFontPixels(int initialPixels, const QRect& initial, const QRect& scaled);

signals:
    void FloatingChanged(bool floating);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Control {
        QWidget* Widget = nullptr;
        QRect Place;
        int FontPixels = 0;
    };
    void Scale(const QSize& panel);

    QWidget& dock_;
    QToolButton* dockButton_ = nullptr;
    std::vector<Control> controls_;
    QSize initialSize_;
    bool floating_ = false;
};
