#pragma once

#include <QList>

namespace tingxie {

// Finds the subtitle line due at the play position. While playback moves
// forwards each call searches on from the previous hit, so a tick costs only
// the lines passed since the last one; a backward move (or a standstill)
// searches again from the first line.
class LrcTracker {
public:
    static constexpr int kAdjustStep = 500;
    static constexpr int kAdjustLimit = 32500;

    // The times of a newly loaded file, ascending; the search restarts at its first line.
    void setTimes(QList<qint32> times);
    int lineCount() const { return static_cast<int>(times_.size()); }

    // How many lines are due at playTime + adjust(): the current line is the
    // one before that count (none while the count is 0).
    int process(qint32 playTime);

    // Added to the play position before the search, in milliseconds.
    int adjust() const { return adjust_; }
    // Lines show half a second earlier or later; the adjustment stops at ±32.5 s.
    void showEarlier();
    void showLater();

private:
    QList<qint32> times_;
    qint32 lastPlayTime_ = 0;
    int lastLineIndex_ = 0;
    int adjust_ = 0;
};

}  // namespace tingxie
