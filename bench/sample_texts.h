#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tingxie::bench {

// English prose of the given length in characters, made of common words in
// sentences with punctuation and line breaks; the seed picks the words.
std::u32string englishText(std::size_t length, std::uint64_t seed);

// Chinese prose of the given length: characters drawn from a few thousand
// distinct ones with the skewed frequencies of real text, full-width
// punctuation and line breaks. A 150,000-character text holds about 4,000
// distinct characters.
std::u32string chineseText(std::size_t length, std::uint64_t seed);

// text with single-character edits (a character left out, one typed too
// many, one typed wrong) at the given rate per character, as a typist makes;
// the wrong characters are taken from typos (default: English letters).
std::u32string withTypingErrors(const std::u32string& text, double rate, std::uint64_t seed,
                                std::u32string_view typos = U"abcdefghijklmnopqrstuvwxyz");

// Characters a learner types by mistake in Chinese: ones of the same range.
std::u32string chineseTypos();

}  // namespace tingxie::bench
