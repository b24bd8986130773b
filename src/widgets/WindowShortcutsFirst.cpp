#include "widgets/WindowShortcutsFirst.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

WindowShortcutsFirst::WindowShortcutsFirst(QWidget& window) : QObject(&window), window_(window) {
    // Editors are added to the window later on; the application sees them all.
    qApp->installEventFilter(this);
}

bool WindowShortcutsFirst::eventFilter(QObject* watched, QEvent* event) {
    // An override left unaccepted lets the shortcut map try the key first.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
