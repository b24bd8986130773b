#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QTimer>
#include <QWidget>

// A right click on a widget as the user makes it: true when a menu showed.
// The menu runs its own loop, so it is closed as soon as it shows; the
// widget's items (with the enabled states the click gave them) are then
// the widget's actions.
inline bool RightClick(QWidget& target) {
    bool shown = false;
    QTimer::singleShot(0, &target, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target.mapToGlobal(at));
    QCoreApplication::sendEvent(&target, &click);
    return shown;
}
