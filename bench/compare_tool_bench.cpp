// tingxie-compare as a whole process (start, read, compare, write, exit), as
// a teacher's shell loop runs it once per dictation.
#include "sample_texts.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace tingxie::bench {
namespace {

// Replaces the file with the text as UTF-8, the form the tool reads.
void writeUtf8(const QString& path, const std::u32string& text) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toUtf8());
}

// The child gets argv program, source, dictation, report, with its stdout sent to /dev/null. The
// result is the child's exit status, or -1 if the spawn fails, the wait fails, or the child ends
// by a signal.
int runOnce(const QByteArray& source, const QByteArray& dictation, const QByteArray& report) {
    const char* program = TINGXIE_COMPARE;
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(source.constData()),
                    const_cast<char*>(dictation.constData()), const_cast<char*>(report.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The input files are written once, outside the loop. Every iteration starts a fresh process that
// overwrites the same report.html, and the first non-zero status stops the case with an error.
void compareToolProcess(benchmark::State& state, std::size_t length) {
    QTemporaryDir dir;
    const std::u32string source = englishText(length, 1);
    writeUtf8(dir.filePath(QStringLiteral("source.txt")), source);
    writeUtf8(dir.filePath(QStringLiteral("dictation.txt")), withTypingErrors(source, 0.05, 2));
    const QByteArray sourcePath = QFile::encodeName(dir.filePath(QStringLiteral("source.txt")));
    const QByteArray dictationPath = QFile::encodeName(dir.filePath(QStringLiteral("dictation.txt")));
    const QByteArray reportPath = QFile::encodeName(dir.filePath(QStringLiteral("report.html")));
    for (auto _ : state) {
        if (runOnce(sourcePath, dictationPath, reportPath) != 0) {
            state.SkipWithError("tingxie-compare failed");
            return;
        }
    }
}

// Real time is needed because CPU time counts only this thread, not the child process doing the
// work.
BENCHMARK_CAPTURE(compareToolProcess, 2000_chars, 2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tingxie::bench

BENCHMARK_MAIN();
