#pragma once

#include "input/global_keys.h"

#include <algorithm>

namespace tingxie::test {

// System-wide keys without X: tests decide which keys another program holds
// and send the keys themselves with emit keyDown(...) / emit doubleEsc().
class ScriptedGlobalKeys : public GlobalKeys {
    Q_OBJECT
public:
    using GlobalKeys::GlobalKeys;

    bool available = true;
    bool altF1Free = true;  // whether switching global control on gets Alt+F1
    QList<WindowKey> heldByOthers;  // keys no grab can take
    KeyBindings bindings;           // as last handed over

    bool isAvailable() const override { return available; }
    void setBindings(const KeyBindings& keys) override { bindings = keys; }
    void setGlobalControl(bool on) override
    {
        on_ = on;
        everOn_ = everOn_ || on;
    }
    bool globalControl() const override { return on_; }
    QList<WindowKey> heldKeys() const override
    {
        QList<WindowKey> held;
        if (!everOn_)
            return held;
        for (const WindowKey& key : heldByOthers) {
            if (std::find(held.begin(), held.end(), key) == held.end() && bindings.commandOf(key))
                held.append(key);
        }
        return held;
    }
    bool isHideKeyGrabbed() const override { return available && on_ && altF1Free; }

    void sendKeyDown(int keyCode, int shift) { emit keyDown(keyCode, shift); }
    void sendDoubleEsc() { emit doubleEsc(); }

private:
    bool on_ = false;
    bool everOn_ = false;
};

}  // namespace tingxie::test
