// The main window's shortcut rows, the arrow-key translation and the slider
// limits, and the translation of Qt keys into the program's key codes.
#include "app/settings_store.h"
#include "input/double_esc.h"
#include "input/key_map.h"
#include "input/qt_keys.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tingxie {

// Printers for gtest, found by argument lookup in the types' namespace, so a failing EXPECT_EQ on
// these types shows their fields; kind is printed as its number.
void PrintTo(const KeyAction& action, std::ostream* out)
{
    *out << "{kind " << int(action.kind) << ", value " << action.value << ", stopped " << action.stoppedRule
         << "}";
}

void PrintTo(const HookKey& key, std::ostream* out)
{
    *out << "{key " << key.keyCode << ", shift " << key.shift << "}";
}

// HookKey and WindowKey print alike, as key code and shift bits.
void PrintTo(const WindowKey& key, std::ostream* out)
{
    *out << "{key " << key.keyCode << ", shift " << key.shift << "}";
}

namespace {

using Kind = KeyActionKind;

// Shift bits as the key map takes them: 1 Shift, 2 Ctrl, 4 Alt, combined with |, as
// windowKeyFromQt below gives 4 for Alt and 5 for Shift+Alt.
constexpr int kNone = 0;
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// Distinct jump distances, so that a row using the wrong one shows.
KeyMapContext pausedContext()
{
    KeyMapContext context;
    // Play state 2 counts as paused: Alt+Space gives Play for it, and only 3 gives Pause.
    context.playState = 2;
    // Volume 5 and rate 0 sit inside the ranges 0 to 10 and -3 to 3 that the limit test uses, so
    // one step either way stays in range.
    context.volumeSliderValue = 5;
    context.rateSliderValue = 0;
    context.skipSecond = 2;
    context.fastSkipSecond = 7;
    return context;
}

// One table row: name becomes the test name's suffix, actions are expected in order, and consumed
// says whether the window keeps the key.
struct RowCase {
    std::string name;
    int keyCode;
    int shift;
    std::vector<KeyAction> actions;
    bool consumed;
};

class KeyMapRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(KeyMapRows, GivesTheRowsActionsAndConsumesAsTheRowSays)
{
    const RowCase& row = GetParam();
    const KeyMapResult result = mapWindowKey(row.keyCode, row.shift, pausedContext());
    EXPECT_EQ(result.actions, row.actions);
    EXPECT_EQ(result.consumed(), row.consumed);
    // A key that is not consumed goes on to the focused control, so it must come back with its
    // code and shift untouched.
    if (!row.consumed) {
        EXPECT_EQ(result.keyCode, row.keyCode) << "a key passed on unchanged";
        EXPECT_EQ(result.shift, row.shift);
    }
}

// Rows use pausedContext: Alt+J and Alt+; jump by fastSkipSecond 7, Alt+K, Alt+L, F5 and F6 by
// skipSecond 2; stoppedRule is true for the Alt back jumps and false for F5; Alt+Up lowers the
// volume value from 5 to 4. Exact modifiers matter for Ctrl+A, Alt+J and Alt+F1, while F2 and F3
// act with or without them.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, KeyMapRows,
    ::testing::Values(
        RowCase{"CtrlA", vk::A, kCtrl, {{Kind::SelectAll}}, true},
        RowCase{"CtrlShiftA", vk::A, kCtrl | kShift, {}, false},
        RowCase{"PlainA", vk::A, kNone, {}, false},
        RowCase{"CtrlF", vk::F, kCtrl, {{Kind::Search}}, true},
        RowCase{"CtrlS", vk::S, kCtrl, {{Kind::Save}}, true},
        RowCase{"AltS", vk::S, kAlt, {}, false},
        RowCase{"AltSpacePausedPlays", vk::Space, kAlt, {{Kind::Play}}, false},
        RowCase{"AltJ", vk::J, kAlt, {{Kind::JumpBack, 7, true}}, false},
        RowCase{"AltShiftJ", vk::J, kAlt | kShift, {}, false},
        RowCase{"AltSemicolon", vk::Semicolon, kAlt, {{Kind::JumpForward, 7}}, false},
        RowCase{"AltUpLouder", vk::Up, kAlt, {{Kind::SetVolumeSlider, 4}}, true},
        RowCase{"AltDownSofter", vk::Down, kAlt, {{Kind::SetVolumeSlider, 6}}, true},
        RowCase{"AltLeftSlower", vk::Left, kAlt, {{Kind::SetRateSlider, -1}}, true},
        RowCase{"AltRightFaster", vk::Right, kAlt, {{Kind::SetRateSlider, 1}}, true},
        RowCase{"PlainLeftWithoutArrowOption", vk::Left, kNone, {}, false},
        RowCase{"AltK", vk::K, kAlt, {{Kind::JumpBack, 2, true}}, false},
        RowCase{"AltL", vk::L, kAlt, {{Kind::JumpForward, 2}}, false},
        RowCase{"F2", vk::F2, kNone, {{Kind::RepeatStartHere}}, false},
        RowCase{"CtrlAltF2", vk::F2, kCtrl | kAlt, {{Kind::RepeatStartHere}}, false},
        RowCase{"F3", vk::F3, kNone, {{Kind::RepeatEndHere}}, false},
        RowCase{"AltF3", vk::F3, kAlt, {{Kind::RepeatEndHere}}, false},
        RowCase{"F4", vk::F4, kNone, {{Kind::ToggleRepeat}}, true},
        RowCase{"ShiftAltF4", vk::F4, kShift | kAlt, {{Kind::ToggleRepeat}}, true},
        RowCase{"AltF4LeftToTheDesktop", vk::F4, kAlt, {}, false},
        RowCase{"F5NoStoppedRule", vk::F5, kNone, {{Kind::JumpBack, 2, false}}, false},
        RowCase{"AltF5", vk::F5, kAlt, {{Kind::JumpBack, 2, false}}, false},
        RowCase{"F6", vk::F6, kShift, {{Kind::JumpForward, 2}}, false},
        RowCase{"AltF1", vk::F1, kAlt, {{Kind::ShowMainWindow}}, false},
        RowCase{"PlainF1", vk::F1, kNone, {}, false},
        RowCase{"AltEscWithoutHideOption", vk::Esc, kAlt, {}, false},
        RowCase{"Enter", vk::Enter, kNone, {}, false}),
    [](const auto& info) { return info.param.name; });

