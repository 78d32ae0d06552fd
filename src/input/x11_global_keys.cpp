/*
 * Grabs the program's global shortcut keys on the X desktop and reports their presses, and double
 * Esc taps, as Qt signals. X11GlobalKeys opens its own Xlib connection to the display Qt uses,
 * holds it in a Connection, and watches its socket with a QSocketNotifier. processEvents drains
 * that connection: grabbed KeyPress events go back into program keys through hookKey, and raw Esc
 * presses go to the double-Esc detector. grabAll drops the old grabs and requests new ones from
 * the bindings, and a keyboard mapping change triggers a regrab. Failed grabs are caught by
 * GrabErrorTrap and listed as keys another program holds.
 */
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

// The X key of one of the program's key codes; NoSymbol for codes it has none for.
KeySym keysymOf(int keyCode)
{
    // Letters map to the lower-case keysyms, which XKeysymToKeycode resolves to the letter's key.
    if (keyCode >= 'A' && keyCode <= 'Z')
        return XK_a + (keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9')
        return XK_0 + (keyCode - '0');
    // F1 to F24: 112 maps to XK_F1 and 135 to XK_F24.
    if (keyCode >= vk::F1 && keyCode < vk::F1 + 24)
        return XK_F1 + (keyCode - vk::F1);
    static const std::pair<int, KeySym> named[] = {
        {8, XK_BackSpace}, {9, XK_Tab},        {13, XK_Return},     {19, XK_Pause},       {27, XK_Escape},
        {32, XK_space},    {33, XK_Prior},     {34, XK_Next},       {35, XK_End},         {36, XK_Home},
        {37, XK_Left},     {38, XK_Up},        {39, XK_Right},      {40, XK_Down},        {45, XK_Insert},
        {46, XK_Delete},   {186, XK_semicolon}, {187, XK_equal},    {188, XK_comma},      {189, XK_minus},
        {190, XK_period},  {191, XK_slash},    {192, XK_grave},     {219, XK_bracketleft}, {220, XK_backslash},
        {221, XK_bracketright}, {222, XK_apostrophe},
    };
    for (const auto& [code, keysym] : named) {
        if (code == keyCode)
            return keysym;
    }
    // NoSymbol resolves to key code 0, which callers skip.
    return NoSymbol;
}

// Collects BadAccess errors of one display while it is installed; errors of
// other displays go to the handler it replaced.
class GrabErrorTrap {
public:
    // The trap's state is static because an Xlib error handler takes no user data. Construction
    // clears the failures left by any earlier trap.
    explicit GrabErrorTrap(Display* display)
    {
        watched_ = display;
        failedSerials_.clear();
        // The replaced handler is kept, to forward other displays' errors and to be restored on
        // destruction.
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
        // Serials are compared with those taken by NextRequest just before each grab, so a failure
        // is tied to its own request.
        return std::find(failedSerials_.begin(), failedSerials_.end(), serial) != failedSerials_.end();
    }

private:
    static int handle(Display* display, XErrorEvent* error)
    {
        // Errors on other displays go to the previous handler, or are ignored if there was none.
        if (display != watched_)
            return previous_ ? previous_(display, error) : 0;
        // BadAccess is the X error for a key and modifier combination another client has already
        // grabbed; other error codes on this display are ignored.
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
    // A keysym with no key gives keycode 0, which ends the search with mask 0.
    const KeyCode keycode = XKeysymToKeycode(display, keysym);
    XModifierKeymap* map = XGetModifierMapping(display);
    unsigned int mask = 0;
    // The eight modifier rows are scanned in order, and the first row holding the key sets the
    // bit; for example, row 3 gives 1 << 3, Mod1Mask.
    for (int modifier = 0; modifier < 8 && keycode != 0 && mask == 0; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == keycode)
                mask = 1u << modifier;
        }
    }
    XFreeModifiermap(map);
    return mask;
}

