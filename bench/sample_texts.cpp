/*
 * Deterministic sample texts for the benchmarks. englishText joins words from a fixed list into
 * sentences and paragraphs. chineseText draws ideographs with weights that fall with frequency
 * rank. chineseTypos and withTypingErrors add single-character edits. Each call seeds its own
 * mt19937_64, so the same arguments always give the same text. Both text generators finish whole
 * sentences and then cut the result to exactly length.
 */
#include "sample_texts.h"

#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace tingxie::bench {

namespace {

constexpr std::array<std::u32string_view, 96> kWords = {
    U"the",     U"of",      U"and",    U"to",      U"a",       U"in",      U"is",      U"it",
    U"you",     U"that",    U"he",     U"was",     U"for",     U"on",      U"are",     U"with",
    U"as",      U"I",       U"his",    U"they",    U"be",      U"at",      U"one",     U"have",
    U"this",    U"from",    U"or",     U"had",     U"by",      U"word",    U"but",     U"what",
    U"some",    U"we",      U"can",    U"out",     U"other",   U"were",    U"all",     U"there",
    U"when",    U"up",      U"use",    U"your",    U"how",     U"said",    U"an",      U"each",
    U"she",     U"which",   U"do",     U"their",   U"time",    U"if",      U"will",    U"way",
    U"about",   U"many",    U"then",   U"them",    U"write",   U"would",   U"like",    U"so",
    U"these",   U"her",     U"long",   U"make",    U"thing",   U"see",     U"him",     U"two",
    U"has",     U"look",    U"more",   U"day",     U"could",   U"go",      U"come",    U"did",
    U"number",  U"sound",   U"no",     U"most",    U"people",  U"my",      U"over",    U"know",
    U"water",   U"than",    U"call",   U"first",   U"who",     U"may",     U"down",    U"side",
};

}  // namespace

std::u32string englishText(std::size_t length, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<int> sentenceLength(4, 18);
    std::uniform_int_distribution<int> paragraphLength(3, 8);
    std::u32string text;
    // The loop checks the length only after a whole sentence, so the text overshoots before resize
    // trims it.
    text.reserve(length + 32);
    int sentencesLeft = paragraphLength(random);
    while (text.size() < length) {
        const int words = sentenceLength(random);
        for (int w = 0; w < words; ++w) {
            std::u32string next(kWords[word(random)]);
            if (w == 0) {
                // Capitalises an initial lowercase ASCII letter by subtracting 32 ('t' 116 becomes
                // 'T' 84). "I" is below 'a' and stays as it is.
                next[0] = static_cast<char32_t>(next[0] - (next[0] >= U'a' ? 32 : 0));
            }
            text += next;
            // A comma follows the 7th, 14th… word unless it ends the sentence, and the last word
            // gets a full stop. An 18-word sentence has commas after words 7 and 14.
            text += w + 1 < words ? (w % 7 == 6 ? U", " : U" ") : U".";
        }
        // A paragraph ends with CRLF after 3 to 8 sentences. Otherwise a space separates
        // sentences.
        if (--sentencesLeft == 0) {
            text += U"\r\n";
            sentencesLeft = paragraphLength(random);
        } else {
            text += U' ';
        }
    }
    // May cut the last word or sentence midway.
    text.resize(length);
    return text;
}

std::u32string chineseText(std::size_t length, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    // Zipf-like: the k-th most frequent of kCharacters has weight 1 / (k + 10).
    constexpr int kCharacters = 4200;
    std::vector<double> weights(kCharacters);
    for (int k = 0; k < kCharacters; ++k) {
        // Rank 0 gets weight 1/10 and rank 4199 gets 1/4209, so the most frequent character is
        // about 421 times as likely as the rarest.
        weights[static_cast<std::size_t>(k)] = 1.0 / (k + 10);
    }
    std::discrete_distribution<int> character(weights.begin(), weights.end());
    std::uniform_int_distribution<int> clauseLength(4, 16);
    std::uniform_int_distribution<int> clauses(1, 4);
    std::uniform_int_distribution<int> paragraphLength(3, 8);
    std::u32string text;
    text.reserve(length + 32);
    int sentencesLeft = paragraphLength(random);
    while (text.size() < length) {
        const int count = clauses(random);
        for (int c = 0; c < count; ++c) {
            for (int k = clauseLength(random); k > 0; --k) {
                // Spread over the unified ideographs so that neighbours in
                // frequency are not neighbours in code.
                text += static_cast<char32_t>(0x4E00 + (character(random) * 7919) % 20000);
            }
            // Full-width comma between clauses and full-width full stop after the last. No space
            // follows, unlike English.
            text += c + 1 < count ? U'，' : U'。';
        }
        if (--sentencesLeft == 0) {
            text += U"\r\n";
            sentencesLeft = paragraphLength(random);
        }
    }
    text.resize(length);
    return text;
}

// Uses the same mapping as chineseText for ranks 0 to 2999, so the typos are the 3,000 most
// frequent characters of the generated texts.
std::u32string chineseTypos() {
    std::u32string typos;
    for (int k = 0; k < 3000; ++k) {
        typos += static_cast<char32_t>(0x4E00 + (k * 7919) % 20000);
    }
    return typos;
}

// For each character, with probability rate: kind 0 drops it, kind 1 keeps it and adds a typo
// after it, kind 2 replaces it. Drops and additions are equally likely, so the length stays about
// the same. typos must not be empty.
std::u32string withTypingErrors(const std::u32string& text, double rate, std::uint64_t seed,
                                std::u32string_view typos) {
    std::mt19937_64 random(seed);
    std::bernoulli_distribution edit(rate);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> letter(0, typos.size() - 1);
    std::u32string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char32_t c : text) {
        if (!edit(random)) {
            out += c;
            continue;
        }
        // The typo is drawn even when the character is dropped.
        const char32_t typo = typos[letter(random)];
        switch (kind(random)) {
        case 0:
            break;
        case 1:
            out += c;
            out += typo;
            break;
        default:
            out += typo;
        }
    }
    return out;
}

}  // namespace tingxie::bench
