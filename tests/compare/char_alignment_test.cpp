/*
 * Tests alignCharacters by comparing its steps with those of test::matrixWalk, the reference walk,
 * over hand-written pairs and over many random ones. Steps are rendered into one compact string,
 * so two alignments compare as a single value and a failure prints readably. Random pairs come
 * from seeded generators: small alphabets, copies with typist-like edits, skipped or repeated
 * passages, wide bands and large or Chinese-like alphabets. Fixed seeds mean every run draws the
 * same inputs. Further tests check that toCodePoints keeps characters outside the basic plane
 * whole and lone surrogates apart, and that the progress callback runs in order and can cancel.
 */
#include "compare/char_alignment.h"
#include "matrix_walk.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>
#include <string>

namespace tingxie {
namespace {

// Steps written compactly: a match as its character, [-x] an extra typed x,
// [+x] a missing source x, [x/y] source x typed as y.
std::u32string render(const std::vector<AlignmentStep>& steps) {
    // Match and Deletion print the typed character, and Insertion prints the source one. So source
    // "ab" typed as "ba" renders as "[+a]b[-a]".
    std::u32string out;
    for (const AlignmentStep& s : steps) {
        switch (s.kind) {
        case AlignmentKind::Match:
            out += s.dictation;
            break;
        case AlignmentKind::Deletion:
            out += U"[-";
            out += s.dictation;
            out += U"]";
            break;
        case AlignmentKind::Insertion:
            out += U"[+";
            out += s.source;
            out += U"]";
            break;
        case AlignmentKind::Replacement:
            out += U"[";
            out += s.source;
            out += U"/";
            out += s.dictation;
            out += U"]";
            break;
        }
    }
    return out;
}

std::string utf8(const std::u32string& text) {
    // The text goes to UTF-8 by way of QString so that gtest can print it in failure messages.
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// An empty optional, as a cancelled run returns, is recorded as a failure and turned into an empty
// step list, so the caller's comparison still runs.
std::vector<AlignmentStep> align(std::u32string_view source, std::u32string_view dictation) {
    auto steps = alignCharacters(source, dictation);
    EXPECT_TRUE(steps.has_value());
    return steps.value_or(std::vector<AlignmentStep>{});
}

void expectSameAsMatrixWalk(const std::u32string& source, const std::u32string& dictation) {
    const auto expected = test::matrixWalk(source, dictation);
    const auto actual = align(source, dictation);
    // ASSERT ends the test at the first differing pair. Only the first 400 bytes of each text are
    // printed, because generated pairs run to thousands of characters.
    ASSERT_EQ(render(actual), render(expected))
        << "source (" << source.size() << "): " << utf8(source).substr(0, 400) << "\ndictation ("
        << dictation.size() << "): " << utf8(dictation).substr(0, 400);
}

// Each expected string is checked against the reference walk as well as the aligner, so a wrongly
// written case shows up as such. The cases fix how ties are broken, e.g. the extra "a" of "aa"
// comes after the match, and "ab"/"ba" is an insertion and a deletion rather than two
// replacements.
TEST(CharAlignment, KnownPairsGiveTheMatrixWalksSteps) {
    struct Case {
        std::u32string source;
        std::u32string dictation;
        std::u32string expected;
    };
    const std::vector<Case> cases = {
        {U"a", U"aa", U"a[-a]"},
        {U"ab", U"ba", U"[+a]b[-a]"},
        {U"the cat", U"teh cat", U"t[+h]e[-h] cat"},
        {U"", U"", U""},
        {U"abc", U"", U"[+a][+b][+c]"},
        {U"", U"abc", U"[-a][-b][-c]"},
        {U"Hello, world", U"Hello, world", U"Hello, world"},
        {U"A", U"a", U"[A/a]"},
        {U" ", U"x", U"[ /x]"},
        {U"x", U" ", U"[x/ ]"},
        {U"one\r\ntwo\r\n", U"one\r\ntwo", U"one\r\ntwo[+\r][+\n]"},
        {U"abc", U"axyzbc", U"a[-x][-y][-z]bc"},
        {U"<a&'>", U"<b&\">", U"<[a/b]&['/\"]>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(render(align(c.source, c.dictation))), utf8(c.expected))
            << utf8(c.source) << " / " << utf8(c.dictation);
        EXPECT_EQ(utf8(render(test::matrixWalk(c.source, c.dictation))), utf8(c.expected))
            << "reference walk for " << utf8(c.source) << " / " << utf8(c.dictation);
    }
}

// Letters are the first alphabetSize letters from 'a'. A small alphabet makes even unrelated texts
// share many characters.
std::u32string randomText(std::mt19937_64& random, std::size_t length, int alphabetSize) {
    std::uniform_int_distribution<int> letter(0, alphabetSize - 1);
    std::u32string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char32_t>(U'a' + letter(random));
    }
    return text;
}

// Single-character edits at the given rate, as a typist makes them.
std::u32string mutate(std::mt19937_64& random, const std::u32string& text, double rate,
                      const std::u32string& letters) {
    // Each character is edited with probability rate. Kind 0 drops it, 1 keeps it and adds a
    // random letter after it, and 2 swaps it for a random letter, which may be the same one.
    // letters must not be empty, since the draw ranges over 0 to size-1.
    std::bernoulli_distribution edit(rate);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::u32string out;
    for (const char32_t c : text) {
        if (!edit(random)) {
            out += c;
            continue;
        }
        switch (kind(random)) {
        case 0:  // a character left out
            break;
        case 1:  // one typed too many
            out += c;
            out += letters[letter(random)];
            break;
        default:
            out += letters[letter(random)];
        }
    }
    return out;
}

std::size_t randomLength(std::mt19937_64& random) {
    std::uniform_int_distribution<int> band(0, 9);
    const int b = band(random);
    // Band values 0 to 4 (half the draws) cap the length at 20, 5 to 8 cap it at 300 and 9 caps it
    // at 1500. Each length is then drawn uniformly from zero, so empty texts occur too.
    const std::size_t limit = b < 5 ? 20 : b < 9 ? 300 : 1500;
    return std::uniform_int_distribution<std::size_t>(0, limit)(random);
}

TEST(CharAlignment, UnrelatedPairsOverSmallAlphabetsMatchTheMatrixWalk) {
    std::mt19937_64 random(20240601);
    for (int round = 0; round < 1500; ++round) {
        // round % 3 cycles the alphabet through 2, 3 and 4 letters.
        const int alphabetSize = 2 + round % 3;
        const auto source = randomText(random, randomLength(random), alphabetSize);
        const auto dictation = randomText(random, randomLength(random), alphabetSize);
        expectSameAsMatrixWalk(source, dictation);
    }
}

TEST(CharAlignment, TypingErrorPairsMatchTheMatrixWalk) {
    std::mt19937_64 random(7);
    const std::u32string letters = U"abcd ";
    for (int round = 0; round < 400; ++round) {
        // Doubling the length allows sources of up to 3000 characters. The error rate cycles
        // through four values by round % 4.
        const auto source = randomText(random, randomLength(random) * 2, 2 + round % 3);
        const double rate = std::vector<double>{0.005, 0.02, 0.1, 0.3}[round % 4];
        expectSameAsMatrixWalk(source, mutate(random, source, rate, letters));
    }
}

TEST(CharAlignment, LongPairsMatchTheMatrixWalk) {
    std::mt19937_64 random(99);
    struct Shape {
        std::size_t sourceLength;
        std::size_t dictationLength;  // 0: a mutated copy of the source
        double rate;
        int alphabetSize;
    };
    // Near-copies at several error rates, unrelated texts of equal and unequal length, and
    // lopsided pairs such as 5000 against 40 or 3000 against 1.
    const std::vector<Shape> shapes = {
        {4000, 0, 0.01, 2}, {4000, 0, 0.05, 4}, {3000, 0, 0.3, 3},  {3000, 3000, 0, 2},
        {2500, 3500, 0, 4}, {5000, 40, 0, 3},   {40, 5000, 0, 3},   {3000, 0, 0.002, 4},
        {3000, 1, 0, 2},    {1, 3000, 0, 2},
    };
    for (const Shape& shape : shapes) {
        const auto source = randomText(random, shape.sourceLength, shape.alphabetSize);
        // Rate only matters for mutated copies; shapes with a set dictation length use 0.
        const auto dictation = shape.dictationLength == 0
                                   ? mutate(random, source, shape.rate, U"abcd")
                                   : randomText(random, shape.dictationLength, shape.alphabetSize);
        expectSameAsMatrixWalk(source, dictation);
    }
}

TEST(CharAlignment, SkippedAndRepeatedPassagesMatchTheMatrixWalk) {
    std::mt19937_64 random(5);
    const auto text = randomText(random, 3000, 4);
    // 500 + substr(1400) drops characters 500 to 1399, and 2000 + substr(900) types 900 to 1999 a
    // second time.
    const std::vector<std::pair<std::u32string, std::u32string>> pairs = {
        {text, text.substr(0, 500) + text.substr(1400)},           // a passage left out
        {text, text.substr(0, 2000) + text.substr(900)},           // a passage typed twice
        {text, text.substr(700, 1200)},                            // only the middle typed
        {text.substr(1000, 300), text},                            // far more typed than the source
        {text, mutate(random, text.substr(0, 1500), 0.05, U"ab")}, // stopped half-way
    };
    for (const auto& [source, dictation] : pairs) {
        expectSameAsMatrixWalk(source, dictation);
    }
}

// Bands more than a thousand rows deep that stay so for many columns: two
// columns are then computed side by side, and the band's edges, the stored
// column states and the last column must come out as for one at a time.
TEST(CharAlignment, WideBandsMatchTheMatrixWalk) {
    std::mt19937_64 random(23);
    const auto text = randomText(random, 9000, 20);
    const auto other = randomText(random, 3000, 20);
    const std::u32string letters = U"abcdefghijklmnopqrst";
    // Letters in nearly every block of 64 rows beside characters in few.
    std::u32string mixed = randomText(random, 6000, 20);
    std::uniform_int_distribution<int> rare(0, 1999);
    // Every third character becomes one of 2000 code points from 0x4E00, so these seldom repeat
    // while the 20 letters between them repeat often.
    for (std::size_t i = 0; i < mixed.size(); i += 3) {
        mixed[i] = static_cast<char32_t>(0x4E00 + rare(random));
    }
    const std::vector<std::pair<std::u32string, std::u32string>> pairs = {
        {mixed, mutate(random, mixed.substr(0, 2000), 0.03, letters)},              // both kinds
        {text, mutate(random, text.substr(0, 2500), 0.02, letters)},                // stopped early
        {text.substr(0, 6000), mutate(random, text.substr(0, 3001), 0.1, letters)},  // odd length
        {text.substr(0, 6000), mutate(random, text.substr(3000, 2000), 0.02, letters)},  // from the middle
        {text.substr(0, 3000), other},                                                // unrelated
        {text.substr(0, 2500), mutate(random, text.substr(0, 2500), 0.35, letters)},  // many errors
        {text.substr(0, 2000), other + other.substr(0, 1000)},                        // more typed
        {text.substr(0, 1100), mutate(random, text.substr(0, 200), 0.05, letters)},   // barely wide
    };
    for (const auto& [source, dictation] : pairs) {
        expectSameAsMatrixWalk(source, dictation);
    }
}

TEST(CharAlignment, LargeAlphabetsMatchTheMatrixWalk) {
    std::mt19937_64 random(11);
    std::u32string letters;
    // 2000 code points from 0x4E00 and 500 from 0x20000, outside the basic plane. With 2500
    // letters drawn uniformly, a 4000-character source repeats few of them.
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) {
        letters += c;
    }
    for (char32_t c = 0x20000; c < 0x20000 + 500; ++c) {
        letters += c;
    }
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (const double rate : {0.005, 0.03, 0.2}) {
        std::u32string source;
        for (int i = 0; i < 4000; ++i) {
            source += letters[pick(random)];
        }
        expectSameAsMatrixWalk(source, mutate(random, source, rate, letters));
    }
}

// Chinese-like text: thousands of distinct characters with skewed
// frequencies (a few common ones repeat within 64 rows, most are rare), some
// outside the basic plane.
std::u32string chineseLikeText(std::mt19937_64& random, std::size_t length) {
    // A weight of 1/(k+5) makes small k common and the long tail rare. When k ends in 9 the
    // character lies above 0x20000; otherwise it is 0x4E00 + 7k. E.g. k = 9 gives 0x20009 and k =
    // 3 gives 0x4E15.
    std::vector<double> weights(3000);
    for (std::size_t k = 0; k < weights.size(); ++k) {
        weights[k] = 1.0 / static_cast<double>(k + 5);
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::u32string text;
    for (std::size_t i = 0; i < length; ++i) {
        const int k = pick(random);
        text += static_cast<char32_t>(k % 10 == 9 ? 0x20000 + k : 0x4E00 + k * 7);
    }
    return text;
}

TEST(CharAlignment, ChineseShapesMatchTheMatrixWalk) {
    std::mt19937_64 random(8);
    const auto text = chineseLikeText(random, 6000);
    const auto other = chineseLikeText(random, 2500);
    std::u32string typos;
    // Typos are every third code point from 0x4E00, so they overlap the texts' characters only in
    // part.
    for (char32_t c = 0x4E00; c < 0x4E00 + 3000; c += 3) {
        typos += c;
    }
    typos += U"\U00023456";  // in neither text
    const std::vector<std::pair<std::u32string, std::u32string>> pairs = {
        {text.substr(0, 3000), mutate(random, text.substr(0, 3000), 0.02, typos)},
        {text.substr(0, 2500), mutate(random, text.substr(0, 2500), 0.25, typos)},
        {text, mutate(random, text.substr(2800, 300), 0.03, typos)},         // a slice
        {text.substr(0, 2500), other},                                       // unrelated
        {text.substr(0, 4000), mutate(random, text.substr(2000, 2000), 0.03, typos)},  // from the middle
        {text.substr(0, 4000), mutate(random, text.substr(0, 2000), 0.03, typos)},     // stopped half-way
        {text.substr(0, 1500), mutate(random, text.substr(0, 1500) + text.substr(0, 1500), 0.01, typos)},
    };
    for (const auto& [source, dictation] : pairs) {
        expectSameAsMatrixWalk(source, dictation);
    }
}

TEST(CharAlignment, CharactersOutsideTheBasicPlaneAreNeverSplit) {
    const QString source = QStringLiteral("a\U0001F600b\U00020000c");
    const QString dictation = QStringLiteral("a\U0001F603b\U00020000");
    // toCodePoints joins each surrogate pair into one code point. The aligner then replaces the
    // first emoji whole, and the trailing c becomes an insertion.
    const std::u32string s = toCodePoints(source);
    const std::u32string t = toCodePoints(dictation);
    ASSERT_EQ(s, U"a\U0001F600b\U00020000c");
    ASSERT_EQ(t, U"a\U0001F603b\U00020000");
    EXPECT_EQ(utf8(render(align(s, t))), utf8(U"a[\U0001F600/\U0001F603]b\U00020000[+c]"));
    // Two emoji sharing their high surrogate are still two different characters.
    EXPECT_EQ(utf8(render(align(U"\U0001F600", U"\U0001F601"))), utf8(U"[\U0001F600/\U0001F601]"));
}

TEST(CharAlignment, LoneSurrogatesStayCharactersOfTheirOwn) {
    const QChar high(0xD83D);
    const QString text = QString(high) + u'x' + QChar(0xDE00);
    // An unpaired surrogate is kept as its own value, neither dropped nor merged with its
    // neighbour.
    EXPECT_EQ(toCodePoints(text), (std::u32string{0xD83D, U'x', 0xDE00}));
}

// For 20000 characters, between 50 and 1000 calls are expected, each with done rising and never
// above total. In the second run the callback answers false on its tenth call. The result is then
// empty, and the count of exactly 10 shows that no call follows a false.
TEST(CharAlignment, ReportsProgressNowAndThenAndStopsWhenTold) {
    std::mt19937_64 random(3);
    const auto source = randomText(random, 20000, 4);
    const auto dictation = mutate(random, source, 0.05, U"abcd");
    int calls = 0;
    std::int64_t lastDone = -1;
    bool inOrder = true;
    const auto steps = alignCharacters(source, dictation, [&](std::int64_t done, std::int64_t total) {
        ++calls;
        inOrder = inOrder && done > lastDone && done <= total;
        lastDone = done;
        return true;
    });
    ASSERT_TRUE(steps.has_value());
    EXPECT_TRUE(inOrder);
    EXPECT_GE(calls, 50);
    EXPECT_LE(calls, 1000);

    int callsBeforeStop = 0;
    const auto cancelled = alignCharacters(source, dictation, [&](std::int64_t, std::int64_t) {
        // True for calls 1 to 9, false on the 10th.
        return ++callsBeforeStop < 10;
    });
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_EQ(callsBeforeStop, 10);
}

}  // namespace
}  // namespace tingxie
