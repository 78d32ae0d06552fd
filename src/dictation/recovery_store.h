#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace tingxie {

// The folder of the recovery copies: $XDG_STATE_HOME/tingxie, or
// ~/.local/state/tingxie when that variable is unset or not an absolute path.
QString recoveryFolder();

// What a recovery copy keeps of an unsaved dictation.
struct RecoveryContent {
    QString text;           // exactly as the dictation box holds it
    QString dictationFile;  // the file it was loaded from or saved to, or empty
    QString mediaFile;      // the media file name box
    bool operator==(const RecoveryContent&) const = default;
};

// A copy whose program has ended. This program holds its lock until it has
// taken the copy over or moved it aside, so no other start offers it as well.
struct LeftRecoveryCopy {
    QString textPath;
    QDateTime time;  // when it was last written
    RecoveryContent content;
    std::unique_ptr<QLockFile> lock;
};

// "发现上次未保存的听写内容（<time>），是否恢复？"
QString recoveryQuestion(const QDateTime& time);
// The name a copy gets when it is moved aside: "recovered-20261212-213005.txt".
QString recoveredFileName(const QDateTime& time);

// Milliseconds until the copy is written after a change: a short pause in
// typing, but never later than 5 seconds after the first change it lacks.
int recoveryWriteDelay(qint64 msSinceFirstUnwrittenChange);

// The recovery copies in one folder. Each running program has its own copy
// "dictation-<pid>-<ms>": the text as UTF-8 (.txt), the two file names beside
// it (.json) and a lock file (.lock) held while the program runs, so two
// programs never mix their copies and a copy whose lock is free was left by a
// program that ended without saving.
class RecoveryStore {
public:
    explicit RecoveryStore(QString folder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    QString folder() const { return folder_; }
    // This program's copy (the text file); it exists only while written.
    QString copyPath() const;

    // Replaces this program's copy atomically. On failure returns false with
    // a reason in Chinese in *error.
    bool write(const RecoveryContent& content, QString* error);
    // Removes this program's copy, if any.
    void remove();

    // Copies left by programs that have ended, newest first; copies that
    // cannot be read are left where they are.
    std::vector<LeftRecoveryCopy> leftCopies() const;
    // Removes a left copy whose text now lives on in this program's copy.
    static void discard(LeftRecoveryCopy& copy);
    // Moves a left copy aside as recovered-<time>.txt in the same folder
    // (its .json beside it) and returns the new path; empty on failure, with
    // the reason in *error and the copy where it was.
    static QString moveAside(LeftRecoveryCopy& copy, QString* error);

private:
    bool takeSlot(QString* error);

    QString folder_;
    QString slot_;  // path without extension
    std::unique_ptr<QLockFile> lock_;
    RecoveryContent lastNames_;  // file names of the last .json written
    bool namesWritten_ = false;
};

}  // namespace tingxie
