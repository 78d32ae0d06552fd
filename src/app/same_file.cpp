#include "app/same_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <utility>

#include <sys/stat.h>

namespace tingxie {

namespace {

// Device and inode of the file at path, links followed.
std::optional<std::pair<dev_t, ino_t>> identity(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::pair{status.st_dev, status.st_ino};
}

// Where a file that does not exist would be created: its folder resolved as
// far as that exists, then the rest of the path.
QString placeOf(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

}  // namespace

bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto first = identity(a);
    const auto second = identity(b);
    if (first || second)
        return first == second;
    return placeOf(a) == placeOf(b);
}

}  // namespace tingxie
