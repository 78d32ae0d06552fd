#include "input/x11_global_keys.h"

#include "input/double_esc.h"
#include "input/key_map.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <algorithm>
#include <vector>

namespace tingxie {

namespace {

// The keys grabbed with Alt and their codes for the key handler.
struct ShortcutKey {
    KeySym keysym;
    int keyCode;
};

constexpr ShortcutKey kShortcutKeys[] = {
    {XK_space, vk::Space}, {XK_j, vk::J},   {XK_k, vk::K},         {XK_l, vk::L},
    {XK_semicolon, vk::Semicolon},            {XK_Left, vk::Left},   {XK_Up, vk::Up},
    {XK_Right, vk::Right}, {XK_Down, vk::Down}, {XK_F1, vk::F1},
};

// Collects BadAccess errors of one display while it is installed; errors of
// other displays go to the handler it replaced.
class GrabErrorTrap {
public:
    explicit GrabErrorTrap(Display* display)
    {
        watched_ = display;
        failedSerials_.clear();
        previous_ = XSetErrorHandler(&GrabErrorTrap::handle);
    }
    ~GrabErrorTrap()
    {
        XSetErrorHandler(previous_);
        watched_ = nullptr;
    }
    GrabErrorTrap(const GrabErrorTrap&) = delete;
    GrabErrorTrap& operator=(const GrabErrorTrap&) = delete;

    // Valid after XSync.
    static bool failed(unsigned long serial)
    {
        return std::find(failedSerials_.begin(), failedSerials_.end(), serial) != failedSerials_.end();
    }

private:
    static int handle(Display* display, XErrorEvent* error)
    {
        if (display != watched_)
            return previous_ ? previous_(display, error) : 0;
        if (error->error_code == BadAccess)
            failedSerials_.push_back(error->serial);
        return 0;
    }

    static inline Display* watched_ = nullptr;
    static inline XErrorHandler previous_ = nullptr;
    static inline std::vector<unsigned long> failedSerials_;
};

// The modifier bit a key sits on, or 0.
unsigned int modifierMaskOf(Display* display, KeySym keysym)
{
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    for (int modifier = 0; modifier < 8 && keycode != 0 && mask == 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == keycode)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

QByteArray qtDisplayName()
{
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (Display* display = x11->display())
            return DisplayString(display);
    }
    return {};
}

}  // namespace

// The X connection and what is grabbed on it.
class X11GlobalKeys::Connection {
public:
    explicit Connection(Display* display)
        : display_(display)
        , root_(DefaultRootWindow(display))
    {
        readKeyboardMapping();
        selectRawKeys();
    }
    ~Connection()
    {
        ungrabAll();
        XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return ConnectionNumber(display_); }

    void grabAll()
    {
        ungrabAll();
        GrabErrorTrap trap(display_);
        std::vector<unsigned long> hideKeyRequests;  // Alt+F1 without Shift
        for (const ShortcutKey& key : kShortcutKeys) {
            const KeyCode keycode = XKeysymToKeycode(display_, key.keysym);
            if (keycode == 0)
                continue;  // 0 would grab every key
            for (unsigned int modifiers : grabModifiers()) {
                if (key.keyCode == vk::F1 && (modifiers & ShiftMask) == 0)
                    hideKeyRequests.push_back(NextRequest(display_));
                XGrabKey(display_, keycode, modifiers, root_, False, GrabModeAsync, GrabModeAsync);
                grabbed_.push_back({keycode, modifiers});
            }
        }
        XSync(display_, False);
        hideKeyGrabbed_ = !hideKeyRequests.empty()
            && std::none_of(hideKeyRequests.begin(), hideKeyRequests.end(), &GrabErrorTrap::failed);
    }

    void ungrabAll()
    {
        for (const auto& [keycode, modifiers] : grabbed_)
            XUngrabKey(display_, keycode, modifiers, root_);
        grabbed_.clear();
        hideKeyGrabbed_ = false;
        XFlush(display_);
    }

    bool hideKeyGrabbed() const { return hideKeyGrabbed_; }

    // Handles every event already read or waiting on the socket.
    template <typename KeyDown, typename EscDown>
    void drain(KeyDown&& keyDown, EscDown&& escDown)
    {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == KeyPress)
                keyPress(event.xkey, keyDown);
            else if (event.type == GenericEvent)
                rawKey(event.xcookie, escDown);
            else if (event.type == MappingNotify)
                mappingChanged(event.xmapping);
        }
    }

