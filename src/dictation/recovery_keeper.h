#pragma once

#include "dictation/recovery_store.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace tingxie {

// Keeps this program's recovery copy in step with the dictation: written
// soon after changes (not on every keystroke), at once when asked, and
// removed when nothing is left unsaved.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // What to keep now; nothing when the dictation has no unsaved changes.
    using Snapshot = std::function<std::optional<RecoveryContent>()>;

    RecoveryKeeper(RecoveryStore& store, Snapshot snapshot, QObject* parent = nullptr);

    // The dictation or its file names changed.
    void changed();
    // Brings the copy up to date at once; false when it could not be written.
    bool writeNow();
    // The dictation was saved or given up: its copy goes.
    void discard();

    bool isWritePending() const { return timer_.isActive(); }

signals:
    // The copy could not be written; said once until a write succeeds again.
    void writeFailed(const QString& reason);

private:
    RecoveryStore& store_;
    Snapshot snapshot_;
    QTimer timer_;
    QElapsedTimer firstUnwrittenChange_;
    bool failing_ = false;
};

}  // namespace tingxie
