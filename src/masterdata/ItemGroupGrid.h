#pragma once

#include "masterdata/ItemGroups.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace vardolin {

// A read-only grid with these column titles whose second column takes the
// spare width.
QTableWidget* readOnlyNameGrid(QWidget* parent, const QStringList& heads, const QString& accessibleName);

// The read-only grid of item groups: "Gr. Nr." and "Gruppenavn".
QTableWidget* itemGroupGrid(QWidget* parent);

// Fills a two-column grid with the item groups: the number (the group's id
// kept with it) and the name.
void fillItemGroupGrid(QTableWidget* grid, const QList<ItemGroup>& groups);

} // namespace vardolin
