/*
 * Keeps the recovery copies on disk. Each store takes one slot name from the pid, the time in ms
 * and a counter within the process. Its first write creates the folder and locks the slot's .lock
 * file, which stays held for the store's life, so other programs can test the lock to tell a live
 * copy from a left one. Text and names are written with writeFileAtomically, the .json only when
 * the names change. leftCopies locks each free foreign slot it reads and passes the lock on inside
 * its LeftRecoveryCopy; discard or moveAside releases it.
 */
#include "dictation/recovery_store.h"

#include "app/text_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

#include <algorithm>
#include <atomic>

namespace tingxie {

namespace {

// kQuietMs is the pause after a change; kLatestMs is the most time allowed since the first
// unwritten change.
constexpr int kQuietMs = 1000;
constexpr int kLatestMs = 5000;

const QString kTextSuffix = QStringLiteral(".txt");
const QString kNamesSuffix = QStringLiteral(".json");
const QString kLockSuffix = QStringLiteral(".lock");

// The lock of a copy: free only when its program has ended. Its age does not
// count, a program may run for days.
std::unique_ptr<QLockFile> lockFor(const QString& slot)
{
    auto lock = std::make_unique<QLockFile>(slot + kLockSuffix);
    lock->setStaleLockTime(0);
    return lock;
}

QString slotOf(const QString& textPath)
{
    // Example: ".../dictation-12-34-1.txt" gives ".../dictation-12-34-1".
    return textPath.chopped(kTextSuffix.size());
}

QByteArray namesJson(const RecoveryContent& content)
{
    const QJsonObject names{{QStringLiteral("dictation"), content.dictationFile},
                            {QStringLiteral("media"), content.mediaFile}};
    return QJsonDocument(names).toJson();
}

void readNames(const QString& path, RecoveryContent* content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A missing or broken .json parses to an empty object, so both names come back empty.
    const QJsonObject names = QJsonDocument::fromJson(file.readAll()).object();
    content->dictationFile = names.value(QStringLiteral("dictation")).toString();
    content->mediaFile = names.value(QStringLiteral("media")).toString();
}

}  // namespace

QString recoveryFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/tingxie"));
}

QString recoveryQuestion(const QDateTime& time)
{
    return QStringLiteral("发现上次未保存的听写内容（") + time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
           + QStringLiteral("），是否恢复？");
}

QString recoveredFileName(const QDateTime& time)
{
    return QStringLiteral("recovered-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss")) + kTextSuffix;
}

namespace {

// Two stores made in one millisecond by one process still keep apart.
int nextStoreNumber()
{
    // Atomic, so stores made on different threads still get distinct numbers; the first one is 1.
    static std::atomic<int> number{0};
    return ++number;
}

}  // namespace

int recoveryWriteDelay(qint64 msSinceFirstUnwrittenChange)
{
    // Example: 300 ms after the first unwritten change, 5000 - 300 = 4700 is clamped to 1000; at
    // 4600 ms the delay is 400; past 5000 ms it is 0, so the write happens on the next timer pass.
    return static_cast<int>(std::clamp<qint64>(kLatestMs - msSinceFirstUnwrittenChange, 0, kQuietMs));
}

