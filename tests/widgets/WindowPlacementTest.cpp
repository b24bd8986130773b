// Where separate windows open: beside the window they belong to, and back on a
// screen when their stored place is on none.
#include "widgets/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// Position, then size: the screen covers x 0 to 1599 and y 0 to 999.
const QRect kScreen(0, 0, 1600, 1000);
const QSize kMinimum(240, 160);

std::string Text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

} // namespace

TEST(WindowPlacementTest, ANewWindowOpensBesideItsWindowWhereTheScreenHasRoom) {
    struct Case {
        const char* what;
        QRect anchor;
        QSize size;
        QRect expected;
    };
    // The expected places prefer right, then left, below and above. An anchor at y 700 with a
    // window 400 high would end at 1100, so the window is pulled up to 600. For the 1200x800
    // window the right side offers 900x1000 and the side below 1600x700, so it goes below and
    // loses 100 of its height.
    const Case cases[] = {
        {"right of it", QRect(0, 0, 700, 400), QSize(640, 400), QRect(700, 0, 640, 400)},
        {"right, pulled up to fit", QRect(0, 700, 700, 300), QSize(640, 400), QRect(700, 600, 640, 400)},
        {"left when the right is full", QRect(900, 100, 700, 400), QSize(640, 400), QRect(260, 100, 640, 400)},
        {"below when neither side has room", QRect(400, 0, 800, 300), QSize(900, 500), QRect(400, 300, 900, 500)},
        {"above when that is the only room", QRect(400, 600, 800, 400), QSize(900, 500),
         QRect(400, 100, 900, 500)},
        {"smaller, on the side with most room", QRect(0, 0, 700, 300), QSize(1200, 800),
         QRect(0, 300, 1200, 700)},
        {"at its size when no side has room enough", QRect(100, 100, 1400, 800), QSize(640, 400),
         QRect(960, 100, 640, 400)},
    };
    for (const Case& c : cases) {
        const QRect placed = WindowPlacement::Beside(c.anchor, c.size, kScreen, kMinimum);
        EXPECT_EQ(placed, c.expected) << c.what << ": " << Text(placed);
        EXPECT_TRUE(kScreen.contains(placed)) << c.what;
        // In this case the anchor leaves 100 pixels on each side, less than kMinimum asks in
        // either direction, so overlapping it is accepted. The window keeps its size and ends at
        // the right edge: 1600 - 640 = 960.
        if (QLatin1String(c.what) != QLatin1String("at its size when no side has room enough")) {
            EXPECT_FALSE(placed.intersects(c.anchor)) << c.what;
        }
    }
}

TEST(WindowPlacementTest, AStoredPlaceNoScreenShowsComesBackOntoOne) {
    const QList<QRect> screens = {kScreen, QRect(1600, 0, 1280, 1024)};
    struct Case {
        const char* what;
        QRect stored;
        QRect expected;
    };
    // The second screen ends at x 2880, so a window 640 wide stored at 3000 returns to 2240. A
    // window is left where it is as long as its top edge still shows, even if most of it is off
    // the screen. One larger than the screen shrinks to it.
    const Case cases[] = {
        {"on the first screen", QRect(100, 100, 640, 400), QRect(100, 100, 640, 400)},
        {"across both screens", QRect(1400, 200, 640, 400), QRect(1400, 200, 640, 400)},
        {"mostly off, its top edge still shown", QRect(1500, 900, 640, 400), QRect(1500, 900, 640, 400)},
        {"beyond the second screen", QRect(3000, 100, 640, 400), QRect(2240, 100, 640, 400)},
        {"far above every screen", QRect(-5000, -5000, 640, 400), QRect(0, 0, 640, 400)},
        {"title bar above the screen", QRect(300, -200, 640, 400), QRect(300, 0, 640, 400)},
        {"below the screens, larger than them", QRect(2000, 1100, 2000, 1500), QRect(1600, 0, 1280, 1024)},
    };
    for (const Case& c : cases) {
        const QRect placed = WindowPlacement::OntoScreens(c.stored, screens);
        EXPECT_EQ(placed, c.expected) << c.what << ": " << Text(placed);
    }
}

TEST(WindowPlacementTest, AWindowFitsTheScreensFreeAreaWithItsFrame) {
    struct Case {
        const char* what;
        QRect frame;
        QRect area;
        QRect expected;
    };
    // A frame that fits in size is only moved: 300 + 600 passes 720, so the top goes to 120. A
    // frame that is too large is cut. An area need not start at 0: below a panel of 27 the height
    // left is 741.
    const Case cases[] = {
        {"fits: kept", QRect(10, 40, 800, 600), QRect(0, 0, 1280, 720), QRect(10, 40, 800, 600)},
        {"too low at its place: moved up", QRect(10, 300, 800, 600), QRect(0, 0, 1280, 720),
         QRect(10, 120, 800, 600)},
        {"higher than the screen: cut to it", QRect(200, 0, 797, 945), QRect(0, 0, 1280, 720),
         QRect(200, 0, 797, 720)},
        {"wider and higher: cut both ways", QRect(0, 0, 1313, 1020), QRect(0, 0, 1280, 720),
         QRect(0, 0, 1280, 720)},
        {"under a top panel", QRect(0, 0, 1293, 780), QRect(0, 27, 1366, 741), QRect(0, 27, 1293, 741)},
        {"no screen known: kept", QRect(0, 0, 1293, 780), QRect(), QRect(0, 0, 1293, 780)},
    };
    // Comparing the texts makes a failure print readable numbers.
    for (const Case& c : cases)
        EXPECT_EQ(Text(WindowPlacement::FitInto(c.frame, c.area)), Text(c.expected)) << c.what;
}
