#include "compare/char_alignment.h"

#include <QChar>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <unordered_map>

// The matrix D(i, j) (i source characters against j typed ones) is computed
// column by column (one column per typed character) in blocks of 64 rows with
// the bit-vector recurrence of Myers and Hyyrö, which yields the vertical and
// horizontal differences of neighbouring cells. Only a band is computed: a
// cell on an optimal path satisfies D(i, j) + |(n - i) - (m - j)| <= d, so
// with any bound k >= d a block is dropped once none of its cells can meet
// that. Cells beyond the band's edge are taken as one more per step away from
// it, never less than their true values; so every cell of an optimal path
// keeps its true value and the walk, which only asks whether a neighbour is
// smaller, decides as on the full matrix. Cheap passes over a narrow band
// (following the cheapest cells, the most promising ones, or starting where
// the dictation's first characters stand in the source) yield an upper bound
// U of d, and k = U (doubled should a pass ever fail). Below a dictation of
// part of its source the band can reach far down through blocks where D just
// rises by one a row; those are kept implied, not computed. The match masks
// are listed per character by the blocks that hold it, so neither time nor
// memory depends on the size of the alphabet. Where the band is wide, two
// columns are computed side by side, the second one block behind the first,
// as the two lanes of one vector. Column states are kept every
// sqrt(1.5 m) columns; the walk recomputes one stretch of columns at a time
// from them, keeping two bits a cell for a window of blocks above its place.

namespace tingxie {

namespace {

using Word = std::uint64_t;
// Two words worked on as one vector.
using Lanes = Word __attribute__((vector_size(16)));
using SignedLanes = std::int64_t __attribute__((vector_size(16)));
constexpr int kBlockRows = 64;
constexpr int kNarrowBlocks = 8;

std::int64_t blocksFor(std::int64_t rows) { return (rows + kBlockRows - 1) / kBlockRows; }

// Characters as small numbers: each distinct source character gets one; a
// typed character missing from the source gets absentId(), equal to nothing.
class Alphabet {
public:
    Alphabet(std::u32string_view source, std::u32string_view dictation) : bmp_(0x10000, -1) {
        sourceIds_.reserve(source.size());
        for (const char32_t c : source) {
            sourceIds_.push_back(idOf(c, true));
        }
        dictationIds_.reserve(dictation.size());
        for (const char32_t c : dictation) {
            dictationIds_.push_back(idOf(c, false));
        }
    }

    int size() const { return size_; }
    int absentId() const { return size_; }
    const std::vector<int>& sourceIds() const { return sourceIds_; }
    const std::vector<int>& dictationIds() const { return dictationIds_; }

private:
    int idOf(char32_t c, bool add) {
        int* slot = nullptr;
        if (c < 0x10000) {
            slot = &bmp_[c];
        } else {
            auto found = others_.find(c);
            if (found == others_.end()) {
                if (!add) {
                    return absentId();
                }
                found = others_.emplace(c, -1).first;
            }
            slot = &found->second;
        }
        if (*slot < 0) {
            if (!add) {
                return absentId();
            }
            *slot = size_++;
        }
        return *slot;
    }

    std::vector<int> bmp_;
    std::unordered_map<char32_t, int> others_;
    std::vector<int> sourceIds_;
    std::vector<int> dictationIds_;
    int size_ = 0;
};

// For each character, the blocks of the source that hold it, in order, each
// with the rows where it stands: at most one entry per source character, so
// the size does not grow with the alphabet. A column of the band finds its
// character's masks by walking that list alongside its blocks.
class MatchMasks {
public:
    explicit MatchMasks(const Alphabet& alphabet) {
        const std::vector<int>& ids = alphabet.sourceIds();
        const std::size_t characters = static_cast<std::size_t>(alphabet.size()) + 1;
        std::vector<std::int32_t> lastBlock(characters, -1);
        begin_.assign(characters + 1, 0);
        for (std::size_t r = 0; r < ids.size(); ++r) {
            const auto block = static_cast<std::int32_t>(r / kBlockRows);
            const auto id = static_cast<std::size_t>(ids[r]);
            if (lastBlock[id] != block) {
                lastBlock[id] = block;
                ++begin_[id + 1];
            }
        }
        for (std::size_t c = 0; c < characters; ++c) {
            begin_[c + 1] += begin_[c] + 1;  // one more for the end mark
        }
        blocks_.assign(begin_[characters], kEnd);
        masks_.assign(begin_[characters], 0);
        std::vector<std::size_t> next(begin_.begin(), begin_.end() - 1);
        std::fill(lastBlock.begin(), lastBlock.end(), -1);
        for (std::size_t r = 0; r < ids.size(); ++r) {
            const auto block = static_cast<std::int32_t>(r / kBlockRows);
            const auto id = static_cast<std::size_t>(ids[r]);
            if (lastBlock[id] != block) {
                lastBlock[id] = block;
                blocks_[next[id]++] = block;
            }
            masks_[next[id] - 1] |= Word{1} << (r % kBlockRows);
        }
        const std::size_t blocks = static_cast<std::size_t>(blocksFor(std::ssize(ids)));
        everyBlockAt_.assign(characters, kNone);
        for (std::size_t c = 0; c < characters; ++c) {
            const std::size_t entries = begin_[c + 1] - begin_[c] - 1;
            if (3 * entries < 2 * blocks) {
                continue;
            }
            everyBlockAt_[c] = everyBlock_.size();
            everyBlock_.resize(everyBlock_.size() + blocks, 0);
            for (std::size_t e = begin_[c]; e < begin_[c + 1] - 1; ++e) {
                everyBlock_[everyBlockAt_[c] + static_cast<std::size_t>(blocks_[e])] = masks_[e];
            }
        }
    }