// Alt+Space by play state: 0 presses the start button, 3 pauses, and 1, 2 and 6 play.
TEST(KeyMap, AltSpaceStartsPausesOrPlaysByPlayState)
{
    const struct {
        int playState;
        Kind action;
    } cases[] = {{0, Kind::StartButton}, {1, Kind::Play}, {2, Kind::Play}, {3, Kind::Pause}, {6, Kind::Play}};
    for (const auto& c : cases) {
        KeyMapContext context = pausedContext();
        context.playState = c.playState;
        EXPECT_EQ(mapWindowKey(vk::Space, kAlt, context).actions, std::vector<KeyAction>{{c.action}})
            << "play state " << c.playState;
    }
}

// Alt+Esc alone hides everything when the option is on, and the key is still passed on; Esc
// without Alt or with Alt+Shift does nothing.
TEST(KeyMap, AltEscHidesOnlyWithTheHideKeyOption)
{
    KeyMapContext context = pausedContext();
    context.hideKeyOption = true;
    const KeyMapResult hide = mapWindowKey(vk::Esc, kAlt, context);
    EXPECT_EQ(hide.actions, std::vector<KeyAction>{{Kind::HideAll}});
    EXPECT_FALSE(hide.consumed());
    EXPECT_TRUE(mapWindowKey(vk::Esc, kNone, context).actions.empty());
    EXPECT_TRUE(mapWindowKey(vk::Esc, kAlt | kShift, context).actions.empty());
}

// With the arrow-key option, Down, Left and Right with any state but exactly
// Alt act as Alt+Space, Alt+J and Alt+; and are passed on as those keys.
TEST(KeyMap, ArrowKeysBecomeAltKeysWithAnyStateButAlt)
{
    const struct {
        int keyCode;
        int becomes;
        KeyAction action;
    } arrows[] = {{vk::Down, vk::Space, {Kind::Play}},
                  {vk::Left, vk::J, {Kind::JumpBack, 7, true}},
                  {vk::Right, vk::Semicolon, {Kind::JumpForward, 7}}};
    KeyMapContext context = pausedContext();
    context.arrowKeyControl = true;
    // Every state but exact Alt, which stays the rate and volume key; the result carries Alt
    // alone, so the key goes on as the Alt key it became.
    for (const auto& arrow : arrows) {
        for (int shift : {kNone, kShift, kCtrl, kShift | kCtrl, kShift | kAlt, kShift | kCtrl | kAlt}) {
            const KeyMapResult result = mapWindowKey(arrow.keyCode, shift, context);
            EXPECT_EQ(result.actions, std::vector<KeyAction>{arrow.action}) << arrow.keyCode << " shift " << shift;
            EXPECT_EQ(result.keyCode, arrow.becomes);
            EXPECT_EQ(result.shift, kAlt);
        }
    }
}

