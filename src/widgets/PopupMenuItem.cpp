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
    for (QAction* original : source.actions()) {
        QAction* copy = nullptr;
        if (QMenu* sub = original->menu()) {
            auto* subCopy = new QMenu(original->text(), &target);
            CopyInto(*subCopy, *sub);
            copy = subCopy->menuAction();
            target.addAction(copy);
        } else {
            copy = new QAction(&target);
            target.addAction(copy);
        }
        copy->setSeparator(original->isSeparator());
        copy->setText(original->text());
        copy->setIcon(original->icon());
        copy->setToolTip(original->toolTip());
        copy->setStatusTip(original->statusTip());
        copy->setCheckable(original->isCheckable());
        copy->setChecked(original->isChecked());
        copy->setEnabled(original->isEnabled());
        copy->setVisible(original->isVisible());
        copy->setData(original->data());
        if (!original->menu() && !original->isSeparator())
            connect(copy, &QAction::triggered, original, [original] { original->trigger(); });
    }
}
