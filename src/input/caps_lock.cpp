/*
 * Reads Caps Lock from the X keyboard extension's locked modifiers on Qt's X11 display, and gives
 * false off xcb, without a display, or when the state query fails.
 */
#include "input/caps_lock.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace tingxie {

bool isCapsLockOn()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    XkbStateRec keyboard;
    if (XkbGetState(display, XkbUseCoreKbd, &keyboard) != Success)
        return false;
    // Only the locked state counts, so a held Shift or Lock key does not make this true.
    return (keyboard.locked_mods & LockMask) != 0;
}

}  // namespace tingxie
