/*
 * Holds back writes of the recovery copy with one single-shot timer. Each change restarts the
 * timer with a delay from recoveryWriteDelay, counted from the first change not yet written. Its
 * timeout calls writeNow, which writes the snapshot or removes the copy.
 */
#include "dictation/recovery_keeper.h"

namespace tingxie {

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, Snapshot snapshot, QObject* parent)
    : QObject(parent), store_(store), snapshot_(std::move(snapshot))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &RecoveryKeeper::writeNow);
}

void RecoveryKeeper::changed()
{
    // An inactive timer means nothing is pending, so this change opens a new unwritten run.
    if (!timer_.isActive())
        firstUnwrittenChange_.start();
    timer_.start(recoveryWriteDelay(firstUnwrittenChange_.elapsed()));
}

bool RecoveryKeeper::writeNow()
{
    timer_.stop();
    const std::optional<RecoveryContent> content = snapshot_();
    // No unsaved changes, or an empty box, leaves no copy.
    if (!content || content->text.isEmpty()) {
        store_.remove();
        return true;
    }
    QString reason;
    if (!store_.write(*content, &reason)) {
        if (!failing_)
            emit writeFailed(reason);
        failing_ = true;
        return false;
    }
    failing_ = false;
    return true;
}

void RecoveryKeeper::discard()
{
    timer_.stop();
    store_.remove();
}

}  // namespace tingxie
