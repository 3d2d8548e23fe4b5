#pragma once

#include "ordermodel/OrderStatus.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <utility>

namespace vardolin {

class Database;

// A column written together with the status, named by the program.
using StatusColumnValue = std::pair<QString, QVariant>;

// The one way an order's status changes: the order with this `ID` moves to
// `to`, and `alsoSet` is written with it, only while its status is one that
// may move to `to` (statusesMovingTo), tested in the statement itself, so a
// status another workstation wrote meanwhile (an invoice above all) is never
// overwritten. True when the order now has `to` by this move, or had it
// already where `to` may be set again; false when it was in another status
// (or is gone): then nothing was written, and the caller must not act as if
// it moved. Throws DbError as Database::exec does.
bool moveOrderStatus(Database& db, qint64 orderId, OrderStatus to, const QList<StatusColumnValue>& alsoSet = {});

} // namespace vardolin
