#include "widgets/PopupMenuItem.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A menu with a sub-menu, a separator and items in every state.
struct Source {
    QMenu menu{QStringLiteral("Mode")};
    QAction* plain = menu.addAction(QStringLiteral("bpsk"));
    QAction* off = menu.addAction(QStringLiteral("rtty"));
    QAction* hidden = menu.addAction(QStringLiteral("mfsk"));
    QMenu* sub = menu.addMenu(QStringLiteral("More"));
    QAction* inner = sub->addAction(QStringLiteral("qpsk"));
    QAction* separator = menu.addSeparator();
    QAction* rig = menu.addAction(QStringLiteral("CW"));

    Source() {
        for (QAction* item : {plain, off, hidden, inner, rig})
            item->setCheckable(true);
        plain->setChecked(true);
        plain->setToolTip(QStringLiteral("binary phase"));
        off->setEnabled(false);
        hidden->setVisible(false);
        inner->setChecked(true);
    }
};

struct Shown {
    QString text;
    bool checked, enabled, visible, separator;
    QString tip;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Items(const QMenu& menu) {
    std::vector<Shown> items;
    for (const QAction* item : menu.actions())
        items.push_back({item->text(), item->isChecked(), item->isEnabled(), item->isVisible(), item->isSeparator(),
                         item->toolTip()});
    return items;
}

void PopUpAndClose(TPopupMenuItem& popup) {
    popup.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.isVisible(); }, kEventWaitMs));
    popup.hide();
}

TEST(PopupMenuItem, EachPopUpCopiesTheMenuAsItIsNow) {
    Source source;
    TPopupMenuItem popup;
    popup.SetDropMenuItem(&source.menu);
    PopUpAndClose(popup);
    EXPECT_EQ(Items(popup), Items(source.menu));
    ASSERT_EQ(popup.actions().size(), 6);
    QMenu* subCopy = popup.actions()[3]->menu();
    ASSERT_NE(subCopy, nullptr);
    EXPECT_NE(subCopy, source.sub);
    EXPECT_EQ(Items(*subCopy), Items(*source.sub));

    // The copies are made anew: the menu's changes show, nothing piles up.
    source.plain->setChecked(false);
    source.rig->setChecked(true);
    source.off->setEnabled(true);
    source.sub->addAction(QStringLiteral("8psk"));
    QPointer<QMenu> oldSub = subCopy;
    QPointer<QAction> oldCopy = popup.actions()[0];
    PopUpAndClose(popup);
    EXPECT_EQ(Items(popup), Items(source.menu));
    EXPECT_EQ(Items(*popup.actions()[3]->menu()), Items(*source.sub));
    EXPECT_TRUE(oldSub.isNull() && oldCopy.isNull()) << "the last copies are freed";
    EXPECT_EQ(popup.findChildren<QMenu*>().size(), 1);
}

TEST(PopupMenuItem, ACopyActsAsTheMenusOwnItem) {
    Source source;
    TPopupMenuItem popup;
    popup.SetDropMenuItem(&source.menu);
    PopUpAndClose(popup);
    QSignalSpy plain(source.plain, &QAction::triggered);
    QSignalSpy inner(source.inner, &QAction::triggered);
    QSignalSpy rig(source.rig, &QAction::triggered);
    popup.actions()[0]->trigger();
    popup.actions()[3]->menu()->actions()[0]->trigger();
    EXPECT_EQ(plain.size(), 1);
    EXPECT_EQ(inner.size(), 1);
    EXPECT_EQ(rig.size(), 0);
    // A chosen copy toggles the check mark of the Mode menu's own item, as a click on it does.
    EXPECT_FALSE(source.plain->isChecked());
    popup.actions()[1]->trigger(); // disabled: nothing
    EXPECT_FALSE(source.off->isChecked());
}

TEST(PopupMenuItem, AMenuThatIsGoneLeavesThePopupEmptyHanded) {
    auto source = std::make_unique<Source>();
    TPopupMenuItem popup;
    popup.SetDropMenuItem(&source->menu);
    PopUpAndClose(popup);
    QAction* copy = popup.actions()[0];
    source.reset();
    EXPECT_EQ(popup.DropMenuItem(), nullptr);
    copy->trigger(); // the menu's own item is gone: nothing happens
    PopUpAndClose(popup);
    EXPECT_EQ(popup.actions().size(), 6) << "the last copies stay when there is nothing to copy";
}

} // namespace
