// The X11 system-wide keys under Xvfb, with keys sent by xdotool while a
// window of another X client has the focus.
#include "input/caps_lock.h"
#include "input/key_map.h"
#include "input/x11_global_keys.h"
#include "support/test_files.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <vector>

namespace tingxie {
namespace {

// Upper bound for any wait on something that should arrive; a key-down or signal that never comes
// fails the check after 10 s instead of hanging the test.
constexpr int kDeadlineMs = 10000;
// How long a key that should not come is waited for.
constexpr int kQuietMs = 400;

// A window of another X client, focused; records the key presses it gets.
class OtherClientWindow {
public:
    // Opens its own connection to the display, so the window belongs to a separate X client from
    // Qt's and from X11GlobalKeys. The constructor waits for MapNotify before setting focus
    // because X refuses input focus to a window that is not yet viewable.
    OtherClientWindow()
        : display_(XOpenDisplay(nullptr))
    {
        const Window root = DefaultRootWindow(display_);
        window_ = XCreateSimpleWindow(display_, root, 20, 20, 300, 200, 0, 0, 0);
        XSelectInput(display_, window_, KeyPressMask | StructureNotifyMask);
        XMapWindow(display_, window_);
        XEvent event;
        // XWindowEvent blocks until an event in the mask arrives for this window. Other structure
        // events may come first, so the loop discards them until the window is mapped.
        do
            XWindowEvent(display_, window_, StructureNotifyMask, &event);
        while (event.type != MapNotify);
        // The XSync round trip makes the focus change take effect before any test sends keys with
        // xdotool.
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }
    // Closing the connection lets the server destroy this client's window, so the next fixture
    // starts with a fresh focused window.
    ~OtherClientWindow() { XCloseDisplay(display_); }
    OtherClientWindow(const OtherClientWindow&) = delete;
    OtherClientWindow& operator=(const OtherClientWindow&) = delete;

    // Presses of the key received so far; all the server has sent is read.
    int pressesOf(KeySym keysym)
    {
        // The XSync round trip pulls in events the server has already sent to this client, and the
        // loop drains them without blocking. Presses are kept in pressed_ across calls, so counts
        // are cumulative: one earlier Alt+J plus one later gives 2.
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // XLookupKeysym with index 0 takes the unshifted keysym, so a press of alt+shift+j is
            // recorded as XK_j.
            if (event.type == KeyPress)
                pressed_.push_back(XLookupKeysym(&event.xkey, 0));
        }
        return int(std::count(pressed_.begin(), pressed_.end(), keysym));
    }

private:
    Display* display_;
    // Set in the constructor once the window exists.
    Window window_ = 0;
    // Every KeyPress seen so far, in order; it only grows.
    std::vector<KeySym> pressed_;
};

// Alt+F1 taken by another client, as many desktops do.
class OtherClientHoldsAltF1 {
public:
    // X grabs match the modifier state exactly, so Alt+F1 is grabbed once for each combination of
    // Caps Lock (LockMask) and Mod2. Without these, Alt+F1 with a lock on would not count as held.
    // While these grabs exist, the server refuses the same grab to any other client.
    OtherClientHoldsAltF1()
        : display_(XOpenDisplay(nullptr))
    {
        const KeyCode f1 = XKeysymToKeycode(display_, XK_F1);
        for (unsigned int locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
            XGrabKey(display_, f1, Mod1Mask | locks, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync);
        XSync(display_, False);
    }
    // Closing the connection releases the grabs, which the let-go test relies on by ending the
    // object's scope.
    ~OtherClientHoldsAltF1() { XCloseDisplay(display_); }
    OtherClientHoldsAltF1(const OtherClientHoldsAltF1&) = delete;
    OtherClientHoldsAltF1& operator=(const OtherClientHoldsAltF1&) = delete;

private:
    Display* display_;
};

void xdotool(const QStringList& arguments)
{
    test::runTool(QStringLiteral("xdotool"), arguments);
}

// Members are built in declaration order: the focused window first, then keys, then the spies that
// need keys to exist. Each test gets a new fixture, but the Xvfb server and its lock state persist
// between tests.
class X11GlobalKeysTest : public ::testing::Test {
protected:
    // Every test here needs Qt to be running on X11.
    void SetUp() override { ASSERT_TRUE(keys.isAvailable()); }

