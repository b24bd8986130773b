#include "widgets/ShownWindowFitter.h"

#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set while a shown window waits for the window system's frame.
constexpr char kFramePending[] = "vornikFramePending";
// Set while a fit of the window waits in the event queue.
constexpr char kFitQueued[] = "vornikFitQueued";
// Set on a window whose own rules fit it to the screen.
constexpr char kPlacesItself[] = "vornikPlacesItself";

QScrollArea* NewScrollArea(QWidget& window) {
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("ScreenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    return scroll;
}

// The window's content moved into a scroll area, so the window can be smaller than its content's
// smallest size; false when there is no content to move or it scrolls already.
bool ScrollContent(QWidget& window) {
    if (auto* main = qobject_cast<QMainWindow*>(&window)) {
        QWidget* central = main->centralWidget();
        if (!central || qobject_cast<QScrollArea*>(central))
            return false;
        QScrollArea* scroll = NewScrollArea(window);
        scroll->setWidget(main->takeCentralWidget());
        main->setCentralWidget(scroll);
        return true;
    }
    QLayout* layout = window.layout();
    if (!layout)
        return false;
    auto* content = new QWidget;
    // The window's layout, with the widgets it places, goes over to the content.
    content->setLayout(layout);
    QScrollArea* scroll = NewScrollArea(window);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    return true;
}

// fit applied to window once the events now queued are handled, however often it is asked for until then.
template <typename Fit>
void FitSoon(QWidget& window, const Fit& fit) {
    if (window.property(kFitQueued).toBool())
        return;
    window.setProperty(kFitQueued, true);
    QPointer<QWidget> guarded(&window);
    QTimer::singleShot(0, &window, [guarded, fit] {
        guarded->setProperty(kFitQueued, false);
        if (guarded->isVisible())
            fit(*guarded);
    });
}

} // namespace

void ShownWindowFitter::FitEveryWindow(AreaOf area) {
    static QPointer<ShownWindowFitter> fitter;
    if (!qApp)
        return;
    if (!fitter) {
        fitter = new ShownWindowFitter(qApp);
        qApp->installEventFilter(fitter);
    }
    fitter->area_ = std::move(area);
}

void ShownWindowFitter::Fit(QWidget& window, const QRect& area) {
    if (!area.isValid() || window.isMaximized() || window.isFullScreen())
        return;
    const QSize room = area.size().shrunkBy(WindowPlacement::FrameOf(window));
    const QSize natural = window.size();
    const QSize smallest = window.minimumSize().expandedTo(window.minimumSizeHint());
    // A window that fixes its own width or height keeps its content as it is.
    const bool sized = window.minimumWidth() == window.maximumWidth() || window.minimumHeight() == window.maximumHeight();
    if ((smallest.width() > room.width() || smallest.height() > room.height()) && !sized && ScrollContent(window)) {
        if (QLayout* layout = window.layout())
            layout->activate();
        // As wide as before with the scroll bar beside the content, where the screen has room.
        const QSize wanted(natural.width() + window.style()->pixelMetric(QStyle::PM_ScrollBarExtent), natural.height());
        window.resize(wanted.boundedTo(room).expandedTo(window.minimumSizeHint()));
    }
    // The window's place is its client area's: the title bar, as drawn or as expected, lies above it.
    const QMargins border = WindowPlacement::FrameOf(window);
    const QRect frame = window.geometry().marginsAdded(border);
    const QRect fitted = WindowPlacement::FitInto(frame, area);
    if (fitted != frame)
        window.setGeometry(fitted.marginsRemoved(border));
}

void ShownWindowFitter::LeaveToItself(QWidget& window) {
    window.setProperty(kPlacesItself, true);
}

bool ShownWindowFitter::IsFitted(const QWidget& widget) {
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop &&
           !widget.testAttribute(Qt::WA_DontShowOnScreen) && !widget.property(kPlacesItself).toBool();
}

bool ShownWindowFitter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!IsFitted(*window))
        return false;
    const auto fit = [this](QWidget& shown) {
        Fit(shown, area_ ? area_(shown) : WindowPlacement::AvailableArea(shown));
    };
    if (type == QEvent::Show) {
        if (event->spontaneous())
            return false;
        window->setProperty(kFramePending, true);
        // Once the window's own show handler has placed it: at its stored place, beside or over its parent.
        FitSoon(*window, fit);
        return false;
    }
    if (!window->isVisible())
        return false;
    if (type == QEvent::Move) {
        // Moves are the operator's own, but the first one after framing, which shows the title bar's height.
        if (window->property(kFramePending).toBool() && window->frameGeometry() != window->geometry()) {
            window->setProperty(kFramePending, false);
            fit(*window);
        }
        return false;
    }
    // A window that grew, by its content or by the operator, stays on the screen.
    FitSoon(*window, fit);
    return false;
}
