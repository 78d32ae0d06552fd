// One program per user and display: later starts hand their file over.
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tingxie {
namespace {

QString uniqueName()
{
    static int count = 0;
    return QStringLiteral("tingxie-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// A later start runs in a process of its own; here in a thread of its own,
// while this thread's event loop lets the first program answer.
SingleInstance::Start laterStart(const QString& name, const QString& filePath)
{
    std::atomic<bool> done = false;
    SingleInstance::Start result = SingleInstance::Start::First;
    std::thread later([&] {
        SingleInstance instance(name, [](const QString&) {});
        result = instance.claim(filePath, 5000);
        done = true;
    });
    QDeadlineTimer deadline(20000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(5);
    later.join();
    return result;
}

TEST(SingleInstance, LaterStartsHandTheirFileToTheFirstWhichKeepsItsSocket)
{
    const QString name = uniqueName();
    QStringList revealed;
    SingleInstance first(name, [&](const QString& path) { revealed << path; });
    ASSERT_EQ(first.claim(QString()), SingleInstance::Start::First);

    EXPECT_EQ(laterStart(name, QStringLiteral("/m/lesson.mp3")), SingleInstance::Start::HandedOver);
    EXPECT_EQ(laterStart(name, QString()), SingleInstance::Start::HandedOver);
    // The later starts took nothing away: a third still reaches the first.
    EXPECT_EQ(laterStart(name, QStringLiteral("/m/b.mp4")), SingleInstance::Start::HandedOver);
    QDeadlineTimer deadline(5000);
    while (revealed.size() < 3 && !deadline.hasExpired())
        QTest::qWait(5);
    EXPECT_EQ(revealed, (QStringList{QStringLiteral("/m/lesson.mp3"), QString(), QStringLiteral("/m/b.mp4")}));
}

TEST(SingleInstance, ASocketLeftByAnEndedProgramIsReplaced)
{
    const QString name = uniqueName();
    // What a killed program leaves behind: a file at the socket's place that nobody answers.
    const QString leftOver = QDir(QDir::tempPath()).filePath(name);
    QFile file(leftOver);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList revealed;
    SingleInstance first(name, [&](const QString& path) { revealed << path; });
    ASSERT_EQ(first.claim(QString()), SingleInstance::Start::First);
    EXPECT_EQ(laterStart(name, QStringLiteral("/m/c.mp3")), SingleInstance::Start::HandedOver);
    QDeadlineTimer deadline(5000);
    while (revealed.isEmpty() && !deadline.hasExpired())
        QTest::qWait(5);
    EXPECT_EQ(revealed, QStringList{QStringLiteral("/m/c.mp3")});
}

TEST(SingleInstance, TheNameIsFreeAgainWhenTheFirstEnds)
{
    const QString name = uniqueName();
    {
        SingleInstance first(name, [](const QString&) {});
        ASSERT_EQ(first.claim(QString()), SingleInstance::Start::First);
    }
    SingleInstance next(name, [](const QString&) {});
    EXPECT_EQ(next.claim(QString(), 2000), SingleInstance::Start::First);
}

}  // namespace
}  // namespace tingxie
