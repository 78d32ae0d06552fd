// Recovery copies on disk: where they live, what they hold, which ones a
// start may offer, and moving them aside.
#include "dictation/recovery_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace tingxie {
namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    // An unreadable file yields a marker instead of an empty array, so a missing copy never
    // matches empty expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void setTime(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // The modification time set here is the time leftCopies reports for a copy, and moveAside
    // builds its name from it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// A program that writes its copy and is killed: nothing of it cleans up.
void writeInAProgramThatIsKilled(const QString& folder, const RecoveryContent& content)
{
    // The child writes its copy and leaves through _exit, which skips destructors and exit
    // handlers. Nothing of the store is cleaned up, just as when a program is killed. The parent
    // asserts that the child's write succeeded.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecoveryStore store(folder);
        QString error;
        _exit(store.write(content, &error) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class RecoveryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared first, so it already exists when folder is built from it. The state/tingxie
    // folder itself does not exist yet, so the store must create it.
    const QString folder = dir.filePath(QStringLiteral("state/tingxie"));
};

TEST(RecoveryRules, TheFolderFollowsXdgStateHome)
{
    // HOME and XDG_STATE_HOME are saved first and set again at the end, so the other tests see
    // their own environment.
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/learner");
    const struct {
        const char* stateHome;  // nullptr: unset
        const char* folder;
    } cases[] = {
        {"/var/state", "/var/state/tingxie"},
        {"/var/state/", "/var/state/tingxie"},
        {nullptr, "/home/learner/.local/state/tingxie"},
        {"", "/home/learner/.local/state/tingxie"},
        {"relative/state", "/home/learner/.local/state/tingxie"},
    };
    for (const auto& c : cases) {
        if (c.stateHome)
            qputenv("XDG_STATE_HOME", c.stateHome);
        else
            qunsetenv("XDG_STATE_HOME");
        EXPECT_EQ(recoveryFolder(), QString::fromUtf8(c.folder)) << (c.stateHome ? c.stateHome : "unset");
    }
    qputenv("XDG_STATE_HOME", savedState);
    qputenv("HOME", savedHome);
}

TEST(RecoveryRules, TheQuestionAndTheAsideNameCarryTheCopysTime)
{
    const QDateTime time(QDate(2026, 12, 2), QTime(9, 5, 7));
    EXPECT_EQ(recoveryQuestion(time), QStringLiteral("发现上次未保存的听写内容（2026-12-02 09:05:07），是否恢复？"));
    EXPECT_EQ(recoveredFileName(time), QStringLiteral("recovered-20261202-090507.txt"));
}

TEST(RecoveryRules, TheCopyWaitsForAPauseButNeverMoreThanFiveSecondsAfterTheFirstChange)
{
    const struct {
        qint64 sinceFirst;
        int delay;
    } cases[] = {{0, 1000}, {3000, 1000}, {4000, 1000}, {4600, 400}, {5000, 0}, {60000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(recoveryWriteDelay(c.sinceFirst), c.delay) << c.sinceFirst;
}

TEST_F(RecoveryStoreTest, ACopyIsTheTextAsUtf8WithItsFileNamesBesideItInAPrivateFolder)
{
    RecoveryStore store(folder);
    // The copy holds the text as plain UTF-8, with no-break spaces and separators unchanged. The
    // file names go in a JSON file with the same base name; JSON also keeps the newline inside the
    // media name.
    const RecoveryContent content{QStringLiteral("听写\u00a0a\u2028b\u2029c\nd"), QStringLiteral("/d/dict.txt"),
                                  QStringLiteral("/m/lesson\n.mp3")};
    QString error;
    ASSERT_TRUE(store.write(content, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(store.copyPath()).path(), folder);
    EXPECT_EQ(bytesOf(store.copyPath()), content.text.toUtf8());
    const QJsonObject names =
        QJsonDocument::fromJson(bytesOf(store.copyPath().chopped(4) + QStringLiteral(".json"))).object();
    EXPECT_EQ(names.value(QStringLiteral("dictation")).toString(), content.dictationFile);
    EXPECT_EQ(names.value(QStringLiteral("media")).toString(), content.mediaFile);
    // The folder must not be readable by group or others.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // A second write from the same store replaces the same copy. remove() then deletes both the
    // text file and its JSON file.
    ASSERT_TRUE(store.write({QStringLiteral("newer"), {}, {}}, &error));
    EXPECT_EQ(bytesOf(store.copyPath()), QByteArray("newer"));
    store.remove();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("dictation-*.txt"), QStringLiteral("*.json")}, QDir::Files),
              QStringList());
}

TEST_F(RecoveryStoreTest, OnlyCopiesOfEndedProgramsAreOfferedNewestFirstAndToOneStartAtATime)
{
    // Three stores leave copies. The running store is alive and still holds its lock. The killed
    // child never cleaned up, and the closed store was destroyed, releasing its lock but leaving
    // its copy.
    RecoveryStore running(folder);
    QString error;
    ASSERT_TRUE(running.write({QStringLiteral("still typing"), {}, {}}, &error));
    writeInAProgramThatIsKilled(folder, {QStringLiteral("killed"), QStringLiteral("/d/k.txt"), QStringLiteral("/m/k.mp3")});
    QString closedCopy;
    {
        RecoveryStore closed(folder);  // ended without saving, its lock gone
        ASSERT_TRUE(closed.write({QStringLiteral("closed"), {}, {}}, &error));
        closedCopy = closed.copyPath();
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Backdating the closed copy by 60 seconds makes the killed copy the newer one, so it comes
    // first.
    setTime(closedCopy, now.addSecs(-60));

    RecoveryStore starting(folder);
    std::vector<LeftRecoveryCopy> copies = starting.leftCopies();
    // Only copies of ended programs are offered; the running store's copy is left out.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].content, (RecoveryContent{QStringLiteral("killed"), QStringLiteral("/d/k.txt"),
                                                  QStringLiteral("/m/k.mp3")}));
    EXPECT_EQ(copies[1].content.text, QStringLiteral("closed"));
    EXPECT_EQ(copies[1].time, QFileInfo(closedCopy).lastModified());
    // A second start meanwhile gets neither: this one is deciding about them.
    EXPECT_TRUE(RecoveryStore(folder).leftCopies().empty());
    // Destroying the returned copies releases this start's claim, after which another start is
    // offered both copies again.
    copies.clear();
    EXPECT_EQ(RecoveryStore(folder).leftCopies().size(), 2u);
}

