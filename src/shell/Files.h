#pragma once

#include <QString>
#include <QStringList>

namespace vardolin {

// The names (without path) of the files in `folder`, hidden ones included,
// sorted by name without regard to letter case. Folders are left out; a
// folder that cannot be read gives nothing. `folder` may end with "/" or not.
QStringList listFilesInFolder(const QString& folder);

// The path of the file `name` in `folder`: as spelled when it exists, else
// the file whose name differs only in letter case (files copied from Windows
// and names stored by it may be spelled in another case); empty when neither
// exists. `name` may hold sub-folders; only its last part is looked up so.
QString findFileCaseInsensitive(const QString& folder, const QString& name);

} // namespace vardolin
