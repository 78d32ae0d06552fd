#pragma once

#include <QString>
#include <QStringList>

namespace tingxie {

// "Tingxie 听写": splash, window titles, message boxes without a title of their own.
QString programTitle();
// "Tingxie 听写0.1": the title followed directly by major.minor.
QString mainWindowTitle();
// "版本 0.1.0"
QString versionLabel();
// "0.1.0": major, minor and revision.
QString programVersion();

// The command line as the file name box takes it: every argument joined by
// single spaces, double quotes removed.
QString commandLineText(const QStringList& arguments);

// The command line as a later start hands it to the running program: an
// absolute path, resolved against the later start's own folder; empty stays empty.
QString handOverPath(const QString& commandLine, const QString& currentFolder);

}  // namespace tingxie
