#pragma once

#include <QList>
#include <QString>

namespace vardolin {

class Database;

// A row of the group list shared by the order screen, the package editor
// and the item view.
struct ItemGroup {
    int nr = 0;   // the group number, as a number
    QString name;
    qint64 id = 0;
};

// Every item group, by group number as a number (a number that is not a
// number counts as 0).
QList<ItemGroup> loadItemGroups(Database& db);

} // namespace vardolin