TEST(KeyMap, ArrowOptionLeavesAltArrowsAndUpAlone)
{
    KeyMapContext context = pausedContext();
    context.arrowKeyControl = true;
    EXPECT_EQ(mapWindowKey(vk::Left, kAlt, context).actions, (std::vector<KeyAction>{{Kind::SetRateSlider, -1}}));
    EXPECT_EQ(mapWindowKey(vk::Down, kAlt, context).actions, (std::vector<KeyAction>{{Kind::SetVolumeSlider, 6}}));
    // Up has no Alt form to stand for, so plain Up stays unmapped and passes on as Up.
    const KeyMapResult up = mapWindowKey(vk::Up, kNone, context);
    EXPECT_TRUE(up.actions.empty());
    EXPECT_EQ(up.keyCode, vk::Up);
}

// A step past the end of a slider does nothing but still takes the key.
TEST(KeyMap, SlidersStayInTheirRanges)
{
    // Volume runs 0 to 10 with Up lowering it, rate -3 to 3.
    const struct {
        int keyCode;
        int volume;
        int rate;
    } atLimits[] = {{vk::Up, 0, 0}, {vk::Down, 10, 0}, {vk::Left, 5, -3}, {vk::Right, 5, 3}};
    for (const auto& c : atLimits) {
        KeyMapContext context = pausedContext();
        context.volumeSliderValue = c.volume;
        context.rateSliderValue = c.rate;
        const KeyMapResult result = mapWindowKey(c.keyCode, kAlt, context);
        EXPECT_TRUE(result.actions.empty()) << "key " << c.keyCode;
        EXPECT_TRUE(result.consumed());
    }
}

// Values at the ends of the integer range step without overflowing.
TEST(KeyMap, SliderStepsSaturateAtTheEndsOfTheIntegerRange)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int keyCode;
        int volume;
        int rate;
    } cases[] = {{vk::Up, kMin, 0}, {vk::Down, kMax, 0}, {vk::Left, 5, kMin}, {vk::Right, 5, kMax},
                 {vk::Up, kMax, 0}, {vk::Down, kMin, 0}, {vk::Left, 5, kMax}, {vk::Right, 5, kMin}};
    // The second group steps toward the range from far outside it; these give no action either.
    for (const auto& c : cases) {
        KeyMapContext context = pausedContext();
        context.volumeSliderValue = c.volume;
        context.rateSliderValue = c.rate;
        const KeyMapResult result = mapWindowKey(c.keyCode, kAlt, context);
        EXPECT_TRUE(result.actions.empty()) << "key " << c.keyCode << " " << c.volume << " " << c.rate;
        EXPECT_TRUE(result.consumed());
    }
}

TEST(KeyMap, FiveSlowerStepsFromNormalEndAtTheSlowestRate)
{
    KeyMapContext context = pausedContext();
    // Each step feeds its value back into the context: 0 to -1, -2, -3, then two steps at the
    // limit give no action and leave -3.
    for (int i = 0; i < 5; ++i) {
        for (const KeyAction& action : mapWindowKey(vk::Left, kAlt, context).actions)
            context.rateSliderValue = action.value;
    }
    EXPECT_EQ(context.rateSliderValue, -3);
}

TEST(KeyMap, OnlyTheLineFeedOfCtrlEnterIsDropped)
{
    // Only the line feed, 10, which Ctrl+Enter produces, is dropped; the carriage return 13 and
    // ordinary letters stay.
    EXPECT_TRUE(dropsCharacter(10));
    EXPECT_FALSE(dropsCharacter(13));
    EXPECT_FALSE(dropsCharacter('j'));
}

TEST(HookShiftState, ShiftAndCtrlReplaceTheAltBit)
{
    // With neither Shift nor Ctrl the hook reports Alt, 4; otherwise Shift 1 and Ctrl 2 stand in
    // place of Alt.
    EXPECT_EQ(hookShiftState(false, false), 4);
    EXPECT_EQ(hookShiftState(true, false), 1);
    EXPECT_EQ(hookShiftState(false, true), 2);
    EXPECT_EQ(hookShiftState(true, true), 3);
}