// Opening the same display that Qt uses keeps the grabs on the same screen. An empty name makes
// XOpenDisplay fall back to the DISPLAY variable.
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
        // The Alt and NumLock masks are read before any grab, since grabModifiers depends on them.
        readKeyboardMapping();
        selectRawKeys();
    }
    ~Connection()
    {
        ungrabAll();
        // Grabs are released before the connection closes; Connection owns the Display.
        XCloseDisplay(display_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int socket() const { return ConnectionNumber(display_); }

    void setBindings(const KeyBindings& bindings) { bindings_ = bindings; }
    const KeyBindings& bindings() const { return bindings_; }

    // Grabs every hooked key; a key another program holds is noted, the
    // others are taken all the same.
    void grabAll()
    {
        // The old grabs are released first, so a changed binding leaves no stale key grabbed.
        ungrabAll();
        held_.clear();
        GrabErrorTrap trap(display_);
        struct Request {
            WindowKey key;
            unsigned long serial;
        };
        std::vector<Request> requests;
        for (const WindowKey& key : hookedKeys(bindings_)) {
            const KeyCode keycode = XKeysymToKeycode(display_, keysymOf(key.keyCode));
            if (keycode == 0)
                continue;  // 0 would grab every key
            for (unsigned int modifiers : grabModifiers(key.shift)) {
                // The serial is taken just before the grab request, so an error can be matched to
                // this key.
                requests.push_back({key, NextRequest(display_)});
                XGrabKey(display_, keycode, modifiers, root_, False, GrabModeAsync, GrabModeAsync);
                // Every request is recorded, failed or not, so ungrabAll releases the whole set.
                grabbed_.push_back({keycode, modifiers});
            }
        }
        // XSync waits for the server's replies, so every BadAccess error has reached the trap
        // before it is read and removed.
        XSync(display_, False);
        for (const Request& request : requests) {
            // A key is held when any of its modifier variants failed and some command is bound to
            // it exactly; forms bound to no command are not listed. Each key is listed at most
            // once.
            if (GrabErrorTrap::failed(request.serial) && bindings_.commandOf(request.key)
                && std::find(held_.begin(), held_.end(), request.key) == held_.end())
                held_.push_back(request.key);
        }
        const WindowKey showKey = bindings_.key(KeyCommand::ShowProgram);
        // The show-program key counts as grabbed only if it has an X key and none of its variants
        // failed.
        hideKeyGrabbed_ = XKeysymToKeycode(display_, keysymOf(showKey.keyCode)) != 0
            && std::find(held_.begin(), held_.end(), showKey) == held_.end();
    }

    void ungrabAll()
    {
        for (const auto& [keycode, modifiers] : grabbed_)
            XUngrabKey(display_, keycode, modifiers, root_);
        grabbed_.clear();
        hideKeyGrabbed_ = false;
        // The flush sends the ungrabs to the server now instead of waiting for the next request.
        XFlush(display_);
    }

    bool isGrabbing() const { return !grabbed_.empty(); }
    const QList<WindowKey>& held() const { return held_; }
    bool hideKeyGrabbed() const { return hideKeyGrabbed_; }

    // Handles every event already read or waiting on the socket.
    template <typename KeyDown, typename EscDown>
    void drain(KeyDown&& keyDown, EscDown&& escDown)
    {
        // XPending also reads whatever is waiting on the socket, so one notifier activation
        // handles every queued event.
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
        // Mod1 is the fallback when no modifier row holds Alt_L.
        if (altMask_ == 0)
            altMask_ = Mod1Mask;
        // 0 when NumLock sits on no modifier; grabModifiers then adds no NumLock variants.
        numLockMask_ = modifierMaskOf(display_, XK_Num_Lock);
    }

    // Grabs are by key code and modifier bit: a new keyboard layout needs new grabs.
    void mappingChanged(XMappingEvent& event)
    {
        XRefreshKeyboardMapping(&event);
        // A pointer mapping change leaves the key grabs as they are.
        if (event.request == MappingPointer)
            return;
        readKeyboardMapping();
        // Regrabbing only while grabs exist keeps global control off if it was off.
        if (isGrabbing())
            grabAll();
    }

    // The key's modifiers, each with and without CapsLock and NumLock.
    std::vector<unsigned int> grabModifiers(int shift) const
    {
        unsigned int base = 0;
        if (shift & kShiftBit)
            base |= ShiftMask;
        if (shift & kCtrlBit)
            base |= ControlMask;
        if (shift & kAltBit)
            base |= altMask_;
        // X matches grab modifiers exactly, so each lock state needs its own grab: four per key,
        // or two when NumLock has no modifier.
        std::vector<unsigned int> result{base, base | LockMask};
        if (numLockMask_ != 0)
            result.insert(result.end(), {base | numLockMask_, base | numLockMask_ | LockMask});
        return result;
    }

    // While a grabbed key is held, its repeats come here also after Alt is let
    // go or Ctrl joins; hookKey leaves those out.
    template <typename KeyDown>
    void keyPress(const XKeyEvent& event, KeyDown& keyDown)
    {
        // Alt is read from the mask found for Alt_L, not from a fixed bit.
        const int shift = ((event.state & ShiftMask) ? kShiftBit : 0) | ((event.state & ControlMask) ? kCtrlBit : 0)
            | ((event.state & altMask_) ? kAltBit : 0);
        // The first hooked key sharing the event's key code decides. The event's own state, not
        // that entry's shift, goes into hookKey, which drops states it does not take.
        for (const WindowKey& key : hookedKeys(bindings_)) {
            if (XKeysymToKeycode(display_, keysymOf(key.keyCode)) != event.keycode)
                continue;
            if (const auto hooked = hookKey(key.keyCode, shift, bindings_))
                keyDown(hooked->keyCode, hooked->shift);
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
            // Only first presses of Esc count, so an autorepeat is never read as a double tap.
            if (raw->detail == escKeycode_ && (raw->flags & XIKeyRepeat) == 0)
                escDown(static_cast<std::uint32_t>(raw->time));
        }
        // Event data fetched by XGetEventData is freed here for every event it fetched.
        XFreeEventData(display_, &cookie);
    }

    // Raw key presses of the whole desktop, which take nothing from anyone.
    void selectRawKeys()
    {
        int event = 0;
        int error = 0;
        // Without the XInput extension no raw events are selected, and double Esc is never
        // reported.
        if (!XQueryExtension(display_, "XInputExtension", &xiOpcode_, &event, &error))
            return;
        // Version 2.2 is requested; on failure the opcode is reset, so rawKey ignores every
        // generic event.
        int major = 2;
        int minor = 2;
        if (XIQueryVersion(display_, &major, &minor) != Success) {
            xiOpcode_ = -1;
            return;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XIEventMask mask{XIAllMasterDevices, sizeof(bits), bits};
        // Raw presses are selected on the root window for all master devices; this observes keys
        // without grabbing them.
        XISelectEvents(display_, root_, &mask, 1);
        XFlush(display_);
    }

    Display* display_;
    Window root_;
    KeyCode escKeycode_ = 0;
    unsigned int altMask_ = 0;
    unsigned int numLockMask_ = 0;
    int xiOpcode_ = -1;
    KeyBindings bindings_;
    std::vector<std::pair<KeyCode, unsigned int>> grabbed_;
    QList<WindowKey> held_;
    bool hideKeyGrabbed_ = false;
};

X11GlobalKeys::X11GlobalKeys(QObject* parent)
    : GlobalKeys(parent)
{
    // Only on the xcb platform; elsewhere no connection exists and isAvailable is false.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QByteArray name = qtDisplayName();
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    if (!display)
        return;
    connection_ = std::make_unique<Connection>(display);
    // The notifier is parented to this object and fires when the X socket has data to read.
    notifier_ = new QSocketNotifier(connection_->socket(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11GlobalKeys::processEvents);
    // Events buffered during the setup round trips would not wake the notifier, so a drain is
    // queued.
    processEventsLater();
}

X11GlobalKeys::~X11GlobalKeys()
{
    // The notifier is deleted here, before connection_ closes the socket it watches, because
    // members are destroyed only after this body.
    delete notifier_;
}

bool X11GlobalKeys::isAvailable() const
{
    return connection_ != nullptr;
}

void X11GlobalKeys::setGlobalControl(bool on)
{
    // The flag is kept even without a connection.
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

void X11GlobalKeys::setBindings(const KeyBindings& bindings)
{
    // Equal bindings skip the regrab.
    if (!connection_ || bindings == connection_->bindings())
        return;
    connection_->setBindings(bindings);
    // With global control off, the new bindings are only stored; the next setGlobalControl(true)
    // grabs them.
    if (globalControl_)
        connection_->grabAll();
    processEventsLater();
}

QList<WindowKey> X11GlobalKeys::heldKeys() const
{
    // Empty when there is no connection.
    return connection_ ? connection_->held() : QList<WindowKey>();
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
    // Queued, so it runs from the event loop after the current call returns.
    QMetaObject::invokeMethod(this, &X11GlobalKeys::processEvents, Qt::QueuedConnection);
}

void X11GlobalKeys::processEvents()
{
    if (!connection_)
        return;
    connection_->drain([this](int keyCode, int shift) { emit keyDown(keyCode, shift); },
                       [this](std::uint32_t timeMs) {
                           // Each Esc press time goes to the double-Esc detector, and the signal
                           // is emitted when the detector reports a double press.
                           if (doubleEsc_.press(timeMs))
                               emit doubleEsc();
                       });
}

}  // namespace tingxie
