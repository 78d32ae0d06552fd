/*
 * Switches global control off when it is available and on, remembering the bindings at that
 * moment. end, run at most once and again from the destructor, calls switchGlobalKeys when the
 * bindings have changed meanwhile. Otherwise it just turns global control back on.
 */
#include "input/global_grabs_rest.h"

#include "app/frm_main.h"
#include "input/global_keys.h"
#include "input/window_shortcuts.h"

namespace tingxie {

GlobalGrabsRest::GlobalGrabsRest(FrmMain& window)
    : window_(window), bindingsBefore_(window.state().keyBindings)
{
    GlobalKeys* global = window_.shortcuts().globalKeys();
    if (global && global->isAvailable() && global->globalControl()) {
        resting_ = true;
        global->setGlobalControl(false);
    }
}

GlobalGrabsRest::~GlobalGrabsRest()
{
    end();
}

void GlobalGrabsRest::end()
{
    if (!resting_)
        return;
    resting_ = false;
    if (window_.state().keyBindings != bindingsBefore_)
        window_.switchGlobalKeys(true);
    else if (GlobalKeys* global = window_.shortcuts().globalKeys())
        global->setGlobalControl(true);
}

}  // namespace tingxie
