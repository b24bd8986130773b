#pragma once

#include <QObject>

class QWidget;

// Inside the given window its shortcuts come before the focused editor's own
// keys: an editor there does not claim a key combination for itself (Ctrl+A,
// Ctrl+X, Shift+Ins ...), so the window's action bound to it runs. A key no
// shortcut takes still reaches the editor as usual. Lives as long as the window.
class WindowShortcutsFirst : public QObject {
    Q_OBJECT
public:
    explicit WindowShortcutsFirst(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
};
