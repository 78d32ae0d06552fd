#pragma once

#include "dictation/recovery_keeper.h"
#include "dictation/recovery_store.h"

#include <QObject>

namespace tingxie {

class FrmMain;

// The recovery copy of the main window's dictation: kept while it has
// unsaved changes, offered back at the next start when the program ended
// without saving it.
class DictationRecovery : public QObject {
    Q_OBJECT
public:
    DictationRecovery(FrmMain& window, const QString& folder);

    // Asks about each copy that an ended program left, newest first: Yes
    // puts it into the dictation box (and stops asking; the others are moved
    // aside), No moves it aside as recovered-<time>.txt.
    void offerLeftCopies();

    // Brings the copy up to date at once.
    bool writeNow();
    // The program is about to end: the keys that have already arrived count.
    void writeBeforeTheEnd();
    // The user has given up the unsaved text or saved it: the copy goes.
    void discard();

    RecoveryStore& store() { return store_; }
    RecoveryKeeper& keeper() { return keeper_; }

private:
    std::optional<RecoveryContent> snapshot() const;
    void restore(LeftRecoveryCopy& copy);
    void moveAside(LeftRecoveryCopy& copy);

    FrmMain& window_;
    RecoveryStore store_;
    RecoveryKeeper keeper_;
};

}  // namespace tingxie