    // A character found in two blocks of three or more also has its mask for
    // every block (no more room than its list): those masks, else nullptr.
    const Word* everyBlock(int id) const {
        const std::size_t at = everyBlockAt_[static_cast<std::size_t>(id)];
        return at == kNone ? nullptr : everyBlock_.data() + at;
    }

    std::size_t begin(int id) const { return begin_[static_cast<std::size_t>(id)]; }
    // The first entry of id's list at or after `from` whose block is `block` or later.
    std::size_t seek(std::size_t from, std::int64_t block) const {
        while (blocks_[from] < block) {
            ++from;
        }
        return from;
    }
    std::size_t find(int id, std::int64_t block) const {
        const auto first = blocks_.begin() + static_cast<std::ptrdiff_t>(begin(id));
        const auto last = blocks_.begin() + static_cast<std::ptrdiff_t>(begin_[static_cast<std::size_t>(id) + 1] - 1);
        return static_cast<std::size_t>(std::lower_bound(first, last, block) - blocks_.begin());
    }
    // The match mask of `block` if entry is at it; the entry moves past it.
    Word take(std::size_t& entry, std::int64_t block) const {
        const bool here = blocks_[entry] == block;
        const Word mask = here ? masks_[entry] : 0;
        entry += here ? 1 : 0;
        return mask;
    }

private:
    static constexpr std::int32_t kEnd = std::numeric_limits<std::int32_t>::max();
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    std::vector<std::size_t> begin_;
    std::vector<std::int32_t> blocks_;
    std::vector<Word> masks_;
    std::vector<std::size_t> everyBlockAt_;
    std::vector<Word> everyBlock_;
};

class ProgressMeter {
public:
    ProgressMeter(const AlignmentProgress& callback, std::int64_t total)
        : callback_(callback), total_(std::max<std::int64_t>(total, 1)) {
        nextReport_ = step();
    }

    // False when the caller asked to stop.
    bool add(std::int64_t units) {
        done_ += units;
        if (done_ < nextReport_ || !callback_) {
            return true;
        }
        nextReport_ = done_ + step();
        return callback_(std::min(done_, total_), total_);
    }

    void growTotal(std::int64_t units) { total_ += units; }

private:
    std::int64_t step() const { return std::max<std::int64_t>(total_ / 300, 1); }

    const AlignmentProgress& callback_;
    std::int64_t total_;
    std::int64_t done_ = 0;
    std::int64_t nextReport_ = 0;
};

struct BlockState {
    Word pv;             // rows where D rises by one from the row above
    Word mv;             // rows where it falls by one
    std::int64_t score;  // D at the block's last row
};

// Where the walk reads the two bits of each computed cell of one column.
struct ColumnBits {
    std::int64_t bandFirst;   // the column's first block; those above firstBlock were not recorded
    std::int64_t firstBlock;
    std::int64_t lastBlock;   // of those recorded
    std::int64_t plainLast;   // blocks after lastBlock up to here are plain, D one lower than in
                              // the column before: every cell steps up to the one above it
    std::size_t offset;       // into the stretch's word pairs (horizontal, vertical)
};

// The band's column state and the step from one column to the next.
class Band {
public:
    Band(const Alphabet& alphabet, const MatchMasks& masks, std::int64_t n, std::int64_t m)
        : ids_(alphabet.dictationIds()), masks_(masks), n_(n), m_(m), blockCount_(blocksFor(n)),
          blocks_(static_cast<std::size_t>(blockCount_)),
          cursors_(static_cast<std::size_t>(alphabet.size()) + 1),
          cursorRuns_(cursors_.size(), 0) {}

    std::int64_t blockCount() const { return blockCount_; }
    std::int64_t first() const { return first_; }
    std::int64_t last() const { return last_; }
    // Blocks from plainFrom() to last() are plain: D rises by one on every
    // row from the block above on. Their states are not kept, only implied.
    std::int64_t plainFrom() const { return plainFrom_; }
    // The state of a block above plainFrom().
    const BlockState& block(std::int64_t b) const { return blocks_[static_cast<std::size_t>(b)]; }
    BlockState& block(std::int64_t b) { return blocks_[static_cast<std::size_t>(b)]; }
    // D at the last row of any block of the band.
    std::int64_t scoreOf(std::int64_t b) const {
        return b < plainFrom_ ? block(b).score : block(plainFrom_ - 1).score + (b - plainFrom_ + 1) * kBlockRows;
    }

    // Whether plain blocks at the band's bottom are left implied; their bits
    // are then not recorded either.
    void setPlainTail(bool on) { plainTail_ = on; }
    // Bits are recorded from this block down.
    void recordFrom(std::int64_t block) { recordFrom_ = block; }

