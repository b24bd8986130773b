#pragma once

#include <QMenu>
#include <QPointer>

// A popup that shows another menu's items: each time it pops up it drops its
// own items and copies those of DropMenuItem afresh, sub-menus included, so it
// always shows the menu as it is now. A chosen copy triggers the menu's own item, so
// the copies act exactly like the menu's items. Without DropMenuItem (never
// set, or its menu is gone) it pops up whatever it holds.
class TPopupMenuItem : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenuItem(QWidget* parent = nullptr);

    void SetDropMenuItem(QMenu* menu) { dropMenuItem_ = menu; }
    QMenu* DropMenuItem() const { return dropMenuItem_; }

    // The copies are made here; aboutToShow runs it too.
    void CopyItems();

private:
    static void CopyInto(QMenu& target, const QMenu& source);

    QPointer<QMenu> dropMenuItem_;
};
