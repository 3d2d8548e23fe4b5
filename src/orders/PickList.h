#pragma once

#include "orders/AddItem.h"
#include "orders/Availability.h"
#include "orders/WorkLines.h"

#include <QChar>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vardolin {

class Database;
class LanguageTexts;
class OrderEditor;
class Prompter;
struct AppState;
struct OrderEntry;

// A row of the item grid: a package or an item of the group picked, with the
// count free over the order's period and its price in the order's price list.
struct PickRow {
    QString nr;    // item number; for a package group + "-P*" + package number
    QString navn;
    QString antal; // the free count, two decimals
    QString pris;  // the unit price, two decimals; empty when there is none to show
    QString id;    // vare.ID; for a package 99000 + its place among the group's packages
    PickRowKind status = PickRowKind::Item;
    QString gruppe; // a package's group; empty for items
};

// How a group was picked: the mouse, or a key (Right arrow, Enter).
enum class PickPath { Mouse, Key };

enum class GroupPickOutcome {
    NoUseDate,      // "Mangler dato": the use date wants the focus
    NoGroup,        // the group row has no key
    NoForecastBase, // key path only: the forecast has never been built
    Listed,         // the item grid shows the group
};

// How a row of the item grid was picked.
enum class RowGesture { DoubleClick, Enter, QuickEntry };

// A picked row, ready for the add-item dialog.
struct AddItemRequest {
    AddItemForm form;
    PickedItem item;
    QString id; // the pick-list row's id, to find the row again afterwards
};

// What a group's pick rows are computed from.
struct PickListQuery {
    AvailabilityContext context;
    std::optional<QDateTime> base; // the forecast base; nothing while none is built
    bool usePlaceNumbers = false;  // setup useplasnr "1": items outside the forecast by location number
    QString group;
    QString priceList;
};

// The rows of the item grid for a group: its packages first, then its items.
// In the forecast, an item's free count is its smallest day over the period
// (the saved document's own reservation counted back in an edit) less what
// the order on screen holds of it; items without a forecast row are not
// listed. Outside the forecast it is the item's stock less what the order
// holds. A package is as free as its scarcest member allows, in whole
// packages.
QList<PickRow> pickRowsForGroup(Database& db, const PickListQuery& query, const QList<WorkLine>& lines);

// A price as the grids show it: two decimals; a text that is no number is
// shown as it stands.
QString pickListPrice(const QString& stored);

// The order screen's pick list: picking a group fills the item grid's rows,
// picking a row fills the add-item dialog.
class PickList {
public:
    PickList(Database& db, OrderEditor& editor, Prompter& prompter, const LanguageTexts& texts);

    // A group picked in the group grid: `groupNr` is the row's number,
    // `hasId` whether the row has a key.
    GroupPickOutcome pickGroup(const QString& groupNr, bool hasId, PickPath path);
    // The group picked last, listed again (after lines were added).
    GroupPickOutcome relist();
    const QList<PickRow>& rows() const { return rows_; }

    // The price list, for picking rows: false with a message when it is blank.
    bool priceListChosen(RowGesture gesture) const;
    // Row `index` picked: the add-item dialog's contents, or nothing when the
    // pick stops (no price list, no key, no price, or "Varen findes" answered
    // "Afbryd"). `typed` is the character of a quick entry.
    std::optional<AddItemRequest> pickRow(int index, RowGesture gesture, QChar typed = QChar());

    // The row the grid stands on again after the dialog: the first whose id
    // begins with `id`, case ignored; -1 when none.
    int rowOfId(const QString& id) const;

private:
    Database& db_;
    OrderEditor& editor_;
    Prompter& prompter_;
    const LanguageTexts& texts_;
    QList<PickRow> rows_;
};

} // namespace vardolin
