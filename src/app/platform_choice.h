#pragma once

#include <QByteArray>

namespace tingxie {

// What the environment says about the desktop session.
struct SessionEnvironment {
    QByteArray qpaPlatform;     // QT_QPA_PLATFORM, the user's own choice
    QByteArray sessionType;     // XDG_SESSION_TYPE
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray x11Display;      // DISPLAY
};

// A Wayland session that also offers an X display (XWayland) starts on X11,
// where the windows and the in-window keys behave as everywhere else; a
// platform the user chose stays.
bool shouldStartOnX11(const SessionEnvironment& environment);

// Sets QT_QPA_PLATFORM=xcb when shouldStartOnX11 says so; before QApplication.
void preferX11OnXWayland();

}  // namespace tingxie
