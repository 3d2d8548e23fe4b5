/*
 * Lists a folder's files in a letter-case-blind name order, and finds a file by name, trying the
 * exact spelling first and then scanning that order for a name that differs only in case.
 */
#include "shell/Files.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vardolin {

namespace {

bool byNameIgnoringCase(const QString& a, const QString& b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names equal but for case fall back to a case-sensitive compare, so "a.txt" and "A.txt"
    // always come out in the same order and the sort is total.
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QStringList listFilesInFolder(const QString& folder)
{
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    std::sort(names.begin(), names.end(), byNameIgnoringCase);
    return names;
}

QString findFileCaseInsensitive(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name);
    const QFileInfo spelled(path);
    if (spelled.isFile())
        return path;
    const QString wanted = spelled.fileName();
    const QDir parent = spelled.dir();
    // Because the listing is sorted, when several names match ignoring case, the first in that
    // order wins.
    for (const QString& candidate : listFilesInFolder(parent.path())) {
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0)
            return parent.filePath(candidate);
    }
    return {};
}

} // namespace vardolin
