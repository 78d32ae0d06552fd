/*
 * Connects the main window's keyboard to the key map. Key presses inside the window are caught by
 * an application-wide event filter, and presses from the system-wide keys arrive through the
 * signals connected in setGlobalKeys. Both routes end in Form_KeyDown, which snapshots the
 * window's options, sliders and player state into a KeyMapContext, asks mapWindowKey for actions,
 * and carries them out in order through carryOut. hideAll and setGlobalControl switch the option
 * list and the system-wide grab together.
 */
#include "input/window_shortcuts.h"

#include "app/frm_main.h"
#include "app/help_and_options.h"
#include "app/help_text.h"
#include "dictation/dictation_document.h"
#include "dictation/word_hint.h"
#include "input/global_keys.h"
#include "input/qt_keys.h"
#include "playback/frm_show_video.h"
#include "playback/media_player.h"
#include "playback/media_session.h"
#include "playback/position_control.h"
#include "playback/repeat_section.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTimer>

namespace tingxie {

WindowShortcuts::WindowShortcuts(FrmMain& window) : QObject(&window), window_(window)
{
    // Filters every object of the application; eventFilter narrows this to the main window's
    // widgets.
    qApp->installEventFilter(this);
}

void WindowShortcuts::setGlobalKeys(GlobalKeys* keys)
{
    globalKeys_ = keys;
    if (!globalKeys_)
        return;
    connect(globalKeys_, &GlobalKeys::keyDown, this, [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); });
    // A double Esc is handled as Alt+Esc, so it hides everything only when the hide-key option is
    // checked.
    connect(globalKeys_, &GlobalKeys::doubleEsc, this, [this] { Form_KeyDown(vk::Esc, kAltBit); });
}

KeyMapResult WindowShortcuts::Form_KeyDown(int keyCode, int shift)
{
    const MainControls& ui = window_.ui;
    const SessionState& state = window_.state();
    KeyMapContext context;
    context.arrowKeyControl = state.arrowKeyControl;
    context.hideKeyOption = window_.helpAndOptions().isOptionChecked(kOptionHideKey);
    context.playState = window_.player().playState();
    context.volumeSliderValue = ui.sliderVolume->value();
    context.rateSliderValue = ui.sliderRate->value();
    context.skipSecond = state.skipSecond;
    context.fastSkipSecond = state.fastSkipSecond;
    context.bindings = state.keyBindings;
    // The context is rebuilt from the live controls on every key, so a slider step always starts
    // from the slider's current value.
    const KeyMapResult result = mapWindowKey(keyCode, shift, context);
    for (const KeyAction& action : result.actions)
        carryOut(action);
    return result;
}

bool WindowShortcuts::Form_KeyPress(int character)
{
    return dropsCharacter(character);
}

void WindowShortcuts::carryOut(const KeyAction& action)
{
    MainControls& ui = window_.ui;
    MediaPlayer& player = window_.player();
    switch (action.kind) {
    case KeyActionKind::SelectAll: ui.txtBody->selectAll(); break;
    case KeyActionKind::Search: window_.btnSearchText_Click(); break;
    case KeyActionKind::Save: window_.document().btnSave_Click(); break;
    case KeyActionKind::StartButton: window_.mediaSession().btnStart_Click(); break;
    case KeyActionKind::Pause: player.pause(); break;
    case KeyActionKind::Play: window_.mediaSession().play(); break;
    case KeyActionKind::JumpBack: jumpBack(action.value, action.stoppedRule); break;
    case KeyActionKind::JumpForward: jump(action.value); break;
    case KeyActionKind::SetVolumeSlider: ui.sliderVolume->setValue(action.value); break;
    case KeyActionKind::SetRateSlider: ui.sliderRate->setValue(action.value); break;
    case KeyActionKind::RepeatStartHere: window_.repeatSection().lblRepeatStartPosition_Click(); break;
    case KeyActionKind::RepeatEndHere: window_.repeatSection().lblRepeatEndPosition_Click(); break;
    case KeyActionKind::ToggleRepeat: ui.chkRepeatPlay->setChecked(!ui.chkRepeatPlay->isChecked()); break;
    case KeyActionKind::ShowMainWindow: showMainWindow(); break;
    case KeyActionKind::HideAll: hideAll(); break;
    }
}

