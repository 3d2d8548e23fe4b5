#include "masterdata/ItemGroups.h"

#include "shell/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace vardolin {

QList<ItemGroup> loadItemGroups(Database& db)
{
    QList<ItemGroup> groups;
    QSqlQuery query = db.exec(QStringLiteral("SELECT nr, navn, ID FROM gruppe ORDER BY nr"));
    while (query.next()) {
        ItemGroup group;
        group.nr = query.value(0).toString().trimmed().toInt();
        group.name = query.value(1).toString();
        group.id = query.value(2).toLongLong();
        groups.append(group);
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ItemGroup& a, const ItemGroup& b) { return a.nr < b.nr; });
    return groups;
}

} // namespace vardolin
