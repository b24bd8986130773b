#include "widgets/PopupMenuItem.h"

TPopupMenuItem::TPopupMenuItem(QWidget* parent) : QMenu(parent) {
    connect(this, &QMenu::aboutToShow, this, &TPopupMenuItem::CopyItems);
}

void TPopupMenuItem::CopyItems() {
    if (!dropMenuItem_)
        return;
    // The sub-menus of the last copy go with their items.
    for (QMenu* old : findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        delete old;
    clear();
    CopyInto(*this, *dropMenuItem_);
}

void TPopupMenuItem::CopyInto(QMenu& target, const QMenu& source) {
    // Every copy is owned by the menu it sits in: clear() frees the items, and
    // deleting a sub-menu frees its own.
    for (QAction* item : source.actions()) {
        QAction* copy = nullptr;
        if (QMenu* sub = item->menu()) {
            auto* subCopy = new QMenu(item->text(), &target);
            CopyInto(*subCopy, *sub);
            copy = subCopy->menuAction();
            target.addAction(copy);
        } else {
            copy = new QAction(&target);
            target.addAction(copy);
        }
        copy->setSeparator(item->isSeparator());
        copy->setText(item->text());
        copy->setIcon(item->icon());
        copy->setToolTip(item->toolTip());
        copy->setStatusTip(item->statusTip());
        copy->setCheckable(item->isCheckable());
        copy->setChecked(item->isChecked());
        copy->setEnabled(item->isEnabled());
        copy->setVisible(item->isVisible());
        copy->setData(item->data());
        if (!item->menu() && !item->isSeparator())
            connect(copy, &QAction::triggered, item, [item] { item->trigger(); });
    }
}
