#pragma once

#include "input/key_bindings.h"

#include <QList>
#include <QObject>

namespace tingxie {

// System-wide keys: the global commands' keys while global control is on,
// whatever program has the focus, and the double Esc of the hide key.
class GlobalKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False where the desktop offers no system-wide keys (e.g. pure Wayland).
    virtual bool isAvailable() const = 0;

    // The keys to take (hookedKeys of these bindings); while global control
    // is on they are taken afresh at once.
    virtual void setBindings(const KeyBindings& bindings) = 0;

    // On: the keys are taken from every program and come as keyDown. Off:
    // they are left to the focused program.
    virtual void setGlobalControl(bool on) = 0;
    virtual bool globalControl() const = 0;

    // The bound keys that another program holds, so that they could not be
    // taken when global control was last switched on (Alt+Shift forms aside).
    virtual QList<WindowKey> heldKeys() const = 0;

    // The show-program key (Alt+F1), the way back from the hide key, is ours:
    // false while global control is off or when another program holds it.
    virtual bool isHideKeyGrabbed() const = 0;

signals:
    // A taken key as key code and shift state for the main window's key
    // handler, as hookKey gives it (Alt+Shift+J gives J with 1).
    void keyDown(int keyCode, int shift);
    // Two Esc key-downs at most 400 ms apart anywhere on the desktop; the Esc
    // keys themselves still reach the focused program.
    void doubleEsc();
};

}  // namespace tingxie
