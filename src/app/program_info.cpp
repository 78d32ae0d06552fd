/*
 * Builds the title and version texts from the constants in version.h, and turns command-line
 * arguments into the file-name text or into the absolute path handed to a running instance.
 */
#include "app/program_info.h"

#include <QDir>

#include "version.h"

namespace tingxie {

QString programTitle()
{
    return QStringLiteral("Tingxie 听写");
}

QString mainWindowTitle()
{
    return programTitle() + QString::number(kVersionMajor) + QLatin1Char('.') + QString::number(kVersionMinor);
}

QString versionLabel()
{
    return QStringLiteral("版本 ") + programVersion();
}

QString programVersion()
{
    return QString::fromLatin1(kVersionText);
}

QString commandLineText(const QStringList& arguments)
{
    QString text = arguments.join(QLatin1Char(' '));
    text.remove(QLatin1Char('"'));
    return text;
}

QString handOverPath(const QString& commandLine, const QString& currentFolder)
{
    const QString path = commandLine.trimmed();
    if (path.isEmpty())
        return {};
    // For example, "a/../b.mp3" given from folder /tmp/x becomes /tmp/x/b.mp3; an absolute path
    // ignores the folder.
    return QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
}

}  // namespace tingxie
