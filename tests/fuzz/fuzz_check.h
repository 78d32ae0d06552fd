// What the fuzz harnesses share: a property check that stops the run (so
// libFuzzer keeps the input) and ways to make texts from raw bytes.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tingxie::fuzz {

// Stops with what went wrong when a property does not hold.
inline void check(bool holds, const char* property, const QString& detail = QString()) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n%s\n", property, qPrintable(detail));
        std::abort();
    }
}

// Bytes as UTF-16 units, lone surrogates and all: every text a QString can hold.
inline QString utf16Units(const std::uint8_t* data, std::size_t size) {
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text += QChar(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    }
    return text;
}

// Text with every lone surrogate as U+FFFD, as it is stored and read back.
inline QString withoutLoneSurrogates(const QString& text) {
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += text[i];
            result += text[++i];
        } else {
            result += text[i].isSurrogate() ? QChar(QChar::ReplacementCharacter) : text[i];
        }
    }
    return result;
}

// A short text over a few letters, so that two such texts share a lot.
inline QString fewLetters(const std::uint8_t* data, std::size_t size) {
    static const char32_t letters[] = {U'a', U'b', U'c', U'\n', U'\r', U' ', U'中', U'\U0001F600'};
    QString text;
    for (std::size_t i = 0; i < size; ++i) {
        const char32_t c = letters[data[i] % 8];
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

}  // namespace tingxie::fuzz
