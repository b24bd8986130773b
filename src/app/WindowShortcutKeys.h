#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

// The shortcuts of a window's own actions work wherever the focus is in the
// window, before the focused control's key bindings: Ctrl+E clears the entry
// even in a line edit, whose own Ctrl+E would move to the end of the line.
// The lock keys (Num Lock, Caps Lock, Scroll Lock), which Qt's shortcut
// handling never fires, run the action they are given to as well. Installed
// on the application, since the focused control sees a key before its window.
class WindowShortcutKeys : public QObject {
    Q_OBJECT
public:
    explicit WindowShortcutKeys(QWidget& window);
    ~WindowShortcutKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(QObject* watched) const;
    // The enabled action of the window whose shortcut is this key, or null.
    QAction* ActionFor(const QKeyEvent& key) const;

    QWidget& window_;
};
