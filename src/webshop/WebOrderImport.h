#pragma once

#include "orders/Availability.h"
#include "orders/OrderEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vardolin {

class Database;
class OrderEditor;
class Prompter;
class ScreenHost;
struct WebOrder;

// An item of the fee type (`vare` with varetype 3): every web order that has
// no fee line gets one line of each.
struct WebOrderFeeItem {
    QString number; // vnr
    QString name;   // vnavn
    QString price;  // price1, as the item keeps it
    QString group;  // gruppe
};

// What tidying a web order's lines takes from the main database.
struct WebOrderLineSources {
    QList<WebOrderFeeItem> feeItems;     // by item number
    QHash<QString, QString> groupNames;  // item group number -> name
};

WebOrderLineSources readWebOrderLineSources(Database& main);

// What tidying found of the web order.
enum class WebOrderTidying {
    Tidied,
    // Taken over or removed meanwhile (by another workstation), or gone from
    // the shop: its lines were left alone.
    NotWaiting,
};

// Makes a web order's lines (`bestilt`) ready for the order screen, as one
// transaction on the shop's connection, after checking under a row lock that
// the order still waits (`overfort` and `slettet` 'n'):
// - the headings of an earlier import go;
// - a line "90-100" goes when its quantity is 0, else it joins group 90;
// - the lines are numbered 1, 2, 3 ... by item number, fee lines last;
// - without a fee line, one line of each fee item is added;
// - each group gets a heading (type 10) just before its lines, the groups in
//   the order of their first lines.
// Tidying the same order again gives the same lines.
WebOrderTidying tidyWebOrderLines(Database& shop, qint64 orderNumber, const WebOrderLineSources& sources);

// The web order's lines in line order.
QList<WebOrderLine> readWebOrderLines(Database& shop, qint64 orderNumber);

// The shortage check of a web order over its rental period.
struct WebOrderShortage {
    // The period does not lie in the forecast: nothing was checked.
    bool outsideForecast = false;
    // The names of the lines whose item falls short on some day of the period
    // (an item without a forecast row has none free).
    QStringList names;
};

// Checks every line of the web order with the order screen's availability
// rule (the forecast's smallest free count over the period, less what the
// order's lines hold of the item).
WebOrderShortage checkWebOrderShortage(Database& main, const AvailabilityContext& context,
                                       const QList<WebOrderLine>& lines);

// The item numbers of the web order's lines (headings left out) that the
// items table does not hold, each once, in line order.
QStringList webOrderItemsMissing(Database& main, const QList<WebOrderLine>& lines);

// The web order's lines as work lines, for counting what the order holds.
QList<WorkLine> workLinesOfWebOrder(const QList<WebOrderLine>& lines);

// What the web order's documents will bill once it is saved: the order
// total of its lines (fee lines included, headings counting nothing), the
// order discount and the driving charge. Nothing when a number cannot be read.
std::optional<double> webOrderTotal(const QList<WebOrderLine>& lines, const QString& orderDiscount,
                                    const QString& drivingCharge);

// The most a web order's line may hold: more is no order anyone placed.
inline constexpr int maxWebLineQuantity = 100'000;

// Why a web order cannot be taken in, as the user is told (naming the
// order, and the field or the line at fault); nothing when it can. A value
// longer than the column it is saved to, or a line whose quantity or price
// lies outside what a line takes, would fail or be bent on the save.
std::optional<QString> webOrderTakeInProblem(const WebOrder& order, const QList<WebOrderLine>& lines);

// The stored customer a web order's customer number (its phone) already
// belongs to: the first by `id`, as the save finds it.
struct StoredWebCustomer {
    QString name;
    QString address;
    QString postCode;
    QString town;
    // The stored name is the shop's, as the database compares names.
    bool sameName = false;
};

// Nothing when no customer has the number.
std::optional<StoredWebCustomer> storedWebCustomer(Database& main, const QString& customerNumber,
                                                   const QString& shopName);

// Brings a waiting web order onto the order screen: tidies its lines, fills
// the screen, the customer card, the contact, the delivery address and the
// dates from it, lists its lines and warns of shortages. The order screen
// then saves it as a new order (the screen's `webOrderOnScreen`).
class WebOrderImport {
public:
    WebOrderImport(Database& main, OrderEditor& editor, Prompter& prompter, ScreenHost* host = nullptr);

    // `shopDates`: the newer shop, whose orders carry their own delivery and
    // return dates; the dates dialog then shows them for the user to check.
    // False, with a message, when the order could not be imported; the
    // screen is then as it was.
    bool import(Database& shop, qint64 orderNumber, bool shopDates);

private:
    Database& main_;
    OrderEditor& editor_;
    Prompter& prompter_;
    ScreenHost* host_;
};

// The order screen's line of who made the order: "WebOrdre modtaget d. " and
// the order time on this workstation's clock.
QString webOrderReceivedText(const QDateTime& receivedUtc);

} // namespace vardolin
