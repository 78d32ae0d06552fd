/*
 * Holds the command table and the rules for which keys may be bound. Key codes are named through
 * letters, digits, F1 to F24 and a table of named keys, which also gives their Qt keys.
 * checkKeyAlone refuses unnamed keys, Caps Lock, fixed keys and typing keys. KeyBindings adds the
 * duplicate test and stores one key per command index. readKeyBindings and writeKeyBindings carry
 * all keys between the settings store and a KeyBindings as portable text.
 */
#include "input/key_bindings.h"

#include "app/settings_store.h"
#include "input/key_map.h"

#include <QStringList>

#include <algorithm>
#include <string_view>

namespace tingxie {

namespace {

constexpr int kAlt = kAltBit;

// Entries follow the KeyCommand order, because keyCommandInfo, KeyBindings and readKeyBindings
// index this array by the enum's value.
const std::array<KeyCommandInfo, kKeyCommandCount> kCommands{{
    {KeyCommand::PlayPause, "keyPlayPause", "播放/暂停", {vk::Space, kAlt}, true},
    {KeyCommand::LongBack, "keyLongBack", "长后退", {vk::J, kAlt}, true},
    {KeyCommand::LongForward, "keyLongForward", "长前进", {vk::Semicolon, kAlt}, true},
    {KeyCommand::ShortBack, "keyShortBack", "短后退", {vk::K, kAlt}, true},
    {KeyCommand::ShortForward, "keyShortForward", "短前进", {vk::L, kAlt}, true},
    {KeyCommand::VolumeUp, "keyVolumeUp", "音量增大", {vk::Up, kAlt}, true},
    {KeyCommand::VolumeDown, "keyVolumeDown", "音量减小", {vk::Down, kAlt}, true},
    {KeyCommand::Slower, "keySlower", "减速", {vk::Left, kAlt}, true},
    {KeyCommand::Faster, "keyFaster", "加速", {vk::Right, kAlt}, true},
    {KeyCommand::RepeatStart, "keyRepeatStart", "设复读起点", {vk::F2, 0}, false},
    {KeyCommand::RepeatEnd, "keyRepeatEnd", "设复读终点", {vk::F3, 0}, false},
    {KeyCommand::RepeatToggle, "keyRepeatToggle", "复读开关", {vk::F4, 0}, false},
    {KeyCommand::ShowProgram, "keyShowProgram", "显示程序", {vk::F1, kAlt}, true},
}};

// One key with a name of its own: its code, its spelling in portable text, and its Qt key.
struct NamedKey {
    int keyCode;
    const char* portable;
    Qt::Key qtKey;
};

// The keys with names of their own, spelt as Qt spells them in portable text.
constexpr NamedKey kNamedKeys[] = {
    {8, "Backspace", Qt::Key_Backspace}, {9, "Tab", Qt::Key_Tab},          {13, "Return", Qt::Key_Return},
    {19, "Pause", Qt::Key_Pause},        {20, "CapsLock", Qt::Key_CapsLock}, {27, "Esc", Qt::Key_Escape},
    {32, "Space", Qt::Key_Space},        {33, "PgUp", Qt::Key_PageUp},     {34, "PgDown", Qt::Key_PageDown},
    {35, "End", Qt::Key_End},            {36, "Home", Qt::Key_Home},       {37, "Left", Qt::Key_Left},
    {38, "Up", Qt::Key_Up},              {39, "Right", Qt::Key_Right},     {40, "Down", Qt::Key_Down},
    {45, "Ins", Qt::Key_Insert},         {46, "Del", Qt::Key_Delete},      {186, ";", Qt::Key_Semicolon},
    {187, "=", Qt::Key_Equal},           {188, ",", Qt::Key_Comma},        {189, "-", Qt::Key_Minus},
    {190, ".", Qt::Key_Period},          {191, "/", Qt::Key_Slash},        {192, "`", Qt::Key_QuoteLeft},
    {219, "[", Qt::Key_BracketLeft},     {220, "\\", Qt::Key_Backslash},   {221, "]", Qt::Key_BracketRight},
    {222, "'", Qt::Key_Apostrophe},
};

constexpr int kF1 = vk::F1;
// F1 to F24 are taken as consecutive codes starting at vk::F1, so F7 is vk::F1 + 6.
constexpr int kF24 = vk::F1 + 23;

bool isLetterOrDigit(int keyCode)
{
    // Only upper-case letters count, matching the letter key codes.
    return (keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9');
}

bool isFunctionKey(int keyCode)
{
    return keyCode >= kF1 && keyCode <= kF24;
}

const NamedKey* namedKey(int keyCode)
{
    const auto* found = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                     [keyCode](const NamedKey& key) { return key.keyCode == keyCode; });
    return found == std::end(kNamedKeys) ? nullptr : found;
}

// The name of the key without modifiers; empty for a code the program does not name.
QString keyName(int keyCode)
{
    if (isLetterOrDigit(keyCode))
        return QString(QChar(keyCode));
    if (isFunctionKey(keyCode))
        return QStringLiteral("F%1").arg(keyCode - kF1 + 1);
    if (const NamedKey* named = namedKey(keyCode))
        return QString::fromLatin1(named->portable);
    return {};
}

std::optional<int> keyCodeOfName(const QString& name)
{
    // A single letter is read in either case: "j" gives the code of "J". A lone "F" ends here as
    // the letter F, not as a function key.
    if (name.size() == 1 && isLetterOrDigit(name[0].toUpper().unicode()))
        return name[0].toUpper().unicode();
    if (name.size() >= 2 && name[0].toUpper() == u'F') {
        bool ok = false;
        const int number = name.mid(1).toInt(&ok);
        // "F12" gives vk::F1 + 11. "F0", "F25" and "Fx" fail here and are then looked up among the
        // named keys.
        if (ok && number >= 1 && kF1 + number - 1 <= kF24)
            return kF1 + number - 1;
    }
    for (const NamedKey& key : kNamedKeys) {
        // Names match the table regardless of case, so "space" and "PGUP" are read.
        if (name.compare(QLatin1String(key.portable), Qt::CaseInsensitive) == 0)
            return key.keyCode;
    }
    // Qt reads these other spellings too.
    if (name.compare(QLatin1String("Escape"), Qt::CaseInsensitive) == 0)
        return vk::Esc;
    if (name.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0)
        return vk::Enter;
    return std::nullopt;
}

// Keys the dictation box needs for typing and moving the caret.
bool isTypingKey(WindowKey key)
{
    if ((key.shift & (kCtrlBit | kAltBit)) != 0)
        return false;
    const int code = key.keyCode;
    return isLetterOrDigit(code) || code == vk::Space || code == vk::Enter || code == 8 || code == 9
        || (code >= 33 && code <= 40) || code == 46 || code >= 186;
}

bool isFixedKey(WindowKey key)
{
    // These keys are fixed only with exactly these modifiers: Ctrl+Shift+A is not in this list.
    const WindowKey fixed[] = {{vk::A, kCtrlBit}, {vk::F, kCtrlBit}, {vk::S, kCtrlBit}, {vk::Enter, kCtrlBit},
                               {vk::F4, kAltBit}};
    // Esc twice is the hide key; F5 and F6 jump in any state; Ctrl+Alt+F1 to
    // F12 switch the console.
    const bool switchesConsole = (key.shift & (kCtrlBit | kAltBit)) == (kCtrlBit | kAltBit) && key.keyCode >= vk::F1
        && key.keyCode < vk::F1 + 12;
    // Alt and the underlined letter of a main-window button press that button first:
    // 播放/暂停(&P), 保存听写(&S), 载入听写(&O), 查找(&F), 对比(&C), 设置(&E), 关于(&A), 退出(&X).
    static constexpr std::string_view kButtonLetters = "PSOFCEAX";
    // Only Alt alone counts, so Alt+Shift+P is not a button key.
    const bool pressesAButton = key.shift == kAltBit && key.keyCode > 0 && key.keyCode < 128
        && kButtonLetters.find(char(key.keyCode)) != std::string_view::npos;
    return std::find(std::begin(fixed), std::end(fixed), key) != std::end(fixed) || key.keyCode == vk::Esc
        || key.keyCode == vk::F5 || key.keyCode == vk::F6 || switchesConsole || pressesAButton;
}

}  // namespace

const std::array<KeyCommandInfo, kKeyCommandCount>& keyCommands()
{
    return kCommands;
}

const KeyCommandInfo& keyCommandInfo(KeyCommand command)
{
    // No range check is made; command must be one of the enum's listed values.
    return kCommands[static_cast<std::size_t>(command)];
}

KeyBindings::KeyBindings()
{
    // Every binding starts at its default, so a KeyBindings is always complete.
    restoreDefaults();
}

void KeyBindings::restoreDefaults()
{
    for (const KeyCommandInfo& info : kCommands)
        keys_[index(info.command)] = info.defaultKey;
}

// Whether the key may be bound at all, whatever the other commands have.
KeyBindingCheck checkKeyAlone(WindowKey key)
{
    // An unnamed code has an empty name. Code 20, Caps Lock, is named but still refused, and shift
    // must stay within 0 to 7.
    if (keyName(key.keyCode).isEmpty() || key.keyCode == 20 || key.shift < 0 || key.shift > 7)
        return KeyBindingCheck::Unusable;
    if (isFixedKey(key))
        return KeyBindingCheck::FixedKey;
    if (isTypingKey(key))
        return KeyBindingCheck::TypingKey;
    return KeyBindingCheck::Accepted;
}

KeyBindingCheck KeyBindings::check(KeyCommand command, WindowKey key, KeyCommand* other) const
{
    if (const KeyBindingCheck alone = checkKeyAlone(key); alone != KeyBindingCheck::Accepted)
        return alone;
    for (const KeyCommandInfo& info : kCommands) {
        // The command's own slot is skipped, so giving a command the key it already has is
        // accepted. Only the first other holder in table order is reported.
        if (info.command != command && keys_[index(info.command)] == key) {
            if (other)
                *other = info.command;
            return KeyBindingCheck::Duplicate;
        }
    }
    return KeyBindingCheck::Accepted;
}

KeyBindingCheck KeyBindings::set(KeyCommand command, WindowKey key)
{
    const KeyBindingCheck result = check(command, key);
    // A refused key leaves the bindings as they were.
    if (result == KeyBindingCheck::Accepted)
        keys_[index(command)] = key;
    return result;
}

bool KeyBindings::setAll(const std::array<WindowKey, kKeyCommandCount>& keys)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (checkKeyAlone(keys[i]) != KeyBindingCheck::Accepted
            || std::find(keys.begin(), keys.begin() + i, keys[i]) != keys.begin() + i)
            return false;
    }
    keys_ = keys;
    return true;
}

