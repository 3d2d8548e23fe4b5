#pragma once

#include "documents/DocumentBinding.h"
#include "ordermodel/SavedOrder.h"

#include <QString>

#include <optional>

namespace vardolin {

class Database;

// What a document of one saved order is made from, as read from the database.
struct OrderDocumentData {
    SavedOrder order; // with its customer and the lines read
    DataRow setup;
    // The pick-up text for an order the customer collects: the order
    // department's when departments are in use and it exists, else the business's.
    QString pickupText;
};

// The lines a document lists.
LineSelection lineSelectionFor(DocumentKind kind);

// The order with that number, or nothing when there is none. Throws DbError.
std::optional<OrderDocumentData> readOrderDocument(Database& db, const QString& ordrenr, LineSelection lines);

} // namespace vardolin
