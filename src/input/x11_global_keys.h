#pragma once

#include "input/double_esc.h"
#include "input/global_keys.h"

#include <memory>

class QSocketNotifier;

namespace tingxie {

// GlobalKeys over X11, on a display connection of its own: XGrabKey on the
// root window for the bound keys (each also with CapsLock and NumLock), XInput2 raw key events for the double
// Esc. Unavailable unless Qt runs on xcb and the display opens.
class X11GlobalKeys : public GlobalKeys {
    Q_OBJECT
public:
    explicit X11GlobalKeys(QObject* parent = nullptr);
    ~X11GlobalKeys() override;

    bool isAvailable() const override;
    void setBindings(const KeyBindings& bindings) override;
    void setGlobalControl(bool on) override;
    bool globalControl() const override;
    QList<WindowKey> heldKeys() const override;
    bool isHideKeyGrabbed() const override;

private:
    class Connection;

    void processEvents();
    void processEventsLater();

    std::unique_ptr<Connection> connection_;
    QSocketNotifier* notifier_ = nullptr;
    DoubleEsc doubleEsc_;
    bool globalControl_ = false;
};

}  // namespace tingxie
