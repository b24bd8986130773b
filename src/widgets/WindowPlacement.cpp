#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace WindowPlacement {

namespace {

// The part of a window's top edge a user needs to see to drag it.
constexpr int kGrabHeight = 24;
constexpr int kGrabWidth = 80;

qint64 Area(const QRect& rect) {
    return rect.isValid() ? qint64(rect.width()) * rect.height() : 0;
}

// The rectangle moved (and cut to size) so it lies inside bounds.
QRect Inside(QRect rect, const QRect& bounds) {
    rect.setSize(rect.size().boundedTo(bounds.size()));
    rect.moveLeft(std::clamp(rect.left(), bounds.left(), bounds.right() - rect.width() + 1));
    rect.moveTop(std::clamp(rect.top(), bounds.top(), bounds.bottom() - rect.height() + 1));
    return rect;
}

} // namespace

QRect Beside(const QRect& anchor, const QSize& size, const QRect& screen, const QSize& minimum) {
    // The free part of the screen on each side of the anchor, in the order they are tried.
    const QRect rooms[] = {
        QRect(QPoint(anchor.right() + 1, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(anchor.left() - 1, screen.bottom())),
        QRect(QPoint(screen.left(), anchor.bottom() + 1), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), anchor.top() - 1)),
    };
    // Next to the anchor's top-left corner, as far as the room allows.
    const auto placed = [&anchor](const QRect& room, const QSize& wanted) {
        return Inside(QRect(anchor.topLeft(), wanted), room);
    };
    for (const QRect& room : rooms) {
        if (room.width() >= size.width() && room.height() >= size.height())
            return placed(room, size);
    }
    const QRect* widest = std::max_element(std::begin(rooms), std::end(rooms), [](const QRect& a, const QRect& b) {
        return Area(a) < Area(b);
    });
    if (widest->width() >= minimum.width() && widest->height() >= minimum.height())
        return placed(*widest, size.boundedTo(widest->size()));
    return Inside(QRect(QPoint(anchor.right() + 1, anchor.top()), size), screen);
}

QRect OntoScreens(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty())
        return frame;
    const QRect grab(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), kGrabHeight)));
    for (const QRect& screen : screens) {
        const QRect shown = grab.intersected(screen);
        if (shown.height() == grab.height() && shown.width() >= std::min(grab.width(), kGrabWidth))
            return frame;
    }
    // The screen that shows most of it; of screens that show nothing, the nearest.
    const QPoint centre = frame.center();
    const auto distance = [&centre](const QRect& screen) {
        const QPoint nearest(std::clamp(centre.x(), screen.left(), screen.right()),
                             std::clamp(centre.y(), screen.top(), screen.bottom()));
        return (nearest - centre).manhattanLength();
    };
    const auto best = std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        const qint64 shownA = Area(frame.intersected(a));
        const qint64 shownB = Area(frame.intersected(b));
        return shownA != shownB ? shownA > shownB : distance(a) < distance(b);
    });
    return Inside(frame, *best);
}

QRect FitInto(const QRect& frame, const QRect& area) {
    return area.isValid() ? Inside(frame, area) : frame;
}

QRect AvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins FrameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    // Not framed yet: the window system adds its title bar when it shows the window.
    return {0, 2 * window.fontMetrics().height(), 0, 0};
}

void FitInto(QWidget& window, const QRect& area) {
    // A window's position is its frame's corner, framed yet or not.
    const QMargins border = FrameOf(window);
    const QRect frame(window.pos(), window.size().grownBy(border));
    const QRect fitted = FitInto(frame, area);
    if (fitted == frame)
        return;
    window.resize(fitted.size().shrunkBy(border));
    window.move(fitted.topLeft());
}

QScrollArea* ScrollingFields(QWidget* fields, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(fields);
    scroll->setMinimumWidth(fields->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    return scroll;
}

int HeightWithoutScrolling(const QWidget& window, const QScrollArea& scroll) {
    // The scroll area's own wish is capped at a few lines of text; the fields' is not.
    const QWidget* fields = scroll.widget();
    return window.sizeHint().height() - scroll.sizeHint().height() + (fields ? fields->sizeHint().height() : 0);
}

void PlaceBeside(QWidget& window, const QWidget& anchor, const QSize& minimum) {
    const QWidget* anchorWindow = anchor.window();
    const QScreen* screen = anchorWindow->screen() ? anchorWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect frame = Beside(anchorWindow->frameGeometry(), window.frameGeometry().size(),
                               screen->availableGeometry(), minimum);
    // The frame's extra size (title bar, borders) stays out of the window's own size.
    const QSize border = window.frameGeometry().size() - window.size();
    window.resize(frame.size() - border);
    window.move(frame.topLeft());
}

void KeepOnScreen(QWidget& window) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect frame = OntoScreens(window.frameGeometry(), screens);
    if (frame == window.frameGeometry())
        return;
    const QSize border = window.frameGeometry().size() - window.size();
    window.resize(frame.size() - border);
    window.move(frame.topLeft());
}

void PlaceFirstShown(QWidget& window, const QWidget& anchor, bool placeStored) {
    if (placeStored) {
        KeepOnScreen(window);
        return;
    }
    const QWidget* anchorWindow = anchor.window();
    const QScreen* screen = anchorWindow->screen() ? anchorWindow->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Moved only: the size is the one its layout chose.
    const QSize size = window.frameGeometry().size();
    window.move(Beside(anchorWindow->frameGeometry(), size, screen->availableGeometry(), size).topLeft());
}

} // namespace WindowPlacement
