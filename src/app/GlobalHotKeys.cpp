/*
 * Grabs keys on the X11 root window and reports their presses by id. Register turns a Qt key into
 * a keycode and modifier mask, grabs it and stores it in grabs_; nativeEventFilter compares
 * incoming key presses with that map and emits Activated. Without an X11 display no filter is
 * installed and Register returns false.
 */
#include "app/GlobalHotKeys.h"

#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

Display* X11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Both key sets number these ranges in sequence, so an offset is enough: Key_F5 is 4 past Key_F1
// and gives XK_F1 + 4, which is XK_F5.
KeySym KeySymOf(Qt::Key key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return XK_F1 + (key - Qt::Key_F1);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Pause:
        return XK_Pause;
    case Qt::Key_NumLock:
        return XK_Num_Lock;
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Insert:
        return XK_Insert;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    default:
        return NoSymbol;
    }
}

unsigned X11Modifiers(Qt::KeyboardModifiers modifiers) {
    unsigned mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= ShiftMask;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= ControlMask;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= Mod1Mask;
    return mask;
}

// Num Lock (Mod2) and Caps Lock must not stop a hot key.
constexpr unsigned kLockMasks[] = {0, Mod2Mask, LockMask, Mod2Mask | LockMask};

// Xlib's error handler takes no context argument, so the result travels through this variable.
bool g_grabFailed = false;
int CatchGrabError(Display*, XErrorEvent*) {
    g_grabFailed = true;
    return 0;
}

} // namespace

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent) {
    if (Available())
        qGuiApp->installNativeEventFilter(this);
}

GlobalHotKeys::~GlobalHotKeys() {
    for (const auto& [id, grab] : grabs_)
        Ungrab(grab);
    if (Available())
        qGuiApp->removeNativeEventFilter(this);
}

bool GlobalHotKeys::Available() {
    return X11Display() != nullptr;
}

bool GlobalHotKeys::Register(int id, QKeyCombination key) {
    // The old grab goes first, so a failed Register leaves the id with no key.
    Unregister(id);
    Display* display = X11Display();
    const KeySym symbol = KeySymOf(key.key());
    if (!display || symbol == NoSymbol)
        return false;
    Grab grab{XKeysymToKeycode(display, symbol), X11Modifiers(key.keyboardModifiers())};
    if (grab.KeyCode == 0)
        return false;
    // Errors of earlier requests are delivered to the previous handler before it is replaced.
    XSync(display, False);
    g_grabFailed = false;
    const auto previous = XSetErrorHandler(CatchGrabError);
    for (unsigned lock : kLockMasks)
        XGrabKey(display, int(grab.KeyCode), grab.Modifiers | lock, DefaultRootWindow(display), True,
                 GrabModeAsync, GrabModeAsync);
    // Grab errors arrive later than the calls; this waits for them while CatchGrabError is still
    // in place.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_grabFailed) {
        // Some of the four lock variants may have been granted, so all are released.
        Ungrab(grab);
        return false; // another program holds the key
    }
    grabs_[id] = grab;
    return true;
}

void GlobalHotKeys::Unregister(int id) {
    const auto found = grabs_.find(id);
    if (found == grabs_.end())
        return;
    Ungrab(found->second);
    grabs_.erase(found);
}

void GlobalHotKeys::Ungrab(const Grab& grab) const {
    Display* display = X11Display();
    if (!display)
        return;
    for (unsigned lock : kLockMasks)
        XUngrabKey(display, int(grab.KeyCode), grab.Modifiers | lock, DefaultRootWindow(display));
    XFlush(display);
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    // Lock bits are dropped: Ctrl+F5 with Num Lock on arrives as ControlMask | Mod2Mask and still
    // equals the stored ControlMask.
    const unsigned state = press->state & (ShiftMask | ControlMask | Mod1Mask);
    for (const auto& [id, grab] : grabs_) {
        if (press->detail == grab.KeyCode && state == grab.Modifiers) {
            // Returning right after the signal keeps the loop off a map that a receiver may have
            // changed.
            emit Activated(id);
            return true;
        }
    }
    return false;
}
