#pragma once

#include "input/key_bindings.h"

#include <optional>
#include <vector>

namespace tingxie {

// Key codes of the main window's shortcuts (the program's virtual-key numbers).
namespace vk {
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Alt = 18;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int A = 65;
constexpr int F = 70;
constexpr int J = 74;
constexpr int K = 75;
constexpr int L = 76;
constexpr int S = 83;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int Semicolon = 186;
}  // namespace vk

// Shift state bits.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

// Shift state of a system-wide Alt key: `fallback` (4) with neither Shift nor
// Ctrl down, else 1 Shift, 2 Ctrl, 3 both; it replaces the Alt bit.
int hookShiftState(bool shiftDown, bool ctrlDown, int fallback = kAltBit);

struct HookKey {
    int keyCode = 0;
    int shift = 0;

    bool operator==(const HookKey&) const = default;
};

// The keys taken before any control sees them (and, with global control,
// from every program): the key of each global command exactly, and for an Alt
// key its Alt+Shift form, which play/pause and show-program take as the key
// itself and the others hand on as Shift alone (Alt+Shift+Left gives Left
// with 1). Nothing for any other key, which is let through.
std::optional<HookKey> hookKey(int keyCode, int shift, const KeyBindings& bindings);
// hookKey with the program's own keys.
std::optional<HookKey> hookAltKey(int keyCode, int shift);

// The key combinations hookKey takes, for system-wide grabs.
std::vector<WindowKey> hookedKeys(const KeyBindings& bindings);

// What the shortcut rows read from the main window.
struct KeyMapContext {
    bool arrowKeyControl = false;  // option "方向键控制进度"
    bool hideKeyOption = false;    // option "老板键"
    int playState = 0;             // 0 nothing loaded, 1 stopped, 3 playing, ...
    int volumeSliderValue = 0;     // sliderVolume, 0 loudest .. 10
    int rateSliderValue = 0;       // sliderRate, -3 .. 3
    int skipSecond = 1;
    int fastSkipSecond = 3;
    KeyBindings bindings;
};

enum class KeyActionKind {
    SelectAll,        // whole text of txtBody
    Search,           // as btnSearchText
    Save,             // as btnSave
    StartButton,      // as btnStart (nothing loaded)
    Pause,
    Play,
    JumpBack,         // seconds; stoppedRule: from a stop, play and start at the end
    JumpForward,      // seconds
    SetVolumeSlider,  // value
    SetRateSlider,    // value
    RepeatStartHere,
    RepeatEndHere,
    ToggleRepeat,     // flip chkRepeatPlay
    ShowMainWindow,
    HideAll,          // the hide key: global control on, then hide every window
};

struct KeyAction {
    KeyActionKind kind;
    int value = 0;             // seconds or slider value
    bool stoppedRule = false;  // JumpBack only

    bool operator==(const KeyAction&) const = default;
};

struct KeyMapResult {
    std::vector<KeyAction> actions;  // to carry out in this order
    int keyCode = 0;                 // 0 when consumed; else the key to pass on (may differ)
    int shift = 0;

    bool consumed() const { return keyCode == 0; }
};

// The main window's key-down rows, tested in order. A command's key matches
// exactly; a key bound without Shift, Ctrl or Alt matches in any state unless
// another command has that exact key (the repeat switch not with Alt alone,
// which closes windows). A slider step past the end of its range gives no action.
KeyMapResult mapWindowKey(int keyCode, int shift, const KeyMapContext& context);

// The main window's key-press rule: the line feed of Ctrl+Enter is dropped.
bool dropsCharacter(int characterCode);

}  // namespace tingxie