// With Alt+Shift the arrows report Shift, but Space and F1 report Alt alone; any Ctrl, no Alt, or
// a key outside the playback set such as F4, Esc or A is not taken.
TEST(HookAltKey, TakesThePlaybackKeysWithAltButNotWithCtrl)
{
    const struct {
        int keyCode;
        int shift;
        std::optional<HookKey> expected;
    } cases[] = {
        {vk::J, kAlt, HookKey{vk::J, 4}},
        {vk::Semicolon, kAlt, HookKey{vk::Semicolon, 4}},
        {vk::Left, kAlt | kShift, HookKey{vk::Left, 1}},
        {vk::Down, kAlt | kShift, HookKey{vk::Down, 1}},
        {vk::Space, kAlt | kShift, HookKey{vk::Space, 4}},
        {vk::F1, kAlt | kShift, HookKey{vk::F1, 4}},
        {vk::K, kAlt | kCtrl, std::nullopt},
        {vk::K, kAlt | kCtrl | kShift, std::nullopt},
        {vk::J, kNone, std::nullopt},
        {vk::J, kShift, std::nullopt},
        {vk::F4, kAlt, std::nullopt},
        {vk::Esc, kAlt, std::nullopt},
        {vk::A, kAlt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hookAltKey(c.keyCode, c.shift), c.expected) << c.keyCode << " shift " << c.shift;
}

TEST(DoubleEsc, SecondPressWithin400MsCompletesAPair)
{
    const struct {
        std::uint32_t first;
        std::uint32_t second;
        bool isDouble;
    } cases[] = {
        {5000, 5100, true},
        {5000, 5400, true},
        {5000, 5401, false},
        {0xFFFFFF00u, 0x50, true},   // the clock wrapped: 336 ms
        {0xFFFFFF00u, 0x91, false},  // 401 ms across the wrap
        {5000, 4990, false},         // earlier than the last press
    };
    // The gap is the unsigned difference, 400 ms inclusive: 0xFFFFFF00 to 0x50 is 0x100 + 0x50 =
    // 336, to 0x91 is 401, and an earlier time wraps to a huge gap.
    for (const auto& c : cases) {
        DoubleEsc esc;
        EXPECT_FALSE(esc.press(c.first)) << "a first press alone";
        EXPECT_EQ(esc.press(c.second), c.isDouble) << c.first << " then " << c.second;
    }
}

TEST(DoubleEsc, EveryPressStartsANewPair)
{
    // Each press is compared with the one before it, even the second of a pair: 10 to 500 is 490
    // ms, no; 500 to 800 and 800 to 1100 are 300 ms each.
    DoubleEsc esc;
    EXPECT_FALSE(esc.press(10));
    EXPECT_FALSE(esc.press(500));
    EXPECT_TRUE(esc.press(800));
    EXPECT_TRUE(esc.press(1100));
}

TEST(WindowKeyFromQt, GivesTheProgramsKeyCodesAndShiftBits)
{
    // Letters and digits keep their character code, ; and : share 186, ! gives 49 with Shift,
    // Keypad and Meta are dropped, Return and keypad Enter both give 13, and a key with no program
    // code gives 0.
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        WindowKey expected;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, {65, 2}},
        {Qt::Key_J, Qt::AltModifier, {74, 4}},
        {Qt::Key_Semicolon, Qt::AltModifier, {186, 4}},
        {Qt::Key_Colon, Qt::ShiftModifier | Qt::AltModifier, {186, 5}},
        {Qt::Key_Space, Qt::NoModifier, {32, 0}},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, {37, 3}},
        {Qt::Key_Up, Qt::AltModifier | Qt::KeypadModifier, {38, 4}},
        {Qt::Key_Right, Qt::NoModifier, {39, 0}},
        {Qt::Key_Down, Qt::MetaModifier, {40, 0}},
        {Qt::Key_Escape, Qt::NoModifier, {27, 0}},
        {Qt::Key_Return, Qt::ControlModifier, {13, 2}},
        {Qt::Key_Enter, Qt::KeypadModifier, {13, 0}},
        {Qt::Key_F1, Qt::AltModifier, {112, 4}},
        {Qt::Key_F6, Qt::NoModifier, {117, 0}},
        {Qt::Key_5, Qt::NoModifier, {53, 0}},
        {Qt::Key_Exclam, Qt::ShiftModifier, {49, 1}},
        {Qt::Key_Comma, Qt::NoModifier, {188, 0}},
        {Qt::Key_VolumeUp, Qt::NoModifier, {0, 0}},
        {Qt::Key_Alt, Qt::AltModifier, {18, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(windowKeyFromQt(c.qtKey, c.modifiers), c.expected) << "Qt key 0x" << std::hex << c.qtKey;
    }
}

