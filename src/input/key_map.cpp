#include "input/key_map.h"

namespace tingxie {

namespace {

constexpr int kPlayStateNothing = 0;
constexpr int kPlayStatePlaying = 3;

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
    void consume() { result_.keyCode = 0; }

    // A slider step that would leave the range does nothing. The sum is taken
    // wide, so a value at the end of the integer range cannot overflow.
    void stepSlider(KeyActionKind kind, int value, int step, int min, int max)
    {
        const long long next = static_cast<long long>(value) + step;
        if (next >= min && next <= max)
            act(kind, static_cast<int>(next));
        consume();
    }

    void controlLetters()
    {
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

    void arrowTranslation()
    {
        if (!context_.arrowKeyControl || result_.shift == kAltBit)
            return;
        int translated = 0;
        if (isKey(vk::Down))
            translated = vk::Space;
        else if (isKey(vk::Left))
            translated = vk::J;
        else if (isKey(vk::Right))
            translated = vk::Semicolon;
        if (translated != 0) {
            result_.keyCode = translated;
            result_.shift = kAltBit;
        }
    }

    void playbackKeys()
    {
        if (isAlt(vk::Space)) {
            if (context_.playState == kPlayStateNothing)
                act(KeyActionKind::StartButton);
            else if (context_.playState == kPlayStatePlaying)
                act(KeyActionKind::Pause);
            else
                act(KeyActionKind::Play);
        }
        if (isAlt(vk::J))
            act(KeyActionKind::JumpBack, context_.fastSkipSecond, true);
        if (isAlt(vk::Semicolon))
            act(KeyActionKind::JumpForward, context_.fastSkipSecond);
        if (isAlt(vk::Up))
            stepSlider(KeyActionKind::SetVolumeSlider, context_.volumeSliderValue, -1, kVolumeMin, kVolumeMax);
        if (isAlt(vk::Down))
            stepSlider(KeyActionKind::SetVolumeSlider, context_.volumeSliderValue, +1, kVolumeMin, kVolumeMax);
        if (isAlt(vk::Left))
            stepSlider(KeyActionKind::SetRateSlider, context_.rateSliderValue, -1, kRateMin, kRateMax);
        if (isAlt(vk::Right))
            stepSlider(KeyActionKind::SetRateSlider, context_.rateSliderValue, +1, kRateMin, kRateMax);
        if (isAlt(vk::K))
            act(KeyActionKind::JumpBack, context_.skipSecond, true);
        if (isAlt(vk::L))
            act(KeyActionKind::JumpForward, context_.skipSecond);
    }

    void functionKeys()
    {
        if (isKey(vk::F2))
            act(KeyActionKind::RepeatStartHere);
        if (isKey(vk::F3))
            act(KeyActionKind::RepeatEndHere);
        if (isKey(vk::F4) && result_.shift != kAltBit) {
            act(KeyActionKind::ToggleRepeat);
            consume();
        }
        if (isKey(vk::F5))
            act(KeyActionKind::JumpBack, context_.skipSecond, false);
        if (isKey(vk::F6))
            act(KeyActionKind::JumpForward, context_.skipSecond);
    }

    void windowKeys()
    {
        if (isAlt(vk::F1))
            act(KeyActionKind::ShowMainWindow);
        if (isAlt(vk::Esc) && context_.hideKeyOption)
            act(KeyActionKind::HideAll);
    }

    const KeyMapContext& context_;
    KeyMapResult result_;
};

}  // namespace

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

std::optional<HookKey> hookAltKey(int keyCode, int shift)
{
    if ((shift & kAltBit) == 0 || (shift & kCtrlBit) != 0)
        return std::nullopt;
    switch (keyCode) {
    case vk::Space:
    case vk::F1:
        return HookKey{keyCode, kAltBit};
    case vk::J:
    case vk::K:
    case vk::L:
    case vk::Semicolon:
    case vk::Left:
    case vk::Up:
    case vk::Right:
    case vk::Down:
        return HookKey{keyCode, hookShiftState((shift & kShiftBit) != 0, false)};
    default:
        return std::nullopt;
    }
}

KeyMapResult mapWindowKey(int keyCode, int shift, const KeyMapContext& context)
{
    return KeyRows(keyCode, shift, context).run();
}

bool dropsCharacter(int characterCode)
{
    return characterCode == '\n';
}

}  // namespace tingxie
