// The real tingxie under Xvfb: unsaved dictation survives SIGKILL and SIGTERM
// and is offered back at the next start.
#include "app/program_info.h"
#include "support/test_files.h"
#include "support/x_windows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace tingxie {
namespace {

using test::findWindows;
using test::waitForWindow;
using test::waitUntil;
using test::xdotool;

const QString kQuestionTitle = QStringLiteral("^恢复听写$");

class RecoveryProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy of the program in a folder of its own keeps its info.ini there.
        program = dir.filePath(QStringLiteral("tingxie"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TINGXIE_BINARY), program));
        stateFolder = dir.filePath(QStringLiteral("state/tingxie"));
        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    }

    void TearDown() override
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // Starts the program and waits for its main window.
    QString start()
    {
        process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted(10000));
        return waitForWindow(mainTitle, 20000);
    }

    // Types the lines into the dictation box, Return between them.
    void typeIntoDictation(const QString& mainWindow, const QStringList& lines)
    {
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QStringLiteral("120"),
                 QStringLiteral("160"), QStringLiteral("click"), QStringLiteral("1")});
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), lines[i]});
        }
    }

    // Answers the question about a left copy with a key ("y" or "n").
    void answerRecoveryQuestion(const char* key)
    {
        const QString question = waitForWindow(kQuestionTitle, 20000);
        ASSERT_FALSE(question.isEmpty()) << "no recovery question";
        EXPECT_FALSE(findWindows(mainTitle).isEmpty()) << "the question came before the main window";
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), question});
        xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        EXPECT_TRUE(waitUntil([] { return findWindows(kQuestionTitle).isEmpty(); }, 10000));
    }

    QStringList files(const QString& pattern) const
    {
        return QDir(stateFolder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    // The one recovery copy of a running program, once it holds the bytes.
    QString waitForCopy(const QByteArray& bytes, const QString& notNamed = {})
    {
        QString found;
        const bool there = waitUntil(
            [&] {
                const QStringList copies = files(QStringLiteral("dictation-*.txt"));
                found = copies.size() == 1 && copies[0] != notNamed ? copies[0] : QString();
                return !found.isEmpty() && test::readBytes(QDir(stateFolder).filePath(found)) == bytes;
            },
            15000);
        if (!there)
            ADD_FAILURE() << "copies: " << files(QStringLiteral("dictation-*.txt")).join(QLatin1Char(' ')).toStdString()
                          << " holding " << (found.isEmpty() ? QByteArray() : test::readBytes(QDir(stateFolder).filePath(found))).toStdString();
        return there ? found : QString();
    }

    QTemporaryDir dir;
    QString program;
    QString stateFolder;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> process;
    const QString mainTitle = QLatin1Char('^') + QRegularExpression::escape(mainWindowTitle()) + QLatin1Char('$');
};

TEST_F(RecoveryProgramTest, AKilledProgramsTextIsOfferedBackByteForByteAndNoKeepsItAside)
{
    // xdotool types characters outside the keyboard map unreliably on a busy machine:
    // other scripts are the window tests' business.
    const QStringList lines{QStringLiteral("Hello, dictation!"), QStringLiteral("  second line ~")};
    const QByteArray bytes = lines.join(QLatin1Char('\n')).toUtf8();

    const QString first = start();
    ASSERT_FALSE(first.isEmpty()) << "no main window";
    typeIntoDictation(first, lines);
    const QString firstCopy = waitForCopy(bytes);
    ASSERT_FALSE(firstCopy.isEmpty()) << "no recovery copy of the typed text";
    process->kill();  // SIGKILL: nothing of the program runs any more
    ASSERT_TRUE(process->waitForFinished(10000));

    // Yes: the text comes back; the new program's own copy holds it byte for byte.
    ASSERT_FALSE(start().isEmpty());
    answerRecoveryQuestion("y");
    const QString secondCopy = waitForCopy(bytes, firstCopy);
    EXPECT_FALSE(secondCopy.isEmpty()) << "the restored text differs or was not kept";
    EXPECT_EQ(files(QStringLiteral("recovered-*")), QStringList());
    process->kill();
    ASSERT_TRUE(process->waitForFinished(10000));

    // No: the copy is moved aside, never deleted, and the program has nothing unsaved.
    const QString third = start();
    ASSERT_FALSE(third.isEmpty());
    answerRecoveryQuestion("n");
    ASSERT_TRUE(waitUntil([&] { return files(QStringLiteral("recovered-*.txt")).size() == 1; }, 10000));
    EXPECT_EQ(test::readBytes(QDir(stateFolder).filePath(files(QStringLiteral("recovered-*.txt"))[0])), bytes);
    EXPECT_EQ(files(QStringLiteral("dictation-*.txt")), QStringList());
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), third});
    xdotool({QStringLiteral("key"), QStringLiteral("alt+x")});
    ASSERT_TRUE(process->waitForFinished(15000)) << "Alt+X asked something: the text was not given up";
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
}

TEST_F(RecoveryProgramTest, SigtermWritesTheCopyAtOnceAndEndsTheProgram)
{
    const QString window = start();
    ASSERT_FALSE(window.isEmpty()) << "no main window";
    typeIntoDictation(window, {QStringLiteral("typed just before the end")});
    process->terminate();
    ASSERT_TRUE(process->waitForFinished(10000));
    EXPECT_EQ(process->exitStatus(), QProcess::CrashExit) << "the program did not end by its signal";
    const QStringList copies = files(QStringLiteral("dictation-*.txt"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(test::readBytes(QDir(stateFolder).filePath(copies[0])), QByteArray("typed just before the end"));
}

}  // namespace
}  // namespace tingxie