// F1 is 112 and F6 117 above, so F7 is 118.
constexpr WindowKey kF7{118, kNone};

TEST(KeyBindings, TheDefaultsAreTheProgramsOwnKeys)
{
    const KeyBindings keys;
    const struct {
        KeyCommand command;
        const char* text;
    } cases[] = {
        {KeyCommand::PlayPause, "Alt+Space"}, {KeyCommand::LongBack, "Alt+J"},    {KeyCommand::LongForward, "Alt+;"},
        {KeyCommand::ShortBack, "Alt+K"},     {KeyCommand::ShortForward, "Alt+L"}, {KeyCommand::VolumeUp, "Alt+Up"},
        {KeyCommand::VolumeDown, "Alt+Down"}, {KeyCommand::Slower, "Alt+Left"},  {KeyCommand::Faster, "Alt+Right"},
        {KeyCommand::RepeatStart, "F2"},      {KeyCommand::RepeatEnd, "F3"},      {KeyCommand::RepeatToggle, "F4"},
        {KeyCommand::ShowProgram, "Alt+F1"},
    };
    // Every command must have a row here, so a command added without its default text fails.
    ASSERT_EQ(std::size(cases), keyCommands().size());
    for (const auto& c : cases)
        EXPECT_EQ(keyPortableText(keys.key(c.command)), QString::fromLatin1(c.text));
}

TEST(KeyBindings, PortableTextReadsBackAndUnknownTextIsNoKey)
{
    const struct {
        WindowKey key;
        const char* text;
    } cases[] = {
        {{vk::Space, kAlt}, "Alt+Space"}, {{118, kNone}, "F7"},        {{135, kCtrl | kShift}, "Ctrl+Shift+F24"},
        {{vk::Semicolon, kAlt | kShift}, "Alt+Shift+;"}, {{34, kCtrl | kAlt | kShift}, "Ctrl+Alt+Shift+PgDown"},
        {{'7', kAlt}, "Alt+7"},          {{187, kAlt}, "Alt+="},      {{19, kNone}, "Pause"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyPortableText(c.key), QString::fromLatin1(c.text));
        EXPECT_EQ(keyFromPortableText(QString::fromLatin1(c.text)), c.key) << c.text;
    }
    // Reading ignores case and takes Qt's "Escape" for Esc; empty, incomplete, unknown modifier,
    // keys without a program code, F25 and two-letter keys give no key.
    EXPECT_EQ(keyFromPortableText(QStringLiteral("alt+space")), (WindowKey{vk::Space, kAlt}));
    EXPECT_EQ(keyFromPortableText(QStringLiteral("Alt+Escape")), (WindowKey{vk::Esc, kAlt}));
    for (const char* text : {"", "Alt+", "Hyper+J", "Alt+VolumeUp", "F25", "Alt+JJ"})
        EXPECT_EQ(keyFromPortableText(QString::fromLatin1(text)), std::nullopt) << text;
    // The display text differs from the portable text in its name for Space.
    EXPECT_EQ(keyDisplayText({vk::Space, kAlt}), QStringLiteral("Alt+空格"));
}