    // Column 0 (D(i, 0) = i) over blocks [first, last].
    void startAtColumnZero(std::int64_t first, std::int64_t last) {
        ++run_;
        first_ = first;
        last_ = first - 1;
        previousBottom_ = first * kBlockRows;
        for (std::int64_t b = first; b <= last; ++b) {
            appendFresh();
            block(b).score = (b + 1) * kBlockRows;
        }
        plainFrom_ = last_ + 1;
        absorbPlainBlocks();
    }

    // Blocks [first, last] were set from outside.
    void restart(std::int64_t first, std::int64_t last) {
        first_ = first;
        last_ = last;
        plainFrom_ = last + 1;
        ++run_;
    }

    void narrowTo(std::int64_t first, std::int64_t last) {
        if (first >= plainFrom_) {
            spellOut(std::min(first, last_));
        }
        first_ = first;
        last_ = last;
        plainFrom_ = std::min(plainFrom_, last + 1);
    }

    // Computes column j over blocks [from, last()]; rows above `from` are
    // taken as one more than in column j - 1.
    template <bool kRecord>
    void computeColumn(std::int64_t j, std::int64_t from, std::vector<Word>* bits) {
        if (beginColumn(j, from)) {
            finishColumn<kRecord>(bits);
        }
    }

    // Starts column j at block `from`; false when the band jumps below all
    // its rows, which leaves extend() to fill it.
    bool beginColumn(std::int64_t j, std::int64_t from) {
        id_ = ids_[static_cast<std::size_t>(j - 1)];
        entry_ = entryAt(id_, from);
        carryUp_ = 1;
        carryDown_ = 0;
        if (from > last_) {
            previousBottom_ = scoreOf(last_) + (from - 1 - last_) * kBlockRows;
            first_ = from;
            last_ = from - 1;
            plainFrom_ = from;
            return false;
        }
        if (from >= plainFrom_) {
            spellOut(from);
        }
        first_ = from;
        next_ = from;
        return true;
    }

    // The next block of the column begun, one above plainFrom().
    void computeNextBlock() {
        advanceBlock<false>(block(next_), masks_.take(entry_, next_), carryUp_, carryDown_, nullptr);
        ++next_;
    }

    // The rest of the column begun.
    template <bool kRecord>
    void finishColumn(std::vector<Word>* bits) {
        Word up = carryUp_;
        Word down = carryDown_;
        for (std::int64_t b = next_; b < plainFrom_; ++b) {
            advanceBlock<kRecord>(block(b), masks_.take(entry_, b), up, down, recording(b, bits));
        }
        // A plain block stays plain, one lower, when D falls by one from the
        // previous column at the row above it; so does every block below.
        for (; plainFrom_ <= last_ && down == 0; ++plainFrom_) {
            BlockState& s = block(plainFrom_);
            const std::int64_t before = block(plainFrom_ - 1).score - static_cast<std::int64_t>(up);
            s = {~Word{0}, 0, before + kBlockRows};
            advanceBlock<kRecord>(s, masks_.take(entry_, plainFrom_), up, down, recording(plainFrom_, bits));
        }
        if (plainFrom_ <= last_) {
            entry_ = masks_.seek(entry_, last_ + 1);
        }
        carryUp_ = up;
        carryDown_ = down;
        absorbPlainBlocks();
        previousBottom_ = scoreOf(last_) - carry();
    }

    // Where the next column stands while it is computed alongside this one.
    struct Follower {
        int id;
        std::size_t entry;
        Word up;
        Word down;
        std::int64_t next;
    };

    // Column j, to be computed one block behind the column begun, from block
    // `from`, which that column has already passed.
    Follower beginFollower(std::int64_t j, std::int64_t from) {
        const int id = ids_[static_cast<std::size_t>(j - 1)];
        return {id, entryAt(id, from), 1, 0, from};
    }

    // Computes the column begun down to block stop - 1 and the follower one
    // block behind it, as the two lanes of one vector: lane 0 the column
    // begun at block b, lane 1 the follower at block b - 1, which takes lane
    // 0's result of the step before. Blocks up to held() then hold the
    // follower's states.
    void computeAlongside(Follower& follower, std::int64_t stop) {
        const BlockState& start = block(next_ - 1);
        Word passedPv = start.pv;
        Word passedMv = start.mv;
        std::int64_t passedScore = start.score;
        Lanes up = {carryUp_, follower.up};
        Lanes down = {carryDown_, follower.down};
        std::size_t nextEntry = follower.entry;
        const Word* everyBlock = masks_.everyBlock(id_);
        const Word* nextEveryBlock = masks_.everyBlock(follower.id);
        for (std::int64_t b = next_; b < stop; ++b) {
            const BlockState& in = block(b);
            Lanes pv = {in.pv, passedPv};
            Lanes mv = {in.mv, passedMv};
            Lanes match;
            match[0] = everyBlock != nullptr ? everyBlock[b] : masks_.take(entry_, b);
            match[1] = nextEveryBlock != nullptr ? nextEveryBlock[b - 1] : masks_.take(nextEntry, b - 1);
            const Lanes xv = match | mv;
            const Lanes eq = match | down;
            const Lanes xh = (((eq & pv) + pv) ^ pv) | eq;
            const Lanes ph = mv | ~(xh | pv);
            const Lanes mh = pv & xh;
            const Lanes phIn = (ph << 1) | up;
            const Lanes mhIn = (mh << 1) | down;
            up = ph >> 63;
            down = mh >> 63;
            pv = mhIn | ~(xv | phIn);
            mv = phIn & xv;
            const SignedLanes score = SignedLanes{in.score, passedScore} + SignedLanes(up) - SignedLanes(down);
            block(b - 1) = {pv[1], mv[1], score[1]};
            passedPv = pv[0];
            passedMv = mv[0];
            passedScore = score[0];
        }
        block(stop - 1) = {passedPv, passedMv, passedScore};
        if (everyBlock != nullptr) {
            entry_ = masks_.find(id_, stop);
        }
        if (nextEveryBlock != nullptr) {
            nextEntry = masks_.find(follower.id, stop - 1);
        }
        carryUp_ = up[0];
        carryDown_ = down[0];
        next_ = stop;
        follower = {follower.id, nextEntry, up[1], down[1], stop - 1};
        held_ = stop - 2;
    }

