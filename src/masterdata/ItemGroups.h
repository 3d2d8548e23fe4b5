#pragma once

#include <QList>
#include <QString>

#include <optional>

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

// A row of `gruppe` as the group screens show and write it: the number as
// stored (the items name their group by it).
struct ItemGroupRecord {
    qint64 id = 0;     // 0: a group not yet saved
    QString nr;
    QString name;      // navn
};

// The most characters the group fields take.
namespace itemGroupLength {
inline constexpr int nr = 20;     // gruppe.nr
inline constexpr int name = 150;  // gruppe.navn
} // namespace itemGroupLength

// Every group, by number as a number (then as stored).
QList<ItemGroupRecord> loadItemGroupRecords(Database& db);
std::optional<ItemGroupRecord> itemGroupById(Database& db, qint64 id);

// Why a group is not saved.
enum class ItemGroupRefusal {
    NoNumber,        // the number is empty after trimming: nothing happens
    NotDigits,       // "Du har indtastet forkerte oplysninger, gruppe nr kan KUN være tal"
    NumberTaken,     // another group has that number
    Gone,            // the group being changed was deleted meanwhile
};

// The Danish message of a refusal; empty for NoNumber, which says nothing.
QString itemGroupRefusalText(ItemGroupRefusal refusal);

// Adds the group (id 0) or changes the group with its id: its name and its
// number, trimmed. The number must be digits and not another group's (as a
// number: "010" is "10"); the check and the write share one transaction that
// locks the groups, so two workstations cannot give two groups one number.
// A group whose number changes takes its items (`vare.gruppe`) and the
// packages shown in it (`pakkegruppe.vgruppe`) along in that transaction.
// The group's id, or why it was not saved. Throws DbError.
struct ItemGroupSave {
    qint64 id = 0;
    std::optional<ItemGroupRefusal> refusal;
};
ItemGroupSave saveItemGroup(Database& db, const ItemGroupRecord& group);

// How many items name this group number.
int itemsInGroup(Database& db, const QString& groupNr);

// Deletes the group; its items stay and still name its number.
void deleteItemGroup(Database& db, qint64 id);

} // namespace vardolin
