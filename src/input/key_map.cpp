/*
 * Turns one key-down of the main window into an ordered list of actions plus the key left to pass
 * on, and decides which keys the system-wide grab takes. mapWindowKey builds a KeyRows object, and
 * each of its rows reads and rewrites one shared result. A row that consumes the key sets its code
 * to 0, so no later row matches it. The arrow row rewrites a key into a command's bound key before
 * the playback rows test it. hookKey and hookedKeys read only global commands from the bindings,
 * so the keys grabbed and the keys accepted from a grab agree.
 */
#include "input/key_map.h"

namespace tingxie {

namespace {

// Play states compared against KeyMapContext::playState; any other state gets Play.
constexpr int kPlayStateNothing = 0;
constexpr int kPlayStatePlaying = 3;

// Slider bounds. The volume slider runs from 0 (loudest) to 10, so volume up steps by -1.
constexpr int kVolumeMin = 0;
constexpr int kVolumeMax = 10;
constexpr int kRateMin = -3;
constexpr int kRateMax = 3;

class KeyRows {
public:
    KeyRows(int keyCode, int shift, const KeyMapContext& context)
        : context_(context)
    {
        result_.keyCode = keyCode;
        result_.shift = shift;
    }

    // The rows run in this order because each sees the key as the earlier rows left it. Moving
    // arrowTranslation after playbackKeys would stop the arrow keys from playing or seeking.
    KeyMapResult run()
    {
        controlLetters();
        arrowTranslation();
        playbackKeys();
        functionKeys();
        windowKeys();
        return result_;
    }

private:
    bool is(int keyCode, int shift) const { return result_.keyCode == keyCode && result_.shift == shift; }
    bool isAlt(int keyCode) const { return is(keyCode, kAltBit); }
    bool isKey(int keyCode) const { return result_.keyCode == keyCode; }

    void act(KeyActionKind kind, int value = 0, bool stoppedRule = false)
    {
        result_.actions.push_back({kind, value, stoppedRule});
    }
    // Key code 0 marks the result consumed and matches no row's key afterwards.
    void consume() { result_.keyCode = 0; }

    // A slider step that would leave the range does nothing. The sum is taken
    // wide, so a value at the end of the integer range cannot overflow.
    void stepSlider(KeyActionKind kind, int value, int step, int min, int max)
    {
        const long long next = static_cast<long long>(value) + step;
        // Example: volume 10 stepped by +1 gives 11, which is past 10, so there is no action, yet
        // the key is still consumed.
        if (next >= min && next <= max)
            act(kind, static_cast<int>(next));
        consume();
    }

    void controlLetters()
    {
        // Each letter row consumes the key, so Ctrl+A, Ctrl+F and Ctrl+S never also reach the
        // command rows.
        if (is(vk::A, kCtrlBit)) {
            act(KeyActionKind::SelectAll);
            consume();
        }
        if (is(vk::F, kCtrlBit)) {
            act(KeyActionKind::Search);
            consume();
        }
        if (is(vk::S, kCtrlBit)) {
            act(KeyActionKind::Save);
            consume();
        }
    }

    // A command's key, exactly or, for a key bound without modifiers, in any state.
    bool isCommand(KeyCommand command) const
    {
        const WindowKey pressed{result_.keyCode, result_.shift};
        const WindowKey bound = context_.bindings.key(command);
        if (pressed == bound)
            return true;
        // A loose match needs a bound key without modifiers, the same code, and no command bound
        // to the exact pressed combination. Example: with a command on plain J, Ctrl+J (shift 2)
        // matches it unless some command is bound to Ctrl+J itself.
        if (bound.shift != 0 || bound.keyCode != pressed.keyCode || context_.bindings.commandOf(pressed))
            return false;
        // Alt alone is refused only for the repeat switch; every other command still matches with
        // Alt.
        return !(command == KeyCommand::RepeatToggle && pressed.shift == kAltBit);
    }

    void arrowTranslation()
    {
        // With the option off, or with Alt alone held, the arrows stay as they are.
        if (!context_.arrowKeyControl || result_.shift == kAltBit)
            return;
        std::optional<KeyCommand> command;
        if (isKey(vk::Down))
            command = KeyCommand::PlayPause;
        else if (isKey(vk::Left))
            command = KeyCommand::LongBack;
        else if (isKey(vk::Right))
            command = KeyCommand::LongForward;
        // The rewritten key also becomes the key passed on when no later row consumes it.
        if (command) {
            const WindowKey key = context_.bindings.key(*command);
            result_.keyCode = key.keyCode;
            result_.shift = key.shift;
        }
    }