std::optional<KeyCommand> KeyBindings::commandOf(WindowKey key) const
{
    for (const KeyCommandInfo& info : kCommands) {
        if (keys_[index(info.command)] == key)
            return info.command;
    }
    return std::nullopt;
}

KeyBindings readKeyBindings(const SettingsStore& store)
{
    // This starts with the defaults; if setAll below finds a clash, they remain.
    KeyBindings bindings;
    std::array<WindowKey, kKeyCommandCount> keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyCommandInfo& info = kCommands[i];
        const QString text = store.readFullSetting(QLatin1String(info.settingKey), QString());
        const std::optional<WindowKey> key = keyFromPortableText(text);
        // A missing entry reads as empty text and keeps the default, as does an entry like
        // "Alt+P", which is a fixed key.
        keys[i] = key && checkKeyAlone(*key) == KeyBindingCheck::Accepted ? *key : info.defaultKey;
    }
    bindings.setAll(keys);
    return bindings;
}

bool writeKeyBindings(SettingsStore& store, const KeyBindings& bindings)
{
    bool written = true;
    for (const KeyCommandInfo& info : kCommands)
        written = store.writeSetting(QLatin1String(info.settingKey), keyPortableText(bindings.key(info.command)))
            && written;
    return written;
}

QString keyPortableText(WindowKey key)
{
    const QString name = keyName(key.keyCode);
    if (name.isEmpty())
        return {};
    QString text;
    // Modifiers always come out in the order Ctrl, Alt, Shift: "Ctrl+Shift+F7", never
    // "Shift+Ctrl+F7".
    if (key.shift & kCtrlBit)
        text += QStringLiteral("Ctrl+");
    if (key.shift & kAltBit)
        text += QStringLiteral("Alt+");
    if (key.shift & kShiftBit)
        text += QStringLiteral("Shift+");
    return text + name;
}

