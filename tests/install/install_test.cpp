// Installed like a desktop program: the desktop entry, `make install` and the Debian package.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The defaults of -1 and empty output are what run returns when the tool fails to start or finish.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// An empty environment leaves the process with the inherited one. Merged channels put stderr into
// output, so failure messages carry both streams.
ToolRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A tool that fails to start within 10 s, or to finish within 240 s, counts as failed with
    // exit code -1.
    if (!process.waitForStarted(10000) || !process.waitForFinished(240000))
        return {};
    // A crash also gives -1, so it cannot pass an exit-code check of 0.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

const QString kSource = QStringLiteral(TINGXIE_SOURCE_DIR);
const QString kBuild = QStringLiteral(TINGXIE_BUILD_DIR);

TEST(DesktopEntry, IsValidAndOpensMediaButNotText)
{
    const QString entry = kSource + QStringLiteral("/data/tingxie.desktop");
    const ToolRun validate = run(QStringLiteral("desktop-file-validate"), {entry});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines are compared exactly, so each expected key and value must appear on its own whole
    // line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const char* line : {"Name=Tingxie", "Name[zh_CN]=听写", "Exec=tingxie %F", "Icon=tingxie",
                             "Categories=AudioVideo;Education;Languages;"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // value(0) gives an empty string when there is no MimeType line, so the first two checks then
    // fail.
    const QString mimeTypes = lines.filter(QStringLiteral("MimeType=")).value(0);
    EXPECT_TRUE(mimeTypes.contains(QStringLiteral("audio/mpeg;")));
    EXPECT_TRUE(mimeTypes.contains(QStringLiteral("video/mp4;")));
    EXPECT_FALSE(mimeTypes.contains(QStringLiteral("text/")));
}

TEST(Install, PutsEveryFileInItsPlaceUnderThePrefixAndDestdir)
{
    // Each prefix gets a fresh DESTDIR. Files land under DESTDIR plus prefix: with DESTDIR /tmp/x
    // and prefix /opt/tingxie, the program is at /tmp/x/opt/tingxie/bin/tingxie.
    for (const QString& prefix : {QStringLiteral("/usr/local"), QStringLiteral("/opt/tingxie")}) {
        QTemporaryDir destdir;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), destdir.path());
        const ToolRun install = run(QStringLiteral("cmake"), {QStringLiteral("--install"), kBuild,
                                                          QStringLiteral("--prefix"), prefix}, environment);
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
        for (const char* file : {"/bin/tingxie", "/bin/tingxie-compare", "/share/applications/tingxie.desktop",
                                 "/share/icons/hicolor/scalable/apps/tingxie.svg", "/share/man/man1/tingxie.1",
                                 "/share/man/man1/tingxie-compare.1"}) {
            const QFileInfo installed(destdir.path() + prefix + QString::fromLatin1(file));
            EXPECT_TRUE(installed.isFile()) << installed.filePath().toStdString();
        }
        EXPECT_TRUE(QFileInfo(destdir.path() + prefix + QStringLiteral("/bin/tingxie")).isExecutable());
    }
}

TEST(Package, IsADebianPackageThatNamesWhatTheProgramNeeds)
{
    QTemporaryDir out;
    // cpack builds the Debian package from the build tree's configuration and writes it into the
    // temporary directory.
    const ToolRun cpack = run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                    kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"),
                                                    out.path()});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.output.toStdString();
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("tingxie_*.deb")}, QDir::Files);
    // Exactly one package must match, so debs.first() is that package.
    ASSERT_EQ(debs.size(), 1) << cpack.output.toStdString();
    const QString deb = QDir(out.path()).filePath(debs.first());

    // This prints only the Depends field. The substring checks below ignore version constraints
    // and the order of entries.
    const ToolRun depends = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
    ASSERT_EQ(depends.exitCode, 0);
    // From the libraries' own dependencies, and the ones no library names.
    for (const char* package : {"libmpv2", "libqt6widgets6", "libqt6webenginewidgets6", "libc6", "qt6-qpa-plugins",
                                "libqt6webenginecore6-bin", "fonts-noto-cjk", "qt6-translations-l10n"})
        EXPECT_TRUE(depends.output.contains(QString::fromLatin1(package))) << package << ": " << depends.output.toStdString();

    // The listing shows paths under ./usr, so the package installs with prefix /usr.
    const ToolRun contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
    for (const char* file : {"./usr/bin/tingxie", "./usr/bin/tingxie-compare", "./usr/share/applications/tingxie.desktop",
                             "./usr/share/icons/hicolor/scalable/apps/tingxie.svg", "./usr/share/man/man1/tingxie.1",
                             "./usr/share/man/man1/tingxie-compare.1"})
        EXPECT_TRUE(contents.output.contains(QString::fromLatin1(file))) << file;
}

}  // namespace