RecoveryStore::RecoveryStore(QString folder)
    : folder_(std::move(folder)),
      slot_(QDir(folder_).filePath(QStringLiteral("dictation-%1-%2-%3")
                                       .arg(QCoreApplication::applicationPid())
                                       .arg(QDateTime::currentMSecsSinceEpoch())
                                       .arg(nextStoreNumber())))
{
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::copyPath() const
{
    return slot_ + kTextSuffix;
}

bool RecoveryStore::takeSlot(QString* error)
{
    // Already locked by an earlier write in this store.
    if (lock_)
        return true;
    if (!QFileInfo::exists(folder_)) {
        if (!QDir().mkpath(folder_)) {
            *error = QStringLiteral("无法创建文件夹：") + folder_;
            return false;
        }
        // Unsaved dictations are nobody else's business.
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    auto lock = lockFor(slot_);
    // tryLock(0) returns at once instead of waiting for the holder.
    if (!lock->tryLock(0)) {
        *error = QStringLiteral("无法锁定：") + slot_ + kLockSuffix;
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

bool RecoveryStore::write(const RecoveryContent& content, QString* error)
{
    if (!takeSlot(error))
        return false;
    // The .json is written on the first write after construction or remove, and again whenever
    // either name differs from the last one written.
    const bool namesChanged = !namesWritten_ || content.dictationFile != lastNames_.dictationFile
                              || content.mediaFile != lastNames_.mediaFile;
    if (namesChanged) {
        if (!writeFileAtomically(slot_ + kNamesSuffix, namesJson(content), error))
            return false;
        // The text is copied into lastNames_ too, but only the names are compared.
        lastNames_ = content;
        namesWritten_ = true;
    }
    return writeFileAtomically(copyPath(), content.text.toUtf8(), error);
}

void RecoveryStore::remove()
{
    // Clearing namesWritten_ makes the next write recreate the .json removed here.
    QFile::remove(copyPath());
    QFile::remove(slot_ + kNamesSuffix);
    namesWritten_ = false;
}

std::vector<LeftRecoveryCopy> RecoveryStore::leftCopies() const
{
    std::vector<LeftRecoveryCopy> copies;
    const QFileInfoList files =
        QDir(folder_).entryInfoList({QStringLiteral("dictation-*") + kTextSuffix}, QDir::Files);
    for (const QFileInfo& info : files) {
        const QString slot = slotOf(info.absoluteFilePath());
        // This program's own slot is skipped, even before its first write has locked it.
        if (slot == QFileInfo(slot_).absoluteFilePath())
            continue;
        auto lock = lockFor(slot);
        if (!lock->tryLock(0))
            continue;  // its program still runs
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        LeftRecoveryCopy copy;
        copy.textPath = info.absoluteFilePath();
        copy.time = info.lastModified();
        copy.content.text = QString::fromUtf8(file.readAll());
        // A read error drops the copy and its lock, so the file stays for a later start.
        if (file.error() != QFileDevice::NoError)
            continue;
        readNames(slot + kNamesSuffix, &copy.content);
        // The lock moves into the copy, so the slot stays held until discard or moveAside.
        copy.lock = std::move(lock);
        copies.push_back(std::move(copy));
    }
    // Newest first, by the text file's modification time.
    std::sort(copies.begin(), copies.end(),
              [](const LeftRecoveryCopy& a, const LeftRecoveryCopy& b) { return a.time > b.time; });
    return copies;
}

void RecoveryStore::discard(LeftRecoveryCopy& copy)
{
    QFile::remove(copy.textPath);
    QFile::remove(slotOf(copy.textPath) + kNamesSuffix);
    copy.lock.reset();
}

QString RecoveryStore::moveAside(LeftRecoveryCopy& copy, QString* error)
{
    const QDir dir = QFileInfo(copy.textPath).dir();
    const QString name = recoveredFileName(copy.time);
    QString target = dir.filePath(name);
    // Adds -2, -3, ... while either the text name or the .json beside it is taken:
    // "recovered-<time>.txt", then "recovered-<time>-2.txt".
    for (int number = 2; QFileInfo::exists(target) || QFileInfo::exists(slotOf(target) + kNamesSuffix); ++number)
        target = dir.filePath(name.chopped(kTextSuffix.size()) + QLatin1Char('-') + QString::number(number)
                              + kTextSuffix);
    QFile text(copy.textPath);
    if (!text.rename(target)) {
        *error = text.errorString();
        return {};
    }
    // The .json follows the text under the same base name.
    QFile::rename(slotOf(copy.textPath) + kNamesSuffix, slotOf(target) + kNamesSuffix);
    // The lock is released only after the move, so no other start can offer the copy under its old
    // name meanwhile.
    copy.lock.reset();
    return target;
}

}  // namespace tingxie