    void playbackKeys()
    {
        // Play/pause does not consume the key, but it adds an action, and handleKeyPress swallows
        // any key that produced actions.
        if (isCommand(KeyCommand::PlayPause)) {
            if (context_.playState == kPlayStateNothing)
                act(KeyActionKind::StartButton);
            else if (context_.playState == kPlayStatePlaying)
                act(KeyActionKind::Pause);
            else
                act(KeyActionKind::Play);
        }
        // Back jumps from the command keys carry stoppedRule; the F5 row below does not.
        if (isCommand(KeyCommand::LongBack))
            act(KeyActionKind::JumpBack, context_.fastSkipSecond, true);
        if (isCommand(KeyCommand::LongForward))
            act(KeyActionKind::JumpForward, context_.fastSkipSecond);
        // Only one slider moves per key because the chain is else-if, and each branch consumes the
        // key even when it is out of range.
        if (isCommand(KeyCommand::VolumeUp))
            stepSlider(KeyActionKind::SetVolumeSlider, context_.volumeSliderValue, -1, kVolumeMin, kVolumeMax);
        else if (isCommand(KeyCommand::VolumeDown))
            stepSlider(KeyActionKind::SetVolumeSlider, context_.volumeSliderValue, +1, kVolumeMin, kVolumeMax);
        else if (isCommand(KeyCommand::Slower))
            stepSlider(KeyActionKind::SetRateSlider, context_.rateSliderValue, -1, kRateMin, kRateMax);
        else if (isCommand(KeyCommand::Faster))
            stepSlider(KeyActionKind::SetRateSlider, context_.rateSliderValue, +1, kRateMin, kRateMax);
        if (isCommand(KeyCommand::ShortBack))
            act(KeyActionKind::JumpBack, context_.skipSecond, true);
        if (isCommand(KeyCommand::ShortForward))
            act(KeyActionKind::JumpForward, context_.skipSecond);
    }

    void functionKeys()
    {
        if (isCommand(KeyCommand::RepeatStart))
            act(KeyActionKind::RepeatStartHere);
        if (isCommand(KeyCommand::RepeatEnd))
            act(KeyActionKind::RepeatEndHere);
        // Consumed here, so the repeat switch key never types into the focused control.
        if (isCommand(KeyCommand::RepeatToggle)) {
            act(KeyActionKind::ToggleRepeat);
            consume();
        }
        // F5 and F6 match on key code alone, whatever the shift state, and never consume the key.
        if (isKey(vk::F5))
            act(KeyActionKind::JumpBack, context_.skipSecond, false);
        if (isKey(vk::F6))
            act(KeyActionKind::JumpForward, context_.skipSecond);
    }

    void windowKeys()
    {
        if (isCommand(KeyCommand::ShowProgram))
            act(KeyActionKind::ShowMainWindow);
        // Alt+Esc hides everything only with the hide-key option checked; the key is not consumed.
        if (isAlt(vk::Esc) && context_.hideKeyOption)
            act(KeyActionKind::HideAll);
    }

    const KeyMapContext& context_;
    KeyMapResult result_;
};

}  // namespace

// Example: Shift and Ctrl both down give 3; neither gives fallback, 4 by default.
int hookShiftState(bool shiftDown, bool ctrlDown, int fallback)
{
    if (shiftDown && ctrlDown)
        return kShiftBit | kCtrlBit;
    if (shiftDown)
        return kShiftBit;
    if (ctrlDown)
        return kCtrlBit;
    return fallback;
}

std::optional<HookKey> hookKey(int keyCode, int shift, const KeyBindings& bindings)
{
    // A key counts only when it is bound to a command flagged global.
    const auto globalCommand = [&bindings](WindowKey key) -> std::optional<KeyCommand> {
        const std::optional<KeyCommand> command = bindings.commandOf(key);
        if (command && keyCommandInfo(*command).global)
            return command;
        return std::nullopt;
    };
    if (globalCommand({keyCode, shift}))
        return HookKey{keyCode, shift};
    // After the exact match, only Alt+Shift (5) is looked at further, through its Alt-only form.
    if (shift != (kAltBit | kShiftBit))
        return std::nullopt;
    const std::optional<KeyCommand> command = globalCommand({keyCode, kAltBit});
    if (!command)
        return std::nullopt;
    if (*command == KeyCommand::PlayPause || *command == KeyCommand::ShowProgram)
        return HookKey{keyCode, kAltBit};
    // hookShiftState(true, false) is 1, so these commands arrive as the key with Shift, and Alt is
    // dropped.
    return HookKey{keyCode, hookShiftState(true, false)};
}

std::optional<HookKey> hookAltKey(int keyCode, int shift)
{
    // A default-constructed KeyBindings supplies the bindings.
    return hookKey(keyCode, shift, KeyBindings());
}

std::vector<WindowKey> hookedKeys(const KeyBindings& bindings)
{
    std::vector<WindowKey> keys;
    for (const KeyCommandInfo& info : keyCommands()) {
        if (!info.global)
            continue;
        const WindowKey key = bindings.key(info.command);
        keys.push_back(key);
        // An Alt-only key also adds its Alt+Shift form, which hookKey accepts, so such a command
        // contributes two entries.
        if (key.shift == kAltBit)
            keys.push_back({key.keyCode, kAltBit | kShiftBit});
    }
    return keys;
}

KeyMapResult mapWindowKey(int keyCode, int shift, const KeyMapContext& context)
{
    // A fresh KeyRows for each key, so no state carries from one key to the next.
    return KeyRows(keyCode, shift, context).run();
}

bool dropsCharacter(int characterCode)
{
    // Only 10 is dropped; handleKeyPress asks this only for Ctrl+Enter.
    return characterCode == '\n';
}

}  // namespace tingxie