    // The key-downs in order of arrival, as {code, shift}; waits for the next one.
    std::pair<int, int> nextKeyDown()
    {
        // Waits until more key-downs have arrived than have been taken. On timeout it returns {-1,
        // -1}, so the comparison fails with a visible value instead of reading past the end of the
        // spy.
        if (!QTest::qWaitFor([&] { return keyDowns.size() > taken_; }, kDeadlineMs))
            return {-1, -1};
        // taken_ only grows, so each key-down is returned exactly once, in arrival order.
        const QList<QVariant> args = keyDowns.at(taken_++);
        return {args.at(0).toInt(), args.at(1).toInt()};
    }

    OtherClientWindow window;
    X11GlobalKeys keys;
    QSignalSpy keyDowns{&keys, &GlobalKeys::keyDown};
    QSignalSpy doubleEscs{&keys, &GlobalKeys::doubleEsc};

private:
    int taken_ = 0;
};

TEST_F(X11GlobalKeysTest, WithGlobalControlAltKeysComeToUsAndNotToTheFocusedProgram)
{
    // No other client holds these keys yet, so every grab, including the hide key, succeeds.
    keys.setGlobalControl(true);
    EXPECT_TRUE(keys.isHideKeyGrabbed());
    const struct {
        const char* keys;
        std::pair<int, int> keyDown;
    } cases[] = {
        {"alt+j", {74, 4}},         {"alt+k", {75, 4}},          {"alt+l", {76, 4}},
        {"alt+semicolon", {186, 4}}, {"alt+space", {32, 4}},      {"alt+Left", {37, 4}},
        {"alt+Up", {38, 4}},        {"alt+Right", {39, 4}},      {"alt+Down", {40, 4}},
        {"alt+F1", {112, 4}},       {"alt+shift+Left", {37, 1}}, {"alt+shift+j", {74, 1}},
        {"alt+shift+space", {32, 4}}, {"alt+shift+F1", {112, 4}},
    };
    // Each key must produce exactly the listed pair as the next key-down. Alt+shift+Left and
    // alt+shift+j expect a different second value from their unshifted forms, while
    // alt+shift+space and alt+shift+F1 expect the same one.
    for (const auto& c : cases) {
        xdotool({QStringLiteral("key"), QString::fromLatin1(c.keys)});
        EXPECT_EQ(nextKeyDown(), c.keyDown) << c.keys;
    }
    // The grabs kept every one of these keys away from the focused window.
    for (KeySym keysym : {XK_j, XK_k, XK_l, XK_semicolon, XK_space, XK_Left, XK_Up, XK_Right, XK_Down, XK_F1})
        EXPECT_EQ(window.pressesOf(keysym), 0) << XKeysymToString(keysym);
    EXPECT_EQ(keyDowns.size(), int(std::size(cases))) << "one key-down per key, none for the key release";
}

TEST_F(X11GlobalKeysTest, CapsLockAndNumLockDoNotLetAltKeysThrough)
{
    keys.setGlobalControl(true);
    // Each lock is toggled on before Alt+J and off again afterwards. Alt+J then arrives with that
    // lock's modifier set, and the next test still starts with the locks off.
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        xdotool({QStringLiteral("key"), QString::fromLatin1(lock), QStringLiteral("alt+j"), QString::fromLatin1(lock)});
        EXPECT_EQ(nextKeyDown(), std::make_pair(74, 4)) << lock;
    }
    EXPECT_EQ(window.pressesOf(XK_j), 0);
}

// A held Alt+J repeats as a shortcut; once Alt is let go, the repeats of the
// still held J are no shortcut.
TEST_F(X11GlobalKeysTest, RepeatsOfAHeldKeyAreShortcutsOnlyWhileAltIsDown)
{
    keys.setGlobalControl(true);
    // Alt+L marks the end.
    xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("keydown"), QStringLiteral("j"),
             QStringLiteral("sleep"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("j"),
             QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("key"), QStringLiteral("alt+l")});
    int altJ = 0;
    // Counts Alt+J key-downs until Alt+L arrives. A timeout returns {-1, -1}, which fails the
    // ASSERT and ends the loop.
    for (auto keyDown = nextKeyDown(); keyDown != std::make_pair(76, 4); keyDown = nextKeyDown()) {
        ASSERT_EQ(keyDown, std::make_pair(74, 4));
        ++altJ;
    }
    EXPECT_GE(altJ, 3) << "the held key repeats";

