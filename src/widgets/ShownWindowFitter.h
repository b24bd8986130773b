#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

// Keeps every window of the program on the screen it opens on: each time a
// window is shown, and again once the window system has framed it, the window
// with its title bar is moved and made smaller as little as needed to lie on
// the screen's free area. A window whose content cannot be made that small
// gets its content in a scroll area. A window that grows while shown is
// brought back the same way.
class ShownWindowFitter final : public QObject {
public:
    // The free area a window is fitted into; the screen's free area unless a test gives its own.
    using AreaOf = std::function<QRect(const QWidget&)>;

    // Installs the one fitter of the program; a second call only changes the area. Where the area
    // is not valid, windows stay where they are.
    static void FitEveryWindow(AreaOf area = {});
    // window fitted into area now, its content scrolling where it must.
    static void Fit(QWidget& window, const QRect& area);

    // window fits the screen by rules of its own: the fitter leaves it alone.
    static void LeaveToItself(QWidget& window);
    // A window of the program's own, not a menu, tool tip or splash, nor one left to itself.
    static bool IsFitted(const QWidget& widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;

    AreaOf area_;
};
