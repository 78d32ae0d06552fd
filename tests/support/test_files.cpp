/*
 * Provides file and process helpers for the tests: reading and writing whole files, running
 * external tools that make real media, dropping root rights, and making folders read-only.
 * Failures are reported with ADD_FAILURE, so the test goes on and fails at its end instead of
 * stopping at once. makeToneWav and makeTestVideo build their files through runTool with sox and
 * ffmpeg. AsOrdinaryUser takes an ordinary user's rights while root for the object's lifetime, and
 * makeReadOnlyFolder opens the parent temporary folders so that user can reach the folder.
 */
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace tingxie::test {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // On failure an empty array is returned after the failure is recorded.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate replaces any earlier contents in full.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(bytes);
}

void runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 10 s for the program to start, then up to 60 s for it to finish.
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return;
    }
    process.waitForFinished(60000);
    // A crash or a nonzero exit code both count as failure, and the program's error output goes
    // into the message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
}

QString makeToneWav(const QString& dir, double seconds, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    // -n gives sox a null input; the result is a 44100 Hz mono 440 Hz sine of the given length.
    runTool(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                                    QStringLiteral("-c"), QStringLiteral("1"), path, QStringLiteral("synth"),
                                    QString::number(seconds), QStringLiteral("sine"), QStringLiteral("440")});
    return path;
}

QString makeTestVideo(const QString& dir, double seconds, const QString& name)
{
    const QString path = QDir(dir).filePath(name);
    const QString length = QString::number(seconds);
    // A 320x240, 25 fps test pattern plus a 440 Hz tone of the same length; -y overwrites an
    // existing file, and -shortest ends the output with the shorter stream.
    runTool(QStringLiteral("ffmpeg"),
            {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("testsrc=size=320x240:rate=25:duration=") + length,
             QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
             QStringLiteral("sine=frequency=440:duration=") + length,
             QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-shortest"), path});
    return path;
}

AsOrdinaryUser::AsOrdinaryUser()
{
    constexpr uid_t kNobody = 65534;
    // Only root changes user; for anyone else the object does nothing, and neither does its
    // destructor.
    if (geteuid() == 0) {
        switched_ = seteuid(kNobody) == 0;
        if (!switched_)
            ADD_FAILURE() << "cannot take an ordinary user's rights";
    }
}

AsOrdinaryUser::~AsOrdinaryUser()
{
    // Root is restored only if the switch was made.
    if (switched_ && seteuid(0) != 0)
        ADD_FAILURE() << "cannot return to root";
}

void makeReadOnlyFolder(const QString& dir)
{
    QString parent = QFileInfo(dir).absolutePath();
    // Temporary folders are private to their owner; let the ordinary user through.
    while (parent.startsWith(QDir::tempPath() + QLatin1Char('/'))) {
        // Climbs up one folder each time, e.g. for /tmp/a/b/dir both /tmp/a/b and /tmp/a get 0755,
        // but the temporary folder itself does not, as it fails the prefix test.
        chmod(QFile::encodeName(parent).constData(), 0755);
        parent = QFileInfo(parent).absolutePath();
    }
    // 0555 lets every user list and enter the folder, but no one write to it.
    chmod(QFile::encodeName(dir).constData(), 0555);
}

}  // namespace tingxie::test