TEST(KeyBindings, KeysThatTypingFixedKeysOrAnotherCommandNeedAreRefused)
{
    KeyBindings keys;
    KeyCommand other = KeyCommand::PlayPause;
    // A duplicate also reports the command that holds the key, here LongBack with Alt+J.
    EXPECT_EQ(keys.check(KeyCommand::PlayPause, {vk::J, kAlt}, &other), KeyBindingCheck::Duplicate);
    EXPECT_EQ(other, KeyCommand::LongBack);
    const struct {
        WindowKey key;
        KeyBindingCheck check;
    } cases[] = {
        {kF7, KeyBindingCheck::Accepted},                  {{'P', kCtrl | kAlt}, KeyBindingCheck::Accepted},
        {{vk::Space, kAlt}, KeyBindingCheck::Accepted},    {{vk::J, kNone}, KeyBindingCheck::TypingKey},
        {{vk::J, kShift}, KeyBindingCheck::TypingKey},     {{vk::Space, kNone}, KeyBindingCheck::TypingKey},
        {{vk::Left, kNone}, KeyBindingCheck::TypingKey},   {{vk::Enter, kNone}, KeyBindingCheck::TypingKey},
        {{vk::S, kCtrl}, KeyBindingCheck::FixedKey},       {{vk::F4, kAlt}, KeyBindingCheck::FixedKey},
        {{vk::Esc, kNone}, KeyBindingCheck::FixedKey},     {{vk::F5, kShift}, KeyBindingCheck::FixedKey},
        {{vk::F3, kCtrl | kAlt}, KeyBindingCheck::FixedKey}, {{vk::F1 + 12, kCtrl | kAlt}, KeyBindingCheck::Accepted},
        {{0, kAlt}, KeyBindingCheck::Unusable},            {{20, kNone}, KeyBindingCheck::Unusable},
        {{vk::F2, kNone}, KeyBindingCheck::Duplicate},
        // The main window's buttons own Alt and their underlined letter.
        {{'A', kAlt}, KeyBindingCheck::FixedKey},          {{'X', kAlt}, KeyBindingCheck::FixedKey},
        {{'A', kAlt | kShift}, KeyBindingCheck::Accepted}, {{'Q', kAlt}, KeyBindingCheck::Accepted},
    };
    // Plain or Shift-only letters, Space, arrows and Enter would block typing; Ctrl+S, Alt+F4,
    // Esc, Shift+F5, Ctrl+Alt+F3 and Alt with a button letter are fixed; codes 0 and 20 cannot be
    // bound; F2 is RepeatStart's; F13 (twelve past F1) with Ctrl+Alt is free.
    for (const auto& c : cases)
        EXPECT_EQ(keys.check(KeyCommand::PlayPause, c.key), c.check) << keyPortableText(c.key).toStdString();
    // set checks the same way and, when refusing, leaves every binding as it was.
    EXPECT_EQ(keys.set(KeyCommand::PlayPause, {vk::J, kAlt}), KeyBindingCheck::Duplicate);
    EXPECT_EQ(keys, KeyBindings()) << "a refused key changes nothing";

    // Two commands may swap keys only all at once.
    std::array<WindowKey, kKeyCommandCount> swapped;
    // setAll takes all keys at once, so two commands can swap, which one set at a time would
    // refuse as a duplicate; indexes 0 and 1 are PlayPause and LongBack, as the next check shows.
    for (const KeyCommandInfo& info : keyCommands())
        swapped[std::size_t(info.command)] = info.defaultKey;
    std::swap(swapped[0], swapped[1]);
    EXPECT_TRUE(keys.setAll(swapped));
    EXPECT_EQ(keys.key(KeyCommand::PlayPause), (WindowKey{vk::J, kAlt}));
    // A duplicate inside the whole set refuses all of it; LongBack keeps the swapped Alt+Space.
    swapped[1] = swapped[0];
    EXPECT_FALSE(keys.setAll(swapped));
    EXPECT_EQ(keys.key(KeyCommand::LongBack), (WindowKey{vk::Space, kAlt}));
}