    // The follower becomes the column begun, once the one before is done.
    void resume(const Follower& follower) {
        entry_ = follower.entry;
        carryUp_ = follower.up;
        carryDown_ = follower.down;
        next_ = follower.next;
        id_ = follower.id;
        held_ = -1;
    }

    // Blocks up to here already hold the next column: left as they are.
    std::int64_t held() const { return held_; }

    // Adds block last() + 1 to the column just computed; column j - 1 is
    // taken as rising by one a row below the rows it had.
    template <bool kRecord>
    void extend(std::vector<Word>* bits) {
        if (plainFrom_ <= last_ && carryDown_ == 1) {  // plain, one lower: see computeColumn()
            ++last_;
            previousBottom_ += kBlockRows;
            entry_ = masks_.seek(entry_, last_ + 1);
            return;
        }
        spellOut(last_);
        appendFresh();
        plainFrom_ = last_ + 1;
        step<kRecord>(last_, bits);
        absorbPlainBlocks();
        previousBottom_ = scoreOf(last_) - carry();
    }

    // D at row n of column j, valid when the last block is in the band.
    std::int64_t distanceAtEnd() const {
        const std::int64_t b = blockCount_ - 1;
        const BlockState s = b < plainFrom_ ? block(b) : BlockState{~Word{0}, 0, scoreOf(b)};
        const std::int64_t used = n_ - (blockCount_ - 1) * kBlockRows;
        const Word padding = used == kBlockRows ? 0 : ~Word{0} << used;
        return s.score - std::popcount(s.pv & padding) + std::popcount(s.mv & padding);
    }

    // How far D(i, j) + |(n - i) - (m - j)| can fall inside block b: D drops by
    // at most one a row upwards.
    std::int64_t lowestPromise(std::int64_t b, std::int64_t j) const {
        const std::int64_t bottom = (b + 1) * kBlockRows;
        const std::int64_t c = (n_ - bottom) - (m_ - j);
        return scoreOf(b) - (kBlockRows - 1) + std::abs(kBlockRows - 1 + c);
    }

    // D(i, j) + |(n - i) - (m - j)| at the last row of block b.
    std::int64_t promiseBelow(std::int64_t b, std::int64_t j) const {
        const std::int64_t bottom = (b + 1) * kBlockRows;
        return scoreOf(b) + std::abs((n_ - bottom) - (m_ - j));
    }

private:
    // Keeps blocks up to `last` with their states.
    void spellOut(std::int64_t last) {
        for (; plainFrom_ <= last; ++plainFrom_) {
            block(plainFrom_) = {~Word{0}, 0, block(plainFrom_ - 1).score + kBlockRows};
        }
    }

    void absorbPlainBlocks() {
        if (!plainTail_) {
            return;
        }
        while (plainFrom_ - 1 > first_ && plainFrom_ - 2 > held_) {
            const BlockState& s = block(plainFrom_ - 1);
            if (s.pv != ~Word{0} || s.mv != 0 || s.score != block(plainFrom_ - 2).score + kBlockRows) {
                break;
            }
            --plainFrom_;
        }
    }

    void appendFresh() {
        ++last_;
        previousBottom_ += kBlockRows;
        BlockState& s = block(last_);
        s.pv = ~Word{0};
        s.mv = 0;
        s.score = previousBottom_;
    }

    // The band's first block only moves down between restarts, so each
    // character's place in its list only moves forward within a run.
    std::size_t entryAt(int id, std::int64_t block) {
        const auto c = static_cast<std::size_t>(id);
        if (cursorRuns_[c] != run_) {
            cursorRuns_[c] = run_;
            cursors_[c] = masks_.find(id, block);
        } else {
            cursors_[c] = masks_.seek(cursors_[c], block);
        }
        return cursors_[c];
    }

    template <bool kRecord>
    void step(std::int64_t b, std::vector<Word>* bits) {
        Word up = carryUp_;
        Word down = carryDown_;
        advanceBlock<kRecord>(block(b), masks_.take(entry_, b), up, down, recording(b, bits));
        carryUp_ = up;
        carryDown_ = down;
    }

