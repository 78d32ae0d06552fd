#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tingxie {

// The settings file info.ini: section "info", keys matched without regard to
// case and trimmed of blanks, values read back cut to 19 bytes of their GBK
// form and trimmed. The file is GB18030 unless it starts with a UTF-8 or
// UTF-16 byte-order mark; either way it is read and written in that encoding.
// Every call opens and closes the file; nothing is cached. Other files of the
// same form are read through a store of their own with their section.
class SettingsStore {
public:
    static constexpr int kMaxValueBytes = 19;

    explicit SettingsStore(QString path, QString section = QStringLiteral("info"));

    const QString& path() const { return path_; }

    // The stored value, or defaultValue when the file, the section or the key
    // is missing; either way cut to 19 GBK bytes (never inside a character)
    // and trimmed of blanks.
    QString readSetting(const QString& key, const QString& defaultValue) const;
    // The same without the 19-byte cut, for values that are read in full
    // (addresses, key bindings); zeros removed and blanks trimmed.
    QString readFullSetting(const QString& key, const QString& defaultValue) const;

    // Stores value under key, creating the file and the section as needed.
    // Only the key's own line changes; every other line stays as it was,
    // byte for byte. A lone surrogate in value is stored as U+FFFD. Returns
    // false, writing nothing, for a key that could not be read back (empty,
    // with "=", starting with "[", with a lone surrogate), for a line break in
    // key or value, and when the file could not be written.
    bool writeSetting(const QString& key, const QString& value);

    // Where info.ini lives: beside the executable when that folder is
    // writable and not an installed program's bin folder, else
    // $XDG_CONFIG_HOME/tingxie (default ~/.config/tingxie).
    static QString locate(const QString& executableDir);

private:
    std::optional<QString> readStored(const QString& key) const;

    QString path_;
    QString section_;
};

// What readSetting gives back for a value that writeSetting stored.
QString readBackValue(const QString& value);

// text cut to at most maxBytes bytes of its GBK form, never splitting a character.
QString cutToGbkBytes(const QString& text, int maxBytes);

// The leading number of text (0 when it has none), rounded half to even;
// fallback when the result does not fit 16 bits. "2.5" -> 2, "7 days" -> 7.
std::int16_t settingToInt16(const QString& text, std::int16_t fallback);

// text taken as a number with its fraction dropped towards minus infinity;
// fallback when text is no number or the result does not fit 16 bits.
std::int16_t settingToFlooredInt16(const QString& text, std::int16_t fallback);

}  // namespace tingxie
