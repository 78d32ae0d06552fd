#pragma once

#include "input/key_bindings.h"

namespace tingxie {

class FrmMain;

// While a dialog of the program is open, the system-wide grabs rest, so that
// every key reaches the dialog: Alt+K opens the key dialog from the settings,
// and the key editors record the keys the grabs would take. The keys are
// taken again when the rest ends; the held keys are named again only when
// the bindings changed meanwhile.
class GlobalGrabsRest {
public:
    explicit GlobalGrabsRest(FrmMain& window);
    ~GlobalGrabsRest();
    GlobalGrabsRest(const GlobalGrabsRest&) = delete;
    GlobalGrabsRest& operator=(const GlobalGrabsRest&) = delete;

    // Takes the keys again; later calls do nothing.
    void end();

private:
    FrmMain& window_;
    bool resting_ = false;
    KeyBindings bindingsBefore_;
};

}  // namespace tingxie
