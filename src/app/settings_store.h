#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace tingxie {

// The settings file info.ini: section "info", keys matched without regard to
// case, values read back cut to 19 bytes of their GBK form and trimmed.
// Every call opens and closes the file; nothing is cached.
class SettingsStore {
public:
    static constexpr int kMaxValueBytes = 19;

    explicit SettingsStore(QString path);

    const QString& path() const { return path_; }

    // The stored value, or defaultValue when the file, the section or the key
    // is missing; either way cut to 19 GBK bytes (never inside a character)
    // and trimmed of blanks.
    QString readSetting(const QString& key, const QString& defaultValue) const;

    // The stored value in full, trimmed of blanks, or defaultValue: for
    // values that the 19-byte cut would spoil (key bindings).
    QString readFullSetting(const QString& key, const QString& defaultValue) const;

    // Stores value under key, creating the file and the section as needed.
    // Only the key's own line changes; every other line stays as it was.
    // Returns false when the file could not be written.
    bool writeSetting(const QString& key, const QString& value);

    // Where info.ini lives: beside the executable when that folder is
    // writable, else $XDG_CONFIG_HOME/tingxie (default ~/.config/tingxie).
    static QString locate(const QString& executableDir);

private:
    // The value as the file holds it, blanks around it trimmed.
    std::optional<QString> storedValue(const QString& key) const;

    QString path_;
};

// text cut to at most maxBytes bytes of its GBK form, never splitting a character.
QString cutToGbkBytes(const QString& text, int maxBytes);

// The leading number of text (0 when it has none), rounded half to even;
// fallback when the result does not fit 16 bits. "2.5" -> 2, "7 days" -> 7.
std::int16_t settingToInt16(const QString& text, std::int16_t fallback);

// text taken as a number with its fraction dropped towards minus infinity;
// fallback when text is no number or the result does not fit 16 bits.
std::int16_t settingToFlooredInt16(const QString& text, std::int16_t fallback);

}  // namespace tingxie