    // One block of one column. D(row above the block, j) - D(that row, j - 1)
    // comes in, and the same for the block's last row goes out, as two bits:
    // up (+1) and down (-1).
    template <bool kRecord>
    static void advanceBlock(BlockState& s, Word match, Word& up, Word& down,
                             std::vector<Word>* bits) {
        const Word xv = match | s.mv;
        const Word eq = match | down;
        const Word xh = (((eq & s.pv) + s.pv) ^ s.pv) | eq;
        const Word ph = s.mv | ~(xh | s.pv);
        const Word mh = s.pv & xh;
        const Word phIn = (ph << 1) | up;
        const Word mhIn = (mh << 1) | down;
        up = ph >> 63;
        down = mh >> 63;
        s.pv = mhIn | ~(xv | phIn);
        s.mv = phIn & xv;
        s.score += static_cast<std::int64_t>(up) - static_cast<std::int64_t>(down);
        if constexpr (kRecord) {
            if (bits != nullptr) {
                bits->push_back(ph);
                bits->push_back(s.pv);
            }
        }
    }

    std::vector<Word>* recording(std::int64_t b, std::vector<Word>* bits) const {
        return b >= recordFrom_ ? bits : nullptr;
    }

    std::int64_t carry() const {
        return static_cast<std::int64_t>(carryUp_) - static_cast<std::int64_t>(carryDown_);
    }

    const std::vector<int>& ids_;
    const MatchMasks& masks_;
    std::int64_t n_;
    std::int64_t m_;
    std::int64_t blockCount_;
    std::vector<BlockState> blocks_;
    std::int64_t first_ = 0;
    std::int64_t last_ = -1;
    std::int64_t plainFrom_ = 0;
    bool plainTail_ = false;
    std::int64_t recordFrom_ = 0;
    std::int64_t previousBottom_ = 0;  // D at the last row of last() in the previous column
    std::vector<std::size_t> cursors_;       // per character: its entry at the band's first block
    std::vector<std::uint64_t> cursorRuns_;  // the run in which that cursor was set
    std::uint64_t run_ = 0;
    std::size_t entry_ = 0;  // the column's character at the block being computed
    int id_ = 0;             // the character of the column begun
    std::int64_t next_ = 0;  // the block of the column begun to compute next
    std::int64_t held_ = -1;
    Word carryUp_ = 1;
    Word carryDown_ = 0;
};

struct Texts {
    std::u32string_view source;
    std::u32string_view dictation;
    std::int64_t n() const { return std::ssize(source); }
    std::int64_t m() const { return std::ssize(dictation); }
};

// Which cells a narrow band follows: the smallest D, or the smallest D plus
// the least the rest can cost (the lowest of equals), which finds a dictation
// that starts far down the source.
enum class Follow { Smallest, MostPromising };

// The block of the source where the dictation's first 64 characters are found
// with the fewest edits (the first such place): a dictation of a passage from
// the middle starts there.
std::int64_t seedBlock(const Alphabet& alphabet) {
    const std::vector<int>& typed = alphabet.dictationIds();
    const std::size_t length = std::min<std::size_t>(typed.size(), kBlockRows);
    std::vector<Word> pattern(static_cast<std::size_t>(alphabet.size()) + 1, 0);
    for (std::size_t r = 0; r < length; ++r) {
        pattern[static_cast<std::size_t>(typed[r])] |= Word{1} << r;
    }
    const Word lastRow = Word{1} << (length - 1);
    Word pv = ~Word{0};
    Word mv = 0;
    auto score = static_cast<std::int64_t>(length);
    std::int64_t best = score;
    std::int64_t bestEnd = 0;
    const std::vector<int>& source = alphabet.sourceIds();
    for (std::size_t p = 0; p < source.size(); ++p) {
        const Word eq = pattern[static_cast<std::size_t>(source[p])];
        const Word xv = eq | mv;
        const Word xh = (((eq & pv) + pv) ^ pv) | eq;
        Word ph = mv | ~(xh | pv);
        Word mh = pv & xh;
        score += (ph & lastRow) ? 1 : (mh & lastRow) ? -1 : 0;
        ph <<= 1;  // the match may start anywhere: row 0 stays 0
        mh <<= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
        if (score < best) {
            best = score;
            bestEnd = static_cast<std::int64_t>(p) + 1;
        }
    }
    return std::max<std::int64_t>(bestEnd - static_cast<std::int64_t>(length) - best, 0) / kBlockRows;
}

// An upper bound of the distance: D at the end of a band of a few blocks that
// starts at block `start` and moves down to keep the cells it follows in its
// upper half (and is forced to reach row n).
std::optional<std::int64_t> narrowBound(const Texts& texts, const Alphabet& alphabet,
                                        const MatchMasks& masks, Follow follow, std::int64_t start,
                                        ProgressMeter& meter) {
    const std::int64_t n = texts.n();
    const std::int64_t m = texts.m();
    const std::int64_t width = std::min<std::int64_t>(blocksFor(n), kNarrowBlocks);
    Band band(alphabet, masks, n, m);
    const std::int64_t lastStart = band.blockCount() - width;
    std::int64_t from = std::min(start, lastStart);
    band.startAtColumnZero(from, from + width - 1);
    for (std::int64_t j = 1; j <= m; ++j) {
        from = std::max(from, lastStart - (m - j));  // row n must be in reach
        band.computeColumn<false>(j, from, nullptr);
        while (band.last() < from + width - 1) {
            band.extend<false>(nullptr);
        }
        std::int64_t best = from;
        if (follow == Follow::Smallest) {
            for (std::int64_t b = from + 1; b <= band.last(); ++b) {
                best = band.block(b).score < band.block(best).score ? b : best;
            }
        } else {
            for (std::int64_t b = from + 1; b <= band.last(); ++b) {
                best = band.promiseBelow(b, j) <= band.promiseBelow(best, j) ? b : best;
            }
        }
        from = std::clamp(best - width / 2 + 1, from, lastStart);
        if (!meter.add(1)) {
            return std::nullopt;
        }
    }
    return band.distanceAtEnd();
}

// The exact band for a bound k: computes every column once, keeping column
// states at checkpoints, then replays one stretch of columns at a time.
class ExactBand {
public:
    enum class Outcome { Done, TooSmall, Cancelled };