TEST_F(RecoveryStoreTest, MovingAsideKeepsTheTextUnderItsTimeAndDiscardingRemovesIt)
{
    QString error;
    const QDateTime time(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Each loop pass ends a store that leaves a copy, and all three copies get the same time.
    for (const char* text : {"first", "second", "third"}) {
        RecoveryStore ended(folder);
        ASSERT_TRUE(ended.write({QString::fromUtf8(text), QStringLiteral("/d/x.txt"), {}}, &error));
        setTime(ended.copyPath(), time);
    }
    std::vector<LeftRecoveryCopy> copies = RecoveryStore(folder).leftCopies();
    ASSERT_EQ(copies.size(), 3u);
    const QString aside = RecoveryStore::moveAside(copies[0], &error);
    const QString besideIt = RecoveryStore::moveAside(copies[1], &error);
    // The aside name comes from the copy's time. A second copy with the same time gets "-2" before
    // the extension instead of replacing the first, and each JSON file moves along with its text.
    EXPECT_EQ(aside, QDir(folder).filePath(QStringLiteral("recovered-20260102-030405.txt")));
    EXPECT_EQ(besideIt, QDir(folder).filePath(QStringLiteral("recovered-20260102-030405-2.txt")));
    EXPECT_EQ(bytesOf(aside), copies[0].content.text.toUtf8());
    EXPECT_EQ(bytesOf(besideIt), copies[1].content.text.toUtf8());
    EXPECT_TRUE(QFileInfo::exists(aside.chopped(4) + QStringLiteral(".json")));

    // Discarding the third copy leaves no dictation-* file, so a later start is offered nothing,
    // not even the copies that were moved aside.
    RecoveryStore::discard(copies[2]);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("dictation-*")}, QDir::Files), QStringList());
    EXPECT_TRUE(RecoveryStore(folder).leftCopies().empty()) << "a copy moved aside is offered again";
}

}  // namespace
}  // namespace tingxie
