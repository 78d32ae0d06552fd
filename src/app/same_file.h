#pragma once

#include <QString>

namespace tingxie {

// Whether two paths name one file, however they are spelled: through
// symbolic links, hard links, "./" and "..", relative or absolute alike.
// Files that exist are told apart by device and inode; a path that does not
// exist yet is compared by where it would be created. An empty path names
// no file.
bool isSameFile(const QString& a, const QString& b);

}  // namespace tingxie