    ExactBand(const Texts& texts, const Alphabet& alphabet, const MatchMasks& masks, std::int64_t k)
        : texts_(texts), k_(k),
          band_(alphabet, masks, texts.n(), texts.m()),
          stretch_(std::max<std::int64_t>(
              64, static_cast<std::int64_t>(std::sqrt(1.5 * static_cast<double>(texts.m()))))) {}

    std::int64_t stretchLength() const { return stretch_; }
    // The edit distance, once run() is done.
    std::int64_t distance() const { return distance_; }
    std::int64_t stretchCount() const { return (texts_.m() + stretch_ - 1) / stretch_; }

    Outcome run(ProgressMeter& meter, std::int64_t unitsPerColumn) {
        blockLimit_ = band_.blockCount();
        band_.setPlainTail(true);
        startColumnZero();
        for (std::int64_t j = 1; j <= texts_.m();) {
            const std::int64_t columns = pairable(j) ? 2 : 1;
            if (!(columns == 2 ? advancePair(j) : advance<false>(j, nullptr))) {
                return Outcome::TooSmall;
            }
            j += columns;
            if ((j - 1) % stretch_ == 0) {
                saveCheckpoint();
            }
            if (!meter.add(unitsPerColumn * columns)) {
                return Outcome::Cancelled;
            }
        }
        const bool reachedEnd = band_.last() == band_.blockCount() - 1;
        distance_ = reachedEnd ? band_.distanceAtEnd() : k_ + 1;
        return distance_ <= k_ ? Outcome::Done : Outcome::TooSmall;
    }

    // Recomputes the columns of stretch s (columns s * length + 1 onwards)
    // down to block lastBlock, recording both bits of the computed cells of
    // the blocks at most window() above it. Rows below never change the rows
    // above them.
    void replay(std::int64_t s, std::int64_t lastBlock, std::vector<ColumnBits>* columns,
                std::vector<Word>* bits) {
        const Checkpoint& saved = checkpoints_[static_cast<std::size_t>(s)];
        blockLimit_ = std::max(lastBlock, saved.first) + 1;
        const std::int64_t recordFrom = std::max<std::int64_t>(lastBlock - window() + 1, 0);
        band_.recordFrom(recordFrom);
        restoreCheckpoint(saved, std::min(saved.last, blockLimit_ - 1));
        columns->clear();
        bits->clear();
        const std::int64_t begin = s * stretch_ + 1;
        const std::int64_t end = std::min(texts_.m(), (s + 1) * stretch_);
        for (std::int64_t j = begin; j <= end; ++j) {
            const std::size_t offset = bits->size();
            const std::int64_t from = band_.first();
            advance<true>(j, bits);
            const std::int64_t firstRecorded = std::max(from, recordFrom);
            const std::int64_t recorded = firstRecorded + static_cast<std::int64_t>((bits->size() - offset) / 2) - 1;
            columns->push_back({from, firstRecorded, recorded, std::max(recorded, band_.last()), offset});
        }
    }

    // Blocks recorded above the walk's: about 16 MB of bits for a stretch.
    std::int64_t window() const { return std::max<std::int64_t>((std::int64_t{1} << 20) / stretch_, 16); }

private:
    struct Checkpoint {
        std::int64_t first;
        std::int64_t last;
        std::size_t offset;
    };

    void startColumnZero() {
        checkpoints_.clear();
        states_.clear();
        std::int64_t last = 0;
        while (last + 1 < band_.blockCount() && promiseAtColumnZero((last + 1) * kBlockRows) <= k_) {
            ++last;
        }
        band_.startAtColumnZero(0, last);
        saveCheckpoint();
    }

    std::int64_t promiseAtColumnZero(std::int64_t row) const {
        return row + std::abs((texts_.n() - row) - texts_.m());
    }

