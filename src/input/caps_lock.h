#pragma once

namespace tingxie {

// Whether Caps Lock is locked on the keyboard: on X11 the keyboard's lock
// state on Qt's display; false where the platform does not tell.
bool isCapsLockOn();

}  // namespace tingxie
