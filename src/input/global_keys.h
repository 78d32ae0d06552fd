#pragma once

#include <QObject>

namespace tingxie {

// System-wide keys: the Alt shortcuts while global control is on, whatever
// program has the focus, and the double Esc of the hide key.
class GlobalKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False where the desktop offers no system-wide keys (e.g. pure Wayland).
    virtual bool isAvailable() const = 0;

    // On: the Alt shortcuts (Alt+F1 among them) are taken from every program
    // and come as keyDown. Off: they are left to the focused program.
    virtual void setGlobalControl(bool on) = 0;
    virtual bool globalControl() const = 0;

    // Alt+F1, the way back from the hide key, is ours: false while global
    // control is off or when another program holds Alt+F1.
    virtual bool isHideKeyGrabbed() const = 0;

signals:
    // A taken Alt shortcut as key code and shift state for the main window's
    // key handler: 4 for Alt, 1 for Alt+Shift (Space and F1 always give 4).
    void keyDown(int keyCode, int shift);
    // Two Esc key-downs at most 400 ms apart anywhere on the desktop; the Esc
    // keys themselves still reach the focused program.
    void doubleEsc();
};

}  // namespace tingxie
