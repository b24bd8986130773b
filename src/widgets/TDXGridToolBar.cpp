#include "widgets/TDXGridToolBar.h"

#include "widgets/TDXGridActionList.h"

#include <QAction>
#include <QToolButton>

TDXGridToolBar::TDXGridToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int index = 0; index < kUsedActionCount; ++index) {
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setIcon(TDXGridActionList::Glyph(index));
        button->setToolTip(QString::number(index));
        buttons_[index] = button;
        buttonActions_[index] = addWidget(button);
    }
    SetUsedActions(used_);
}

bool TDXGridToolBar::IsButtonShown(int index) const {
    return buttonActions_.at(index)->isVisible();
}

void TDXGridToolBar::SetDXActionList(TDXGridActionList* list) {
    disconnect(listLink_);
    list_ = list;
    if (list) {
        // The list's refresh action becomes this toolbar's.
        listLink_ =
            connect(list, &TDXGridActionList::RefreshActionChanged, this, &TDXGridToolBar::SetRefreshAction);
        connect(list, &QObject::destroyed, this, &TDXGridToolBar::Rebind, Qt::UniqueConnection);
    }
    Rebind();
}

void TDXGridToolBar::SetRefreshAction(QAction* action) {
    refreshAction_ = action;
    Rebind();
}

void TDXGridToolBar::SetUsedActions(TUsedActions used) {
    used_ = used;
    for (int index = 0; index < kUsedActionCount; ++index)
        buttonActions_[index]->setVisible(used_.test(index));
    Rebind();
}

void TDXGridToolBar::Bind(int index, QAction* action) {
    QToolButton* button = buttons_[index];
    if (button->defaultAction() == action)
        return;
    if (QAction* old = button->defaultAction())
        button->removeAction(old);
    if (action) {
        button->setDefaultAction(action);
        return;
    }
    button->setDefaultAction(nullptr);
    button->setText(QString());
    button->setIcon(TDXGridActionList::Glyph(index));
    button->setToolTip(QString::number(index));
    button->setEnabled(true);
}

void TDXGridToolBar::Rebind() {
    for (int index = 1; index < kUsedActionCount; ++index)
        Bind(index, list_ && used_.test(index) ? list_->Action(index) : nullptr);
    Bind(uaRefresh, used_.test(uaRefresh) ? refreshAction_.data() : nullptr);
}