    // This time Alt is released first. The one second that J is then held alone produces repeats
    // that must not become key-downs, so Alt+K must directly follow the single Alt+J.
    xdotool({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("keydown"), QStringLiteral("j"),
             QStringLiteral("keyup"), QStringLiteral("alt"), QStringLiteral("sleep"), QStringLiteral("1"),
             QStringLiteral("keyup"), QStringLiteral("j"), QStringLiteral("key"), QStringLiteral("alt+k")});
    EXPECT_EQ(nextKeyDown(), std::make_pair(74, 4));
    EXPECT_EQ(nextKeyDown(), std::make_pair(75, 4)) << "no key-down for the repeats without Alt";
}

TEST_F(X11GlobalKeysTest, CtrlAltKeysAreLetThrough)
{
    keys.setGlobalControl(true);
    // Alt+K after it shows that Ctrl+Alt+J was not handed on before.
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+j"), QStringLiteral("alt+k")});
    // Ctrl+Alt+J matches no grab, because grabs need the exact modifiers, so the first key-down
    // seen is Alt+K.
    EXPECT_EQ(nextKeyDown(), std::make_pair(75, 4));
    EXPECT_EQ(keyDowns.size(), 1);
    EXPECT_EQ(window.pressesOf(XK_j), 1);
}

TEST_F(X11GlobalKeysTest, WithoutGlobalControlAltKeysStayWithTheFocusedProgram)
{
    // A fresh X11GlobalKeys has global control off, so Alt+J reaches the window.
    xdotool({QStringLiteral("key"), QStringLiteral("alt+j")});
    EXPECT_EQ(window.pressesOf(XK_j), 1);

    // Turning global control on and then off must release every grab, including the hide key.
    keys.setGlobalControl(true);
    keys.setGlobalControl(false);
    EXPECT_FALSE(keys.isHideKeyGrabbed());
    xdotool({QStringLiteral("key"), QStringLiteral("alt+j"), QStringLiteral("alt+F1")});
    // The count is cumulative, so the first Alt+J plus this one give 2.
    EXPECT_EQ(window.pressesOf(XK_j), 2);
    EXPECT_EQ(window.pressesOf(XK_F1), 1);
    // The absence of a key-down cannot be waited for, so the test waits kQuietMs before checking
    // none came.
    QTest::qWait(kQuietMs);
    EXPECT_EQ(keyDowns.size(), 0);
}

TEST_F(X11GlobalKeysTest, AltF1HeldByAnotherProgramIsReportedAndTheOtherKeysStillWork)
{
    // The other client grabs Alt+F1 before global control is set, so X11GlobalKeys's grab of it is
    // refused.
    OtherClientHoldsAltF1 other;
    keys.setGlobalControl(true);
    EXPECT_FALSE(keys.isHideKeyGrabbed());
    // heldKeys lists only the refused combination; the other grabs still succeeded, as Alt+J shows
    // next.
    EXPECT_EQ(keys.heldKeys(), (QList<WindowKey>{{vk::F1, kAltBit}})) << "only the key another program holds";
    xdotool({QStringLiteral("key"), QStringLiteral("alt+j")});
    EXPECT_EQ(nextKeyDown(), std::make_pair(74, 4));
    EXPECT_EQ(window.pressesOf(XK_j), 0);
}

TEST_F(X11GlobalKeysTest, AltF1LetGoByAnotherProgramIsTakenWhenGlobalControlIsSetAgain)
{
    {
        // The inner scope ends with the other client's connection closed, which frees Alt+F1.
        OtherClientHoldsAltF1 other;
        keys.setGlobalControl(true);
        ASSERT_FALSE(keys.isHideKeyGrabbed());
    }
    // Setting global control while it is already on tries the refused grab again, and this time it
    // succeeds.
    keys.setGlobalControl(true);
    EXPECT_TRUE(keys.isHideKeyGrabbed());
    xdotool({QStringLiteral("key"), QStringLiteral("alt+F1")});
    EXPECT_EQ(nextKeyDown(), std::make_pair(112, 4));
}