std::optional<WindowKey> keyFromPortableText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The last "+" may be the key itself ("Ctrl++" is not a key we name, "Alt+=" is).
    QStringList parts = trimmed.split(QLatin1Char('+'));
    // "Alt+=" splits into "Alt" and "=". "Ctrl++" ends in an empty part and is refused.
    QString name = parts.takeLast();
    if (name.isEmpty())
        return std::nullopt;
    WindowKey key;
    for (const QString& part : std::as_const(parts)) {
        // Spaces around parts are allowed ("Alt + J"). An empty or unknown modifier refuses the
        // whole text, and a repeated one changes nothing.
        const QString modifier = part.trimmed();
        if (modifier.compare(QLatin1String("Ctrl"), Qt::CaseInsensitive) == 0)
            key.shift |= kCtrlBit;
        else if (modifier.compare(QLatin1String("Alt"), Qt::CaseInsensitive) == 0)
            key.shift |= kAltBit;
        else if (modifier.compare(QLatin1String("Shift"), Qt::CaseInsensitive) == 0)
            key.shift |= kShiftBit;
        else
            return std::nullopt;
    }
    const std::optional<int> code = keyCodeOfName(name.trimmed());
    if (!code)
        return std::nullopt;
    key.keyCode = *code;
    return key;
}

