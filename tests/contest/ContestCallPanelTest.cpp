// The contest window's call panel: docked at its own size, undocked into a
// window of its own whose controls grow and shrink with it.
#include "contest/ContestCallPanel.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(ContestCallPanel, ControlsScaleByTheirOwnAxis) {
    const QSize initial(392, 38);
    struct Case {
        QRect place;
        QSize panel;
        QRect scaled;
    };
    // Width and height have separate factors. In the last case they are 196/392 = 0.5 and 57/38 =
    // 1.5, so x 246 becomes 123, y 2 becomes 3, and 120 x 34 becomes 60 x 51.
    const Case cases[] = {
        {QRect(2, 2, 166, 34), initial, QRect(2, 2, 166, 34)},            // scale 1
        {QRect(2, 2, 166, 34), QSize(784, 76), QRect(4, 4, 332, 68)},     // twice the size
        {QRect(172, 2, 70, 34), QSize(784, 38), QRect(344, 2, 140, 34)},  // wider only
        {QRect(246, 2, 120, 34), QSize(196, 57), QRect(123, 3, 60, 51)}, // narrower and higher, rounded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ContestCallPanel::ScaledPlace(c.place, initial, c.panel), c.scaled)
            << c.panel.width() << "x" << c.panel.height();
    }
    // The place grows from 34 to 68 pixels high, so 19 doubles to 38; an unchanged place keeps the
    // size.
    EXPECT_EQ(ContestCallPanel::ScaledFontPixels(19, QRect(2, 2, 166, 34), QRect(4, 4, 332, 68)), 38);
    EXPECT_EQ(ContestCallPanel::ScaledFontPixels(19, QRect(2, 2, 166, 34), QRect(2, 2, 166, 34)), 19);
}

TEST(ContestCallPanel, UndockedItScalesDockedAgainItIsBackAtScaleOne) {
    // Declared first so that it is destroyed last: the panel and the line edits live on the stack
    // and must be gone before a parent would delete its children.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* dock = new QWidget(&window);
    column->addWidget(dock);
    ContestCallPanel panel(*dock);
    QLineEdit call;
    QLineEdit number;
    QFont big = call.font();
    // Set in pixels because QFont::pixelSize returns -1 for a font sized in points, and the checks
    // below read it back.
    big.setPixelSize(19);
    call.setFont(big);
    number.setFont(big);
    panel.AddControl(call, QRect(2, 2, 166, 34));
    panel.AddControl(number, QRect(172, 2, 120, 34));
    window.show();
    const QSize initial = panel.InitialSize();
    EXPECT_EQ(panel.size(), initial);
    EXPECT_FALSE(panel.isWindow());

    panel.DockButton().click();
    ASSERT_TRUE(panel.Floating());
    EXPECT_TRUE(panel.isWindow());
    EXPECT_EQ(panel.parentWidget(), &window) << "it stays with the contest window";
    panel.resize(initial * 2);
    EXPECT_EQ(call.geometry(), QRect(4, 4, 332, 68));
    EXPECT_EQ(number.geometry(), QRect(344, 4, 240, 68));
    EXPECT_EQ(call.font().pixelSize(), 38);

    // Closing the undocked panel docks it again, at scale 1.
    EXPECT_FALSE(panel.close());
    // close returned false because the panel refused its close event, so the same object lives on
    // and can be checked in the dock.
    EXPECT_FALSE(panel.Floating());
    EXPECT_FALSE(panel.isWindow());
    EXPECT_EQ(panel.parentWidget(), dock);
    EXPECT_EQ(panel.size(), initial);
    EXPECT_EQ(call.geometry(), QRect(2, 2, 166, 34));
    EXPECT_EQ(call.font().pixelSize(), 19);
    // Reparenting a widget hides it until it is shown again; this catches a panel put back but
    // left hidden.
    EXPECT_TRUE(call.isVisible());
}

} // namespace
