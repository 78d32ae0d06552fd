/*
 * Checks isSameFile, which decides whether two path strings name one file. The fixture builds, in
 * a fresh temporary folder, a file with a byte-identical copy, a symbolic link and a hard link to
 * that file, and a symbolic link to its folder. Each test then compares different spellings of
 * these paths. Links, dot segments and doubled slashes are seen through. A file that does not
 * exist yet is compared by where it would be created, and relative paths are taken from the
 * working folder. An empty path matches nothing, not even another empty path.
 */
#include "app/same_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

namespace tingxie {
namespace {

class SameFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Every path is built under the temporary folder, which starts empty, so the subfolder
        // must exist before the two files are written into it.
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        write("folder/lesson.txt", "the source");
        write("folder/copy.txt", "the source");
        // Both symbolic links are made after their targets exist: link.txt points at lesson.txt,
        // and folder-link points at the whole folder.
        ASSERT_TRUE(QFile::link(path("folder/lesson.txt"), path("link.txt")));
        ASSERT_TRUE(QFile::link(path("folder"), path("folder-link")));
        // A hard link is a second name for lesson.txt's own file, not a link to its path, so
        // matching it needs file identity rather than path resolution; POSIX link() returns 0 on
        // success.
        ASSERT_EQ(::link(QFile::encodeName(path("folder/lesson.txt")).constData(),
                         QFile::encodeName(path("hard.txt")).constData()),
                  0);
    }

    void write(const char* name, const QByteArray& bytes) {
        QFile file(path(name));
        // An ASSERT inside this void helper returns only from the helper; the failure is still
        // recorded for the running test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
};

TEST_F(SameFile, SeesThroughLinksAndSpellings) {
    const QString lesson = path("folder/lesson.txt");
    struct Case {
        QString other;
        bool same;
    };
    // Equal bytes do not make equal files, a folder is not the file inside it, a file not yet
    // written is not lesson.txt, and an empty path matches nothing.
    const std::vector<Case> cases = {
        {lesson, true},
        {path("link.txt"), true},
        {path("hard.txt"), true},
        {path("folder-link/lesson.txt"), true},
        {dir_.path() + QStringLiteral("/./folder/../folder//lesson.txt"), true},
        {path("folder/copy.txt"), false},  // the same bytes, another file
        {path("folder"), false},
        {path("folder/new.txt"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // Every case is checked in both argument orders, so the answer may not depend on which
        // side names the existing file.
        EXPECT_EQ(isSameFile(c.other, lesson), c.same) << c.other.toStdString();
        EXPECT_EQ(isSameFile(lesson, c.other), c.same) << c.other.toStdString();
    }
    EXPECT_FALSE(isSameFile(QString(), QString()));
}

TEST_F(SameFile, AFileNotYetWrittenIsWhereItWouldBeCreated) {
    const QString report = path("folder/new.html");
    EXPECT_TRUE(isSameFile(report, path("folder-link/new.html")));
    EXPECT_TRUE(isSameFile(report, path("folder/./new.html")));
    EXPECT_FALSE(isSameFile(report, path("folder/other.html")));
    // Neither this file nor its folder exists, yet the dot-dot spelling still folds onto the plain
    // one.
    EXPECT_TRUE(isSameFile(path("missing/r.html"), path("missing/../missing/r.html")));
}

TEST_F(SameFile, ARelativePathIsTakenFromTheWorkingFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("folder")));
    // All results are taken first and the working folder is restored before any check, so later
    // tests run from the original folder.
    const bool relative = isSameFile(QStringLiteral("lesson.txt"), path("link.txt"));
    const bool dotted = isSameFile(QStringLiteral("./new.html"), path("folder-link/new.html"));
    const bool other = isSameFile(QStringLiteral("copy.txt"), path("folder/lesson.txt"));
    QDir::setCurrent(before);
    EXPECT_TRUE(relative);
    EXPECT_TRUE(dotted);
    EXPECT_FALSE(other);
}

}  // namespace
}  // namespace tingxie
