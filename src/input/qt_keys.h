#pragma once

#include <Qt>

namespace tingxie {

// A Qt key as the main window's shortcuts see it.
struct WindowKey {
    int keyCode = 0;  // virtual-key number; 0 for a key the program does not name
    int shift = 0;    // 1 Shift, 2 Ctrl, 4 Alt

    bool operator==(const WindowKey&) const = default;
};

// Letters and digits keep their upper-case character code; punctuation keys
// are numbered by their key, so Shift+; (Qt's Key_Colon) is 186 as well.
WindowKey windowKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace tingxie
