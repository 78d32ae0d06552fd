// Which windowing platform the program starts on.
#include "app/platform_choice.h"

#include <gtest/gtest.h>

namespace tingxie {
namespace {

// X11 is expected only where the session points to Wayland, an X display is offered, and the first
// field, the user's own choice, is empty.
TEST(PlatformChoice, AWaylandSessionWithXWaylandStartsOnX11UnlessTheUserChose)
{
    const struct {
        const char* name;
        SessionEnvironment environment;
        bool x11;
    } cases[] = {
        {"GNOME on Wayland with XWayland", {"", "wayland", "wayland-0", ":0"}, true},
        {"only WAYLAND_DISPLAY says Wayland", {"", "", "wayland-0", ":0"}, true},
        {"session type alone", {"", "wayland", "", ":1"}, true},
        {"no X display offered", {"", "wayland", "wayland-0", ""}, false},
        {"the user chose wayland", {"wayland", "wayland", "wayland-0", ":0"}, false},
        {"an X11 session", {"", "x11", "", ":0"}, false},
        {"a console", {"", "tty", "", ""}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldStartOnX11(c.environment), c.x11) << c.name;
}

}  // namespace
}  // namespace tingxie