QString keyDisplayText(WindowKey key)
{
    QString text = keyPortableText(key);
    if (key.keyCode == vk::Space)
        text.replace(QLatin1String("Space"), QStringLiteral("空格"));
    return text;
}

QString heldKeysNotice(const QList<WindowKey>& held)
{
    if (held.isEmpty())
        return {};
    QStringList names;
    for (const WindowKey& key : held)
        names << keyDisplayText(key);
    // Keys are listed in the given order, joined with "、".
    return QStringLiteral("以下快捷键已被其他程序占用：") + names.join(QStringLiteral("、"));
}

std::optional<QKeyCombination> qtKeyCombination(WindowKey key)
{
    Qt::Key qtKey;
    if (isLetterOrDigit(key.keyCode))
        qtKey = static_cast<Qt::Key>(key.keyCode);
    else if (isFunctionKey(key.keyCode))
        qtKey = static_cast<Qt::Key>(Qt::Key_F1 + (key.keyCode - kF1));
    else if (const NamedKey* named = namedKey(key.keyCode))
        qtKey = named->qtKey;
    else
        return std::nullopt;
    Qt::KeyboardModifiers modifiers;
    if (key.shift & kShiftBit)
        modifiers |= Qt::ShiftModifier;
    if (key.shift & kCtrlBit)
        modifiers |= Qt::ControlModifier;
    if (key.shift & kAltBit)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, qtKey);
}

}  // namespace tingxie