    // A block where D rises by one on every row, from the block above's last
    // row on: far from the path, where the band can be widest, most are so.
    static bool isPlain(const BlockState& s, const BlockState& above) {
        return s.pv == ~Word{0} && s.mv == 0 && s.score == above.score + kBlockRows;
    }

    // A run of plain blocks is kept as one state whose both masks are full
    // (no real state has that) and whose score is the run's length.
    static bool isRun(const BlockState& s) { return (s.pv & s.mv) != 0; }

    void saveCheckpoint() {
        checkpoints_.push_back({band_.first(), band_.last(), states_.size()});
        states_.push_back(band_.block(band_.first()));
        for (std::int64_t b = band_.first() + 1; b <= band_.last(); ++b) {
            if (b < band_.plainFrom() && !isPlain(band_.block(b), band_.block(b - 1))) {
                states_.push_back(band_.block(b));
            } else if (isRun(states_.back())) {
                ++states_.back().score;
            } else {
                states_.push_back({~Word{0}, ~Word{0}, 1});
            }
        }
    }

    void restoreCheckpoint(const Checkpoint& saved, std::int64_t last) {
        std::size_t next = saved.offset;
        for (std::int64_t b = saved.first; b <= last; ++next) {
            const BlockState& s = states_[next];
            if (!isRun(s)) {
                band_.block(b++) = s;
                continue;
            }
            for (std::int64_t r = 0; r < s.score && b <= last; ++r, ++b) {
                band_.block(b) = {~Word{0}, 0, band_.block(b - 1).score + kBlockRows};
            }
        }
        band_.restart(saved.first, last);
    }

    // Column j, then the band for the next column: a block stays while one of
    // its rows, or the row just above it, may lie on an optimal path.
    template <bool kRecord>
    bool advance(std::int64_t j, std::vector<Word>* bits) {
        band_.computeColumn<kRecord>(j, band_.first(), bits);
        return reshape<kRecord>(j, bits, false);
    }

    // The band after column j. With its first block settled, the blocks up to
    // band_.held() may already hold column j + 1 and are neither read nor cut.
    template <bool kRecord>
    bool reshape(std::int64_t j, std::vector<Word>* bits, bool firstSettled) {
        while (band_.last() + 1 < blockLimit_ && band_.promiseBelow(band_.last(), j) <= k_) {
            band_.extend<kRecord>(bits);
        }
        std::int64_t first = band_.first();
        std::int64_t last = band_.last();
        while (last > first && last - 1 > band_.held() && band_.lowestPromise(last, j) > k_
               && band_.promiseBelow(last - 1, j) > k_) {
            --last;
        }
        if (firstSettled) {
            band_.narrowTo(first, last);
            return true;
        }
        while (first < last && band_.lowestPromise(first, j) > k_ && !rowZeroKept(first, j)) {
            ++first;
        }
        band_.narrowTo(first, last);
        return band_.lowestPromise(first, j) <= k_ || rowZeroKept(first, j);
    }

    bool rowZeroKept(std::int64_t first, std::int64_t j) const {
        return first == 0 && j + std::abs(texts_.n() - (texts_.m() - j)) <= k_;
    }

    // Whether columns j and j + 1 can be computed side by side: the band is
    // wide, and no column state is to be kept between them.
    bool pairable(std::int64_t j) const {
        return j < texts_.m() && j % stretch_ != 0 && band_.plainFrom() - band_.first() >= kPairedBlocks;
    }

    // Columns j and j + 1 as two advance() calls, but the second follows the
    // first one block behind, from the first block kept for it.
    bool advancePair(std::int64_t j) {
        const std::int64_t stop = band_.plainFrom();
        band_.beginColumn(j, band_.first());
        std::int64_t first = band_.first();
        band_.computeNextBlock();
        while (band_.lowestPromise(first, j) > k_ && !rowZeroKept(first, j)) {
            if (first + 3 >= stop) {
                band_.finishColumn<false>(nullptr);
                return reshape<false>(j, nullptr, false) && advance<false>(j + 1, nullptr);
            }
            ++first;
            band_.computeNextBlock();
        }
        Band::Follower follower = band_.beginFollower(j + 1, first);
        band_.computeAlongside(follower, stop);
        band_.finishColumn<false>(nullptr);
        band_.narrowTo(first, band_.last());
        reshape<false>(j, nullptr, true);
        band_.resume(follower);
        band_.finishColumn<false>(nullptr);
        return reshape<false>(j + 1, nullptr, false);
    }

    static constexpr std::int64_t kPairedBlocks = 16;

