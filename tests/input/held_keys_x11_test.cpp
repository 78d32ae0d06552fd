// The main window with the real X11 system-wide keys under Xvfb, while
// another X client holds Alt+Space as a window manager does.
#include "app/frm_main.h"
#include "app/status_bar.h"
#include "input/frm_keys.h"
#include "input/key_map.h"
#include "input/x11_global_keys.h"
#include "support/main_window_fixture.h"
#include "support/test_files.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace tingxie {
namespace {

// This is the upper bound in milliseconds for each wait on window activation, player state or
// position.
constexpr int kDeadlineMs = 10000;

// Another X client: optionally holds Alt+Space on the root window (with the
// lock variants, as window managers grab it) and has a focused window of its own.
class OtherClient {
public:
    // XOpenDisplay(nullptr) connects to the display named by DISPLAY on a connection of its own,
    // so this object's grabs belong to a separate client from the application.
    OtherClient() : display_(XOpenDisplay(nullptr)) {}
    ~OtherClient() { XCloseDisplay(display_); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    void holdAltSpace()
    {
        const KeyCode space = XKeysymToKeycode(display_, XK_space);
        // X key grabs match the modifier state exactly, so Alt+Space is also grabbed with Lock,
        // Mod2 and both. Otherwise, presses made with those modifiers set would escape the grab.
        for (unsigned int locks : {0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask)})
            XGrabKey(display_, space, Mod1Mask | locks, DefaultRootWindow(display_), False, GrabModeAsync,
                     GrabModeAsync);
        // XSync flushes the requests and waits for the server, so the grabs exist before the
        // application checks which keys are taken.
        XSync(display_, False);
    }

    void letGo()
    {
        // This releases every key grab this client holds on the root window.
        XUngrabKey(display_, AnyKey, AnyModifier, DefaultRootWindow(display_));
        XSync(display_, False);
    }

    void focusOwnWindow()
    {
        // The window is created and mapped only once. The loop waits for MapNotify because input
        // focus cannot go to a window that is not yet viewable.
        if (window_ == 0) {
            window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 20, 20, 300, 200, 0, 0, 0);
            XSelectInput(display_, window_, StructureNotifyMask);
            XMapWindow(display_, window_);
            XEvent event;
            do
                XWindowEvent(display_, window_, StructureNotifyMask, &event);
            while (event.type != MapNotify);
        }
        // If the window goes away, focus reverts to the pointer root.
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
    }

private:
    Display* display_;
    Window window_ = 0;
};

// Keys are sent through xdotool as real X events, so they pass through the server's grabs like a
// user's presses.
void key(const char* keys)
{
    test::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)});
}

class HeldKeysTest : public test::MainWindowFixture {
protected:
    void SetUp() override
    {
        // A one-byte file stands in for the song, and its length of 60 is given to the player
        // directly.
        song = dir.filePath(QStringLiteral("song.mp3"));
        test::writeBytes(song, "x");
        player.addMedia(song, 60);
        // The grab is taken before openWindow, so the window's system-wide keys find Alt+Space
        // already held.
        other.holdAltSpace();
        ASSERT_TRUE(openWindow(&keys));
        ASSERT_TRUE(keys.isAvailable());
    }

    void openSong()
    {
        ui().txtFileName->setText(song);
        settle();
    }

    bool focusOurWindow()
    {
        window->activateWindow();
        ui().txtBody->setFocus();
        // Returns false if the window does not become active within the deadline.
        return QTest::qWaitForWindowActive(window.get(), kDeadlineMs);
    }

    bool waitForState(int playState)
    {
        return QTest::qWaitFor([&] { return player.playState() == playState; }, kDeadlineMs);
    }

    OtherClient other;
    X11GlobalKeys keys;
    QString song;
};

TEST_F(HeldKeysTest, AHeldAltSpaceIsNamedWorksInOurWindowAndTheOtherKeysWorkEverywhere)
{
    // Status bar panel 1 must name the key another program holds.
    EXPECT_EQ(ui().StatusBar1->panelText(1), QStringLiteral("以下快捷键已被其他程序占用：Alt+空格"));
    EXPECT_EQ(keys.heldKeys(), (QList<WindowKey>{{vk::Space, kAltBit}}));
    EXPECT_TRUE(keys.isHideKeyGrabbed());

    // From a foreign window our other keys still arrive.
    openSong();
    player.play();
    player.pause();
    ASSERT_TRUE(waitForState(MediaPlayer::Paused));
    other.focusOwnWindow();
    // With another client focused, Alt+J moving the position from 30 to 27 shows the key arrived
    // through a system-wide grab.
    player.setCurrentPosition(30);
    key("alt+j");
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() == 27; }, kDeadlineMs));

    // The other program lets go; Alt+Space pressed in our window plays and types nothing.
    other.letGo();
    ASSERT_TRUE(focusOurWindow());
    // Once the other client has let go, Alt+Space pressed in our own window must toggle playback.
    key("alt+space");
    EXPECT_TRUE(waitForState(MediaPlayer::Playing));
    key("alt+space");
    EXPECT_TRUE(waitForState(MediaPlayer::Paused));
    // The body must stay empty, so neither Space press was typed into the text.
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());
}

TEST_F(HeldKeysTest, PlayPauseReboundToF7IsGrabbedAndWorksInOurWindowAndFromAForeignOne)
{
    openSong();
    {
        FrmKeys dialog(*window, window.get());
        // Before rebinding, the dialog must mark Play/Pause as held by another program.
        EXPECT_EQ(dialog.heldMark(KeyCommand::PlayPause)->text(), QStringLiteral("已被其他程序占用"));
        dialog.setKey(KeyCommand::PlayPause, QKeySequence(Qt::Key_F7));
        dialog.OKButton_Click();
    }
    // After Play/Pause moves to F7, no key may be reported as held.
    EXPECT_TRUE(keys.heldKeys().isEmpty());

    other.focusOwnWindow();
    key("F7");
    EXPECT_TRUE(waitForState(MediaPlayer::Playing));
    key("F7");
    EXPECT_TRUE(waitForState(MediaPlayer::Paused));

    ASSERT_TRUE(focusOurWindow());
    key("F7");
    EXPECT_TRUE(waitForState(MediaPlayer::Playing));
    EXPECT_TRUE(ui().txtBody->toPlainText().isEmpty());

    // The next start grabs F7 from the first and finds nothing held.
    window.reset();
    // The old keys object stops system-wide control before a second X11GlobalKeys opens a new
    // window.
    keys.setGlobalControl(false);
    X11GlobalKeys nextStart;
    ASSERT_TRUE(openWindow(&nextStart, true));
    // The new start must report no key held, and the status bar must name no occupied key.
    EXPECT_TRUE(nextStart.heldKeys().isEmpty());
    EXPECT_FALSE(ui().StatusBar1->panelText(1).contains(QStringLiteral("占用")));
    openSong();
    other.focusOwnWindow();
    key("F7");
    EXPECT_TRUE(waitForState(MediaPlayer::Playing));
    window.reset();
}

}  // namespace
}  // namespace tingxie