private:
    void readKeyboardMapping()
    {
        escKeycode_ = XKeysymToKeycode(display_, XK_Escape);
        altMask_ = modifierMaskOf(display_, XK_Alt_L);
        if (altMask_ == 0)
            altMask_ = Mod1Mask;
        numLockMask_ = modifierMaskOf(display_, XK_Num_Lock);
    }

    // Grabs are by key code and modifier bit: a new keyboard layout needs new grabs.
    void mappingChanged(XMappingEvent& event)
    {
        XRefreshKeyboardMapping(&event);
        if (event.request == MappingPointer)
            return;
        readKeyboardMapping();
        if (!grabbed_.empty())
            grabAll();
    }

    // Alt and Alt+Shift, each with and without CapsLock and NumLock; Ctrl+Alt
    // stays with the focused program.
    std::vector<unsigned int> grabModifiers() const
    {
        std::vector<unsigned int> locks{0, LockMask};
        if (numLockMask_ != 0)
            locks.insert(locks.end(), {numLockMask_, numLockMask_ | LockMask});
        std::vector<unsigned int> result;
        for (unsigned int base : {altMask_, altMask_ | ShiftMask}) {
            for (unsigned int lock : locks)
                result.push_back(base | lock);
        }
        return result;
    }

    // While a grabbed key is held, its repeats come here also after Alt is let
    // go or Ctrl joins; hookAltKey leaves those out.
    template <typename KeyDown>
    void keyPress(const XKeyEvent& event, KeyDown& keyDown)
    {
        const int shift = ((event.state & ShiftMask) ? kShiftBit : 0) | ((event.state & ControlMask) ? kCtrlBit : 0)
            | ((event.state & altMask_) ? kAltBit : 0);
        for (const ShortcutKey& key : kShortcutKeys) {
            if (XKeysymToKeycode(display_, key.keysym) != event.keycode)
                continue;
            if (const auto hookKey = hookAltKey(key.keyCode, shift))
                keyDown(hookKey->keyCode, hookKey->shift);
            return;
        }
    }

    template <typename EscDown>
    void rawKey(XGenericEventCookie& cookie, EscDown& escDown)
    {
        if (cookie.extension != xiOpcode_ || !XGetEventData(display_, &cookie))
            return;
        if (cookie.evtype == XI_RawKeyPress) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
            if (raw->detail == escKeycode_ && (raw->flags & XIKeyRepeat) == 0)
                escDown(static_cast<std::uint32_t>(raw->time));
        }
        XFreeEventData(display_, &cookie);
    }

    // Raw key presses of the whole desktop, which take nothing from anyone.
    void selectRawKeys()
    {
        int event = 0;
        int error = 0;
        if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error))
            return;
        int major = 2;
        int minor = 2;
        if (XIQueryVersion(display_, &major, &minor) != Success) {
            xiOpcode_ = -1;
            return;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
        XISelectEvents(display_, root_, &mask, 1);
        XFlush(display_);
    }

    Display* display_;
    Window root_;
    KeyCode escKeycode_ = 0;
    unsigned int altMask_ = 0;
    unsigned int numLockMask_ = 0;
    int xiOpcode_ = -1;
    std::vector<std::pair<KeyCode, unsigned int>> grabbed_;
    bool hideKeyGrabbed_ = false;
};

X11GlobalKeys::X11GlobalKeys(QObject* parent)
    : GlobalKeys(parent)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QByteArray name = qtDisplayName();
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return;
    connection_ = std::make_unique<Connection>(display);
    notifier_ = new QSocketNotifier(connection_->socket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11GlobalKeys::processEvents);
    processEventsLater();
}

X11GlobalKeys::~X11GlobalKeys()
{
    delete notifier_;
}

bool X11GlobalKeys::isAvailable() const
{
    return connection_ != nullptr;
}

void X11GlobalKeys::setGlobalControl(bool on)
{
    globalControl_ = on;
    if (!connection_)
        return;
    // Switching on again grabs afresh, so a key another program has let go since becomes ours.
    if (on)
        connection_->grabAll();
    else
        connection_->ungrabAll();
    processEventsLater();
}

bool X11GlobalKeys::globalControl() const
{
    return globalControl_;
}

bool X11GlobalKeys::isHideKeyGrabbed() const
{
    return connection_ && connection_->hideKeyGrabbed();
}

// Xlib may have read events off the socket during a round trip; the socket
// notifier would not fire for those.
void X11GlobalKeys::processEventsLater()
{
    QMetaObject::invokeMethod(this, &X11GlobalKeys::processEvents, Qt::QueuedConnection);
}

void X11GlobalKeys::processEvents()
{
    if (!connection_)
        return;
    connection_->drain([this](int keyCode, int shift) { emit keyDown(keyCode, shift); },
                       [this](std::uint32_t timeMs) {
                           if (doubleEsc_.press(timeMs))
                               emit doubleEsc();
                       });
}

}  // namespace tingxie