void WindowShortcuts::jumpBack(int seconds, bool stoppedRule)
{
    MediaPlayer& player = window_.player();
    // Only a stopped player takes the replay path; a paused or playing one jumps back normally.
    if (stoppedRule && player.playState() == MediaPlayer::Stopped) {
        // From a stop the jump replays the last seconds of the file.
        player.play();
        // Example: in a 120-second file, 3 seconds starts playback at 117.
        player.setCurrentPosition(player.duration() - seconds);
        // Timer1's handler updates the position display; it is called directly when the timer is
        // idle so the display follows the jump.
        if (!window_.ui.Timer1->isActive())
            window_.positionControl().Timer1_Timer();
        return;
    }
    jump(-seconds);
}

void WindowShortcuts::jump(double seconds)
{
    MediaPlayer& player = window_.player();
    // Negative seconds move back; jumpBack passes its seconds negated.
    player.setCurrentPosition(player.currentPosition() + seconds);
    if (!window_.ui.Timer1->isActive())
        window_.positionControl().Timer1_Timer();
}

void WindowShortcuts::showMainWindow()
{
    // A minimized window is restored to normal size before it is shown and raised.
    if (window_.isMinimized())
        window_.showNormal();
    window_.show();
    window_.raise();
    window_.activateWindow();
    window_.ui.txtBody->setFocus();
    // A nonzero image width means the media has video, and the video window comes back with the
    // main one.
    if (window_.player().imageSourceWidth() != 0)
        window_.videoWindow().bringBack();
}

void WindowShortcuts::setGlobalControl(bool on)
{
    window_.helpAndOptions().setOptionChecked(kOptionGlobalControl, on);
    // The option list's click handler runs as though the list had been clicked, and then the
    // system-wide keys are switched to match.
    window_.helpAndOptions().lstOtherOptions_Click();
    window_.switchGlobalKeys(on);
}

void WindowShortcuts::hideAll()
{
    const bool globalBefore = window_.state().globalControl;
    // Global control is turned on first, so the show-program key is grabbed before
    // isHideKeyGrabbed is asked.
    setGlobalControl(true);
    // Without Alt+F1 in our hands the user would have no way back.
    if (!globalKeys_ || !globalKeys_->isHideKeyGrabbed()) {
        setGlobalControl(globalBefore);
        window_.showNotice(keyDisplayText(window_.state().keyBindings.key(KeyCommand::ShowProgram))
                           + QStringLiteral(" 已被其他程序占用，无法隐藏窗口"));
        return;
    }
    window_.hide();
    // After the main window, every visible top-level window is hidden, walking QApplication's list
    // backwards.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible())
            (*it)->hide();
}

bool WindowShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A key ignored by a control travels on to its parents; handle it once, at the focus.
    QWidget* focus = QApplication::focusWidget();
    // Only widgets of the main window are handled. With a focus widget, only that widget handles
    // the key; without one, only the window itself does.
    if (!widget || widget->window() != &window_ || (focus ? widget != focus : widget != &window_))
        return false;
    return handleKeyPress(watched, static_cast<QKeyEvent*>(event));
}

bool WindowShortcuts::handleKeyPress(QObject* watched, QKeyEvent* event)
{
    const WindowKey key = windowKeyFromQt(event->key(), event->modifiers());
    WordHint& hint = window_.wordHint();
    // While the hint list offers a word, a plain Enter completes it instead of breaking the line.
    if (key.keyCode == vk::Enter && (key.shift & (kCtrlBit | kAltBit)) == 0 && hint.offersWord()) {
        hint.txtBody_KeyDown(vk::Enter, kAltBit);
        return true;
    }
    if (key.keyCode != 0) {
        // A key the system-wide grab took never comes here; this one is ours too
        // (global control off, or another program holds its grab) and must not type.
        if (const std::optional<HookKey> hook = hookKey(key.keyCode, key.shift, window_.state().keyBindings)) {
            // The hooked form runs (for example, Alt+Shift for a command other than play/pause or
            // show-program runs as Shift), and the key is swallowed whatever it did.
            Form_KeyDown(hook->keyCode, hook->shift);
            return true;
        }
        const KeyMapResult result = Form_KeyDown(key.keyCode, key.shift);
        // A key that did something (a command moved to Alt+A, say) never also types.
        if (result.consumed() || !result.actions.empty() || result.keyCode != key.keyCode || result.shift != key.shift)
            return true;
    }
    // Then the dictation box's own key handler, then the character filter.
    if (watched == window_.ui.txtBody)
        hint.txtBody_KeyDown(key.keyCode, key.shift);
    // True, which swallows the key, only for Ctrl+Enter, whose line feed dropsCharacter drops; any
    // other key goes on to the control.
    return key.keyCode == vk::Enter && key.shift == kCtrlBit && Form_KeyPress(10);
}

}  // namespace tingxie