TEST_F(X11GlobalKeysTest, ReboundKeysAreGrabbedAtOnceAndTheOldOnesLetGo)
{
    keys.setGlobalControl(true);
    KeyBindings bindings;
    ASSERT_EQ(bindings.set(KeyCommand::PlayPause, {118, 0}), KeyBindingCheck::Accepted);  // F7
    ASSERT_EQ(bindings.set(KeyCommand::ShowProgram, {vk::F1, kCtrlBit | kShiftBit}), KeyBindingCheck::Accepted);
    // setBindings changes the grabs at once, without global control being turned off and on again.
    keys.setBindings(bindings);
    EXPECT_TRUE(keys.isHideKeyGrabbed());
    // F7 is sent once plain and once between two Caps_Lock presses, so it must also be grabbed
    // with LockMask set. The lock ends up off again.
    xdotool({QStringLiteral("key"), QStringLiteral("F7"), QStringLiteral("Caps_Lock"), QStringLiteral("F7"),
             QStringLiteral("Caps_Lock"), QStringLiteral("ctrl+shift+F1")});
    EXPECT_EQ(nextKeyDown(), std::make_pair(118, 0));
    EXPECT_EQ(nextKeyDown(), std::make_pair(118, 0)) << "with CapsLock too";
    EXPECT_EQ(nextKeyDown(), std::make_pair(112, kCtrlBit | kShiftBit));
    EXPECT_EQ(window.pressesOf(XK_F7), 0);

    // Alt+Space and Alt+F1 belong to the focused program again; Alt+J is still ours.
    xdotool({QStringLiteral("key"), QStringLiteral("alt+space"), QStringLiteral("alt+F1"), QStringLiteral("alt+j")});
    EXPECT_EQ(nextKeyDown(), std::make_pair(74, 4));
    EXPECT_EQ(window.pressesOf(XK_space), 1);
    EXPECT_EQ(window.pressesOf(XK_F1), 1);
}

TEST_F(X11GlobalKeysTest, TwoEscWithin400MsAnywhereMakeADoubleEscAndStillReachTheProgram)
{
    // Global control stays off, so double Esc is detected without grabbing Esc. The presses are
    // 100 ms apart, inside the 400 ms window.
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Escape"),
             QStringLiteral("Escape")});
    EXPECT_TRUE(doubleEscs.wait(kDeadlineMs));
    // Detection takes nothing from the focused window; both presses reach it.
    EXPECT_EQ(window.pressesOf(XK_Escape), 2);
    // Waits to rule out a second, late double-Esc.
    QTest::qWait(kQuietMs);
    EXPECT_EQ(doubleEscs.size(), 1);
}

TEST_F(X11GlobalKeysTest, ThreeQuickEscMakeTwoDoubleEsc)
{
    keys.setGlobalControl(true);
    // With three presses 100 ms apart, presses 1 and 2 and then presses 2 and 3 each form a pair,
    // so two signals are expected.
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Escape"),
             QStringLiteral("Escape"), QStringLiteral("Escape")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return doubleEscs.size() >= 2; }, kDeadlineMs));
    // Even with global control on, Esc is not grabbed: all three presses reach the window.
    EXPECT_EQ(window.pressesOf(XK_Escape), 3);
}

TEST_F(X11GlobalKeysTest, TwoEsc401MsApartAreNoDoubleEsc)
{
    // xdotool spaces the key-downs by the delay and a few ms of its own work.
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("401"), QStringLiteral("Escape"),
             QStringLiteral("Escape")});
    EXPECT_EQ(window.pressesOf(XK_Escape), 2);
    // The gap exceeds 400 ms, so waiting kQuietMs must still show no signal.
    QTest::qWait(kQuietMs);
    EXPECT_EQ(doubleEscs.size(), 0);
}

// The word hint reads Caps Lock from the keyboard, on Qt's own display.
TEST(CapsLock, FollowsTheKeyboardsLockState)
{
    // This relies on earlier tests leaving Caps Lock off on the shared server. Each xdotool
    // Caps_Lock press then toggles the state once.
    ASSERT_FALSE(isCapsLockOn());
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    EXPECT_TRUE(isCapsLockOn());
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    EXPECT_FALSE(isCapsLockOn());
}

}  // namespace
}  // namespace tingxie
