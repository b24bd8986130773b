#pragma once

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

class QScrollArea;
class QWidget;

// Where a separate window of the program opens: one with no stored place
// beside the window it belongs to (never over it where the screen has room),
// one whose stored place no screen shows any more back on a screen. The rules
// work on rectangles alone; the two window functions apply them.
namespace WindowPlacement {

// The frame of a window of this size beside anchor on the screen: to its
// right, left, below or above, the first side with room for it; else on the
// side with the most room, made smaller to fit, when that is at least minimum;
// else at its size on the screen.
QRect Beside(const QRect& anchor, const QSize& size, const QRect& screen, const QSize& minimum);
// The frame as stored when a screen shows enough of its top edge to take it
// by the mouse; otherwise moved (and made smaller where it must) onto the
// screen that shows most of it, or the nearest screen when none shows any.
QRect OntoScreens(const QRect& frame, const QList<QRect>& screens);

// The frame moved and cut to lie inside area: a window never larger than the
// screen's free area, its title bar on it.
QRect FitInto(const QRect& frame, const QRect& area);
// The free area (without panels) of the screen window is on, else of the first screen.
QRect AvailableArea(const QWidget& window);
// The window system's frame around window: as drawn once it is shown, before
// that a title bar as high as two lines of text.
QMargins FrameOf(const QWidget& window);
// window resized and moved as little as needed for its frame to fit area.
void FitInto(QWidget& window, const QRect& area);

// A dialog's fields in a scroll area that scrolls them up and down when the
// screen is lower than they are; as wide as the fields and their scroll bar.
QScrollArea* ScrollingFields(QWidget* fields, QWidget* parent);
// The height window needs to show all of scroll's fields without scrolling.
int HeightWithoutScrolling(const QWidget& window, const QScrollArea& scroll);

// window opens beside anchor's window, on anchor's screen.
void PlaceBeside(QWidget& window, const QWidget& anchor, const QSize& minimum);
// window keeps its place when a screen shows it, else comes back onto one.
void KeepOnScreen(QWidget& window);
// A window shown for the first time: at its stored place kept on a screen, or,
// with none stored, moved beside anchor's window at its own size.
void PlaceFirstShown(QWidget& window, const QWidget& anchor, bool placeStored);

} // namespace WindowPlacement
