/*
 * Collects the session's environment into a SessionEnvironment and sets Qt's platform variable to
 * xcb when shouldStartOnX11 accepts it.
 */
#include "app/platform_choice.h"

#include <QtGlobal>

namespace tingxie {

bool shouldStartOnX11(const SessionEnvironment& environment)
{
    // Either the session type (trimmed, case-blind) or a set WAYLAND_DISPLAY marks the session as
    // Wayland.
    const bool wayland = environment.sessionType.trimmed().toLower() == "wayland"
        || !environment.waylandDisplay.isEmpty();
    return wayland && !environment.x11Display.isEmpty() && environment.qpaPlatform.isEmpty();
}

void preferX11OnXWayland()
{
    const SessionEnvironment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                         qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")};
    if (shouldStartOnX11(environment))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace tingxie
