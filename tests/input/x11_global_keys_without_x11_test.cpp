// Where Qt does not run on X11 (here the offscreen platform, as on a pure
// Wayland desktop) there are no system-wide keys, and asking for them is harmless.
#include "input/x11_global_keys.h"

#include <gtest/gtest.h>

namespace tingxie {
namespace {

TEST(X11GlobalKeysWithoutX11, IsUnavailableAndHoldsNoHideKey)
{
    X11GlobalKeys keys;
    EXPECT_FALSE(keys.isAvailable());
    keys.setGlobalControl(true);
    EXPECT_TRUE(keys.globalControl());
    EXPECT_FALSE(keys.isHideKeyGrabbed());
}

}  // namespace
}  // namespace tingxie
