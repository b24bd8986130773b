/*
 * Filters the application's key events for one window in two stages. On ShortcutOverride, a key
 * that ActionFor matches is stopped before the focused control sees it, which leaves it to Qt's
 * shortcut handling. On KeyPress, only the lock keys are handled, by triggering the matching
 * action directly.
 */
#include "app/WindowShortcutKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool IsLockKey(int key) {
    return key == Qt::Key_NumLock || key == Qt::Key_CapsLock || key == Qt::Key_ScrollLock;
}

} // namespace

WindowShortcutKeys::WindowShortcutKeys(QWidget& window) : window_(window) {
    qApp->installEventFilter(this);
}

WindowShortcutKeys::~WindowShortcutKeys() {
    qApp->removeEventFilter(this);
}

bool WindowShortcutKeys::InWindow(QObject* watched) const {
    // Compares top-level windows, so keys typed in a separate dialog are left alone, even if this
    // window is its parent.
    return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &window_;
}

QAction* WindowShortcutKeys::ActionFor(const QKeyEvent& key) const {
    // The key with its modifiers: Ctrl+E matches only a shortcut of Ctrl+E, not plain E.
    const QKeySequence pressed(key.keyCombination());
    for (QAction* action : window_.actions()) {
        if (action->isEnabled() && action->shortcutContext() == Qt::WindowShortcut &&
            action->shortcuts().contains(pressed))
            return action;
    }
    return nullptr;
}

bool WindowShortcutKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (!InWindow(watched))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Not accepted, so the control does not claim the key and the shortcut runs.
        if (ActionFor(*key)) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    // A held lock key triggers its action once; the auto-repeated presses pass on.
    if (IsLockKey(key->key()) && !key->isAutoRepeat()) {
        if (QAction* action = ActionFor(*key)) {
            action->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
