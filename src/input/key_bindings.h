#pragma once

#include "input/qt_keys.h"

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace tingxie {

// The actions of the key table that the learner may put on keys of their own.
enum class KeyCommand {
    PlayPause,
    LongBack,
    LongForward,
    ShortBack,
    ShortForward,
    VolumeUp,
    VolumeDown,
    Slower,
    Faster,
    RepeatStart,
    RepeatEnd,
    RepeatToggle,
    ShowProgram,
};
inline constexpr int kKeyCommandCount = 13;

struct KeyCommandInfo {
    KeyCommand command;
    const char* settingKey;  // info.ini key, "keyPlayPause"
    const char* label;       // UTF-8, as the key dialog lists it
    WindowKey defaultKey;
    // Taken from every program while global control is on; the repeat keys
    // stay with the window, as F2 to F4 always did.
    bool global;
};

// Every command in the key table's order.
const std::array<KeyCommandInfo, kKeyCommandCount>& keyCommands();
const KeyCommandInfo& keyCommandInfo(KeyCommand command);

// Why a key cannot be given to a command.
enum class KeyBindingCheck {
    Accepted,
    Unusable,   // no key, or one the program cannot tell apart (Meta, media keys)
    TypingKey,  // a letter, digit, space, Enter ... without Alt or Ctrl: typing would lose it
    FixedKey,   // Ctrl+A, Ctrl+F, Ctrl+S, Ctrl+Enter, Alt+F4, Esc, F5, F6, Ctrl+Alt+F1..F12 keep their own work
    Duplicate,  // another command has it
};

// Which key starts which command, as key code and shift bits. Starts with
// the program's own keys.
class KeyBindings {
public:
    KeyBindings();

    WindowKey key(KeyCommand command) const { return keys_[index(command)]; }

    // Whether key may be given to command; on Duplicate, *other names the command that has it.
    KeyBindingCheck check(KeyCommand command, WindowKey key, KeyCommand* other = nullptr) const;
    // Gives key to command when check accepts it.
    KeyBindingCheck set(KeyCommand command, WindowKey key);
    // Takes all keys at once (in the order of keyCommands()) when each one may
    // be bound and no two are the same; else changes nothing.
    bool setAll(const std::array<WindowKey, kKeyCommandCount>& keys);
    void restoreDefaults();

    // The command whose key is exactly this one.
    std::optional<KeyCommand> commandOf(WindowKey key) const;

    bool operator==(const KeyBindings&) const = default;

private:
    static int index(KeyCommand command) { return static_cast<int>(command); }

    std::array<WindowKey, kKeyCommandCount> keys_;
};

class SettingsStore;

// The bindings of info.ini ("keyPlayPause=Alt+Space"), read in full. A key
// that is missing or cannot be bound keeps its default; when the keys read
// clash, all keys are the defaults.
KeyBindings readKeyBindings(const SettingsStore& store);
// Stores every key; false when the file could not be written.
bool writeKeyBindings(SettingsStore& store, const KeyBindings& bindings);

// A key in Qt's portable text ("Alt+Space", "Ctrl+Shift+F7") and back, for
// the settings file; nothing for a text that names no usable key.
QString keyPortableText(WindowKey key);
std::optional<WindowKey> keyFromPortableText(const QString& text);

// A key as the learner reads it: "Alt+空格", "F7".
QString keyDisplayText(WindowKey key);

// "以下快捷键已被其他程序占用：Alt+空格、Alt+F1"; empty when no key is held.
QString heldKeysNotice(const QList<WindowKey>& held);

// The Qt key of a key code, for showing a binding in a key editor; nothing
// for a code the program does not name.
std::optional<QKeyCombination> qtKeyCombination(WindowKey key);

}  // namespace tingxie