    const Texts& texts_;
    std::int64_t k_;
    Band band_;
    std::int64_t stretch_;
    std::vector<Checkpoint> checkpoints_;
    std::vector<BlockState> states_;
    std::int64_t blockLimit_ = 0;  // blocks from here down are left out
    std::int64_t distance_ = 0;
};

std::vector<AlignmentStep> onlyInsertions(std::u32string_view source) {
    std::vector<AlignmentStep> steps;
    steps.reserve(source.size());
    for (const char32_t c : source) {
        steps.push_back({AlignmentKind::Insertion, c, 0});
    }
    return steps;
}

std::vector<AlignmentStep> onlyDeletions(std::u32string_view dictation) {
    std::vector<AlignmentStep> steps;
    steps.reserve(dictation.size());
    for (const char32_t c : dictation) {
        steps.push_back({AlignmentKind::Deletion, 0, c});
    }
    return steps;
}

// Walks back from (n, m), one stretch of columns at a time, last stretch first.
std::optional<std::vector<AlignmentStep>> walkBack(const Texts& texts, ExactBand& band,
                                                   ProgressMeter& meter, std::int64_t unitsPerColumn) {
    std::vector<AlignmentStep> steps;
    // Each step but a deletion takes a source character, and there are at
    // most d deletions; the same the other way round.
    steps.reserve(static_cast<std::size_t>(std::min(texts.n(), texts.m()) + band.distance()));
    std::vector<ColumnBits> columns;
    std::vector<Word> bits;
    std::int64_t i = texts.n();
    std::int64_t j = texts.m();
    for (std::int64_t s = band.stretchCount() - 1; s >= 0 && i > 0; --s) {
        band.replay(s, (i - 1) / kBlockRows, &columns, &bits);
        const std::int64_t before = s * band.stretchLength();
        for (; j > before && i > 0;) {
            const char32_t typed = texts.dictation[static_cast<std::size_t>(j - 1)];
            const char32_t wanted = texts.source[static_cast<std::size_t>(i - 1)];
            const ColumnBits& column = columns[static_cast<std::size_t>(j - before - 1)];
            const std::int64_t b = (i - 1) / kBlockRows;
            const Word bit = Word{1} << ((i - 1) % kBlockRows);
            if (b < column.firstBlock && column.firstBlock > column.bandFirst) {
                band.replay(s, b, &columns, &bits);  // the walk rose above the recorded blocks
                continue;
            }
            if (b < column.firstBlock || b > column.plainLast) {
                throw std::logic_error("alignment walk left the computed band");
            }
            const std::size_t at = column.offset + 2 * static_cast<std::size_t>(b - column.firstBlock);
            if (b > column.lastBlock) {
                steps.push_back({AlignmentKind::Insertion, wanted, 0});
                --i;
            } else if (bits[at] & bit) {
                steps.push_back({AlignmentKind::Deletion, 0, typed});
                --j;
            } else if (bits[at + 1] & bit) {
                steps.push_back({AlignmentKind::Insertion, wanted, 0});
                --i;
            } else {
                steps.push_back({wanted == typed ? AlignmentKind::Match : AlignmentKind::Replacement,
                                 wanted, typed});
                --i;
                --j;
            }
        }
        if (!meter.add(unitsPerColumn * (std::min(texts.m(), before + band.stretchLength()) - before))) {
            return std::nullopt;
        }
    }
    for (; j > 0; --j) {
        steps.push_back({AlignmentKind::Deletion, 0, texts.dictation[static_cast<std::size_t>(j - 1)]});
    }
    for (; i > 0; --i) {
        steps.push_back({AlignmentKind::Insertion, texts.source[static_cast<std::size_t>(i - 1)], 0});
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

}  // namespace

std::u32string toCodePoints(QStringView text) {
    std::u32string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            result.push_back(c.unicode());
        }
    }
    return result;
}

std::optional<std::vector<AlignmentStep>> alignCharacters(std::u32string_view source,
                                                          std::u32string_view dictation,
                                                          const AlignmentProgress& progress) {
    if (dictation.empty()) {
        return onlyInsertions(source);
    }
    if (source.empty()) {
        return onlyDeletions(dictation);
    }
    const Texts texts{source, dictation};
    const Alphabet alphabet(source, dictation);
    std::vector<std::pair<Follow, std::int64_t>> narrowPasses = {{Follow::Smallest, 0},
                                                                  {Follow::MostPromising, 0}};
    if (const std::int64_t seed = seedBlock(alphabet); seed >= kNarrowBlocks) {
        narrowPasses.emplace_back(Follow::Smallest, seed);  // else the first pass starts there already
    }
    constexpr std::int64_t kNarrowUnits = 1;
    constexpr std::int64_t kBandUnits = 4;
    ProgressMeter meter(progress, texts.m() * (std::ssize(narrowPasses) * kNarrowUnits + 2 * kBandUnits));
    const MatchMasks masks(alphabet);
    std::int64_t bound = std::numeric_limits<std::int64_t>::max();
    for (const auto& [follow, start] : narrowPasses) {
        const std::optional<std::int64_t> found = narrowBound(texts, alphabet, masks, follow, start, meter);
        if (!found) {
            return std::nullopt;
        }
        bound = std::min(bound, *found);
    }
    // A pass with k below d may only fail near the end, after costing as
    // much as one at d, so the first pass takes the upper bound as it is.
    for (std::int64_t k = std::max<std::int64_t>(bound, 1);; k *= 2) {
        ExactBand band(texts, alphabet, masks, k);
        switch (band.run(meter, kBandUnits)) {
        case ExactBand::Outcome::Cancelled:
            return std::nullopt;
        case ExactBand::Outcome::Done:
            return walkBack(texts, band, meter, kBandUnits);
        case ExactBand::Outcome::TooSmall:
            meter.growTotal(texts.m() * kBandUnits);
            break;
        }
    }
}

}  // namespace tingxie
