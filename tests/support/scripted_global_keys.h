#pragma once

#include "input/global_keys.h"

namespace tingxie::test {

// System-wide keys without X: tests decide whether Alt+F1 can be held and
// send the keys themselves with emit keyDown(...) / emit doubleEsc().
class ScriptedGlobalKeys : public GlobalKeys {
    Q_OBJECT
public:
    using GlobalKeys::GlobalKeys;

    bool available = true;
    bool altF1Free = true;  // whether switching global control on gets Alt+F1

    bool isAvailable() const override { return available; }
    void setGlobalControl(bool on) override { on_ = on; }
    bool globalControl() const override { return on_; }
    bool isHideKeyGrabbed() const override { return available && on_ && altF1Free; }

    void sendKeyDown(int keyCode, int shift) { emit keyDown(keyCode, shift); }
    void sendDoubleEsc() { emit doubleEsc(); }

private:
    bool on_ = false;
};

}  // namespace tingxie::test