TEST(KeyBindings, AReboundCommandMovesItsRowAndItsGrab)
{
    KeyMapContext context = pausedContext();
    // PlayPause moves to F7 and LongBack to Alt with code 119, one past F7.
    ASSERT_EQ(context.bindings.set(KeyCommand::PlayPause, kF7), KeyBindingCheck::Accepted);
    ASSERT_EQ(context.bindings.set(KeyCommand::LongBack, {119, kAlt}), KeyBindingCheck::Accepted);
    // A key bound without modifiers acts in any shift state, and the old keys no longer act.
    EXPECT_EQ(mapWindowKey(118, kNone, context).actions, std::vector<KeyAction>{{Kind::Play}});
    EXPECT_EQ(mapWindowKey(118, kShift, context).actions, std::vector<KeyAction>{{Kind::Play}})
        << "a key bound without modifiers works in any state";
    EXPECT_TRUE(mapWindowKey(vk::Space, kAlt, context).actions.empty());
    EXPECT_EQ(mapWindowKey(119, kAlt, context).actions, (std::vector<KeyAction>{{Kind::JumpBack, 7, true}}));
    EXPECT_TRUE(mapWindowKey(vk::J, kAlt, context).actions.empty());

    // The arrow option follows the commands to their new keys.
    context.arrowKeyControl = true;
    // With the arrow option Down becomes the key now bound to PlayPause, 118.
    const KeyMapResult down = mapWindowKey(vk::Down, kNone, context);
    EXPECT_EQ(down.actions, std::vector<KeyAction>{{Kind::Play}});
    EXPECT_EQ(down.keyCode, 118);

    // The hook takes F7 only without Shift; the Alt+Shift form of LongBack's key is reported with
    // Shift, as hookShiftState gives it.
    EXPECT_EQ(hookKey(118, kNone, context.bindings), (HookKey{118, kNone}));
    EXPECT_EQ(hookKey(118, kShift, context.bindings), std::nullopt);
    EXPECT_EQ(hookKey(vk::Space, kAlt, context.bindings), std::nullopt);
    EXPECT_EQ(hookKey(119, kAlt | kShift, context.bindings), (HookKey{119, kShift}));
    EXPECT_EQ(hookKey(vk::F2, kNone, context.bindings), std::nullopt) << "the repeat keys stay with the window";
    const std::vector<WindowKey> hooked = hookedKeys(context.bindings);
    EXPECT_NE(std::find(hooked.begin(), hooked.end(), kF7), hooked.end());
    EXPECT_NE(std::find(hooked.begin(), hooked.end(), WindowKey{vk::F1, kAlt | kShift}), hooked.end());
    EXPECT_EQ(std::find(hooked.begin(), hooked.end(), WindowKey{vk::Space, kAlt}), hooked.end());
    EXPECT_EQ(hooked.size(), 19u) << "ten keys, nine of them with Alt alone and their Alt+Shift forms";
}

TEST(KeyBindings, HeldKeysAreNamedInOneNotice)
{
    // Keys are joined in the order given with one separator; no keys give no notice.
    EXPECT_EQ(heldKeysNotice({{vk::Space, kAlt}, {vk::F1, kAlt}}),
              QStringLiteral("以下快捷键已被其他程序占用：Alt+空格、Alt+F1"));
    EXPECT_TRUE(heldKeysNotice({}).isEmpty());
}

TEST(KeyBindings, TheSettingsFileKeepsKeysInFullAndBadEntriesFallBack)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("info.ini")));
    KeyBindings keys;
    ASSERT_EQ(keys.set(KeyCommand::PlayPause, {34, kCtrl | kAlt | kShift}), KeyBindingCheck::Accepted);
    ASSERT_EQ(keys.set(KeyCommand::RepeatStart, kF7), KeyBindingCheck::Accepted);
    // Values are written in full, and readFullSetting finds the entry though its name is given in
    // upper case.
    ASSERT_TRUE(writeKeyBindings(store, keys));
    EXPECT_EQ(store.readFullSetting(QStringLiteral("KEYPLAYPAUSE"), QString()), QStringLiteral("Ctrl+Alt+Shift+PgDown"));
    // readSetting gives only 19 characters of the 21-character value.
    EXPECT_EQ(store.readSetting(QStringLiteral("keyPlayPause"), QString()).size(), 19) << "other values stay cut";
    EXPECT_EQ(readKeyBindings(store), keys);

    // A key that cannot be bound keeps its default; keys that clash give all defaults.
    store.writeSetting(QStringLiteral("keyRepeatStart"), QStringLiteral("Ctrl+S"));
    store.writeSetting(QStringLiteral("keyLongBack"), QStringLiteral("nonsense"));
    // Ctrl+S is a fixed key and "nonsense" does not parse, so both commands keep their defaults
    // while PlayPause keeps its stored key.
    const KeyBindings read = readKeyBindings(store);
    EXPECT_EQ(read.key(KeyCommand::RepeatStart), (WindowKey{vk::F2, kNone}));
    EXPECT_EQ(read.key(KeyCommand::LongBack), (WindowKey{vk::J, kAlt}));
    EXPECT_EQ(read.key(KeyCommand::PlayPause), (WindowKey{34, kCtrl | kAlt | kShift}));
    // LongForward then clashes with PlayPause's key, and the whole set falls back to the defaults.
    store.writeSetting(QStringLiteral("keyLongForward"), QStringLiteral("Ctrl+Alt+Shift+PgDown"));
    EXPECT_EQ(readKeyBindings(store), KeyBindings());
}

}  // namespace
}  // namespace tingxie
