#pragma once

#include <cstdint>
#include <string>

namespace tingxie::bench {

// English prose of the given length in characters, made of common words in
// sentences with punctuation and line breaks; the seed picks the words.
std::u32string englishText(std::size_t length, std::uint64_t seed);

// text with single-character edits (a character left out, one typed too
// many, one typed wrong) at the given rate per character, as a typist makes.
std::u32string withTypingErrors(const std::u32string& text, double rate, std::uint64_t seed);

}  // namespace tingxie::bench
