/*
 * Takes a waiting web-shop order into the order editor. The free functions do the database steps.
 * readWebOrderLineSources reads fee items and group names from the main database.
 * tidyWebOrderLines renumbers the order's lines in the shop database, adds fee lines and rebuilds
 * group headings, all in one locked transaction. readWebOrderLines reads the result back, and the
 * check functions look for values too long, unknown items and shortages. WebOrderImport::import
 * runs these in that order, then fills the editor's entry from the order and reports what it
 * found. Tidying has to come before reading the lines because it changes their numbers and adds
 * lines.
 */
#include "webshop/WebOrderImport.h"

#include "masterdata/Forecast.h"
#include "masterdata/ItemGroups.h"
#include "masterdata/PostCodeLookup.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderTotal.h"
#include "orders/OrderEditor.h"
#include "orders/OrderSave.h"
#include "orders/UseDate.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "webshop/WebShopDatabase.h"

#include <QSet>
#include <QSqlQuery>
#include <QTextDocument>

#include <cmath>

namespace vardolin {

namespace {

const QString webOrderCaption = QStringLiteral("WebOrdre");
// The order line's `vnr` and `vnavn`.
constexpr int itemNumberLength = 100;
constexpr int lineNameLength = 250;
const QString feeItemGroupOfDishWash = QStringLiteral("90");
const QString dishWashItem = QStringLiteral("90-100");

// A null database value becomes an empty string.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// A line of the web order as tidying sees it.
struct TidyLine {
    // id is the bestilt row ID, lineNo is the number given by the first renumbering, and group is
    // the raw group text used as the grouping key.
    qint64 id = 0;
    int lineNo = 0;
    QString group;
};

} // namespace

// Fee items come in vnr order with ID breaking ties, so the fee lines added keep the same order on
// every import. Group names are keyed by trimmed nr.
WebOrderLineSources readWebOrderLineSources(Database& main)
{
    WebOrderLineSources sources;
    QSqlQuery fees = main.exec(
        QStringLiteral("SELECT vnr, vnavn, price1, gruppe FROM vare WHERE varetype = %1 ORDER BY vnr, ID")
            .arg(lineTypeNumber(LineType::Fee)));
    while (fees.next())
        sources.feeItems.append({textOf(fees.value(0)), textOf(fees.value(1)), textOf(fees.value(2)),
                                 textOf(fees.value(3))});
    QSqlQuery groups = main.exec(QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY ID"));
    while (groups.next()) {
        const QString nr = textOf(groups.value(0)).trimmed();
        // When a group number repeats, the row with the lowest ID keeps its name.
        if (!sources.groupNames.contains(nr))
            sources.groupNames.insert(nr, textOf(groups.value(1)));
    }
    return sources;
}

WebOrderTidying tidyWebOrderLines(Database& shop, qint64 orderNumber, const WebOrderLineSources& sources)
{
    // The outcome is Tidied unless the head check below finds the order no longer waiting.
    WebOrderTidying outcome = WebOrderTidying::Tidied;
    runTransaction(shop, [&] {
        outcome = WebOrderTidying::Tidied;
        // Another workstation may have taken the order over (or removed it)
        // since the list was read: its lines are then no longer ours to change.
        QSqlQuery head = shop.exec(
            QStringLiteral("SELECT overfort, slettet FROM ordre WHERE ordrenr = ? FOR UPDATE"), {orderNumber});
        // A missing head row, or either flag other than "n", ends the transaction body without
        // changing any line.
        if (!head.next() || textOf(head.value(0)) != QLatin1String("n")
            || textOf(head.value(1)) != QLatin1String("n")) {
            outcome = WebOrderTidying::NotWaiting;
            return;
        }

        // The old headings are deleted and rebuilt at the end, so tidying again does not stack
        // headings.
        shop.exec(QStringLiteral("DELETE FROM bestilt WHERE ordrenr = ? AND varetype = %1")
                      .arg(lineTypeNumber(LineType::GroupHeading)),
                  {orderNumber});

        // Numbered by item number. Fee lines come last, where the fee lines this
        // import adds stand, so that importing the order again numbers its lines
        // as the first import did.
        QSqlQuery lines = shop.exec(QStringLiteral("SELECT ID, varenr, stk, varetype, kundeid FROM bestilt "
                                                   "WHERE ordrenr = ? ORDER BY (varetype = %1), varenr, ID")
                                        .arg(lineTypeNumber(LineType::Fee)),
                                    {orderNumber});
        // kept numbers the remaining lines from 1 in this order. A dish-wash line with an explicit
        // quantity of 0 is deleted and does not take a number, while a null quantity keeps the
        // line.
        int kept = 0;
        bool hasFeeLine = false;
        QVariant lastCustomerId;
        while (lines.next()) {
            const qint64 id = lines.value(0).toLongLong();
            // The trimmed item number must equal dishWashItem exactly, with case counting.
            const bool dishWash = textOf(lines.value(1)).trimmed() == dishWashItem;
            if (dishWash && !lines.value(2).isNull() && lines.value(2).toInt() == 0) {
                shop.exec(QStringLiteral("DELETE FROM bestilt WHERE ID = ?"), {id});
                continue;
            }
            ++kept;
            // Dish-wash lines are moved into feeItemGroupOfDishWash as they are numbered.
            if (dishWash)
                shop.exec(QStringLiteral("UPDATE bestilt SET linienr = ?, gruppe = ? WHERE ID = ?"),
                          {kept, feeItemGroupOfDishWash, id});
            else
                shop.exec(QStringLiteral("UPDATE bestilt SET linienr = ? WHERE ID = ?"), {kept, id});
            // hasFeeLine is set by any existing fee line, so fee items are added only the first
            // time and not again on a second import.
            if (!lines.value(3).isNull() && lineTypeOfNumber(lines.value(3).toInt()) == LineType::Fee)
                hasFeeLine = true;
            // The last line's customer id is given to the added fee lines. When it is null, or
            // there are no lines, they get an empty string.
            lastCustomerId = lines.value(4);
        }

        if (!hasFeeLine) {
            // Every fee item gets number kept+1 with quantity 1, and ID decides their order in the
            // next pass. A price that does not parse is stored as null.
            for (const WebOrderFeeItem& item : sources.feeItems) {
                const std::optional<double> price = parseAmount(item.price);
                shop.exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varenr, varenavn, stk, varepris, "
                                         "varetype, gruppe, tilbud, kundeid) VALUES (?, ?, ?, ?, 1, ?, %1, ?, '', ?)")
                              .arg(lineTypeNumber(LineType::Fee)),
                          {orderNumber, kept + 1, item.number, item.name, price ? QVariant(*price) : QVariant(),
                           item.group, lastCustomerId.isNull() ? QVariant(QString()) : lastCustomerId});
            }
        }

        // The groups in the order of their first lines; each gets its heading
        // just before its lines, so a group whose lines stood apart is brought
        // together under its heading.
        QSqlQuery numbered = shop.exec(
            QStringLiteral("SELECT ID, linienr, gruppe FROM bestilt WHERE ordrenr = ? ORDER BY linienr, ID"),
            {orderNumber});
        // groupOrder keeps groups in the order of their first line. For example, lines A(g1),
        // B(g2), C(g1) become g1 heading 1, A 2, C 3, g2 heading 4, B 5.
        QStringList groupOrder;
        QHash<QString, QList<TidyLine>> groups;
        while (numbered.next()) {
            const QString group = textOf(numbered.value(2));
            if (!groups.contains(group))
                groupOrder.append(group);
            groups[group].append({numbered.value(0).toLongLong(), numbered.value(1).toInt(), group});
        }
        // next numbers headings and lines together from 1. A line is updated only when its number
        // actually changes.
        int next = 1;
        for (const QString& group : groupOrder) {
            // The heading's varenr is the group, and its name is looked up by the trimmed group,
            // empty when unknown. Lines with an empty group also get a heading.
            shop.exec(QStringLiteral("INSERT INTO bestilt (ordrenr, linienr, varetype, varenr, varenavn, kundeid, "
                                     "tilbud, stk) VALUES (?, ?, %1, ?, ?, '1', '1', 0)")
                          .arg(lineTypeNumber(LineType::GroupHeading)),
                      {orderNumber, next++, group, sources.groupNames.value(group.trimmed())});
            for (const TidyLine& line : groups.value(group)) {
                if (line.lineNo != next)
                    shop.exec(QStringLiteral("UPDATE bestilt SET linienr = ? WHERE ID = ?"), {next, line.id});
                ++next;
            }
        }
    });
    return outcome;
}

// Lines come in tidied order. A null quantity or price reads as 0.
QList<WebOrderLine> readWebOrderLines(Database& shop, qint64 orderNumber)
{
    QSqlQuery query = shop.exec(QStringLiteral("SELECT ID, linienr, varenr, varenavn, stk, varepris, gruppe, varetype "
                                               "FROM bestilt WHERE ordrenr = ? ORDER BY linienr, ID"),
                                {orderNumber});
    QList<WebOrderLine> lines;
    while (query.next()) {
        WebOrderLine line;
        line.id = query.value(0).toLongLong();
        line.lineNo = query.value(1).toInt();
        line.itemNumber = textOf(query.value(2));
        line.name = textOf(query.value(3));
        line.quantity = query.value(4).toInt();
        line.price = query.value(5).toDouble();
        line.group = textOf(query.value(6));
        line.type = textOf(query.value(7));
        lines.append(line);
    }
    return lines;
}

// Only number, text, quantity, type and group are copied; the price is not carried.
QList<WorkLine> workLinesOfWebOrder(const QList<WebOrderLine>& lines)
{
    QList<WorkLine> work;
    work.reserve(lines.size());
    for (const WebOrderLine& line : lines) {
        WorkLine w;
        w.itemNumber = line.itemNumber;
        w.text = line.name;
        w.quantity = QString::number(line.quantity);
        w.type = line.type;
        w.group = line.group;
        work.append(w);
    }
    return work;
}

// Quantities go in as text and prices at two decimals. orderTotal's nullopt passes straight
// through.
std::optional<double> webOrderTotal(const QList<WebOrderLine>& lines, const QString& orderDiscount,
                                    const QString& drivingCharge)
{
    QList<TotalLine> total;
    total.reserve(lines.size());
    for (const WebOrderLine& line : lines)
        total.append({line.type, QString::number(line.quantity), formatTwoDecimals(line.price), QString(), QString()});
    return orderTotal(total, orderDiscount, drivingCharge);
}

// The order's fields are checked against column lengths first, then each line. The first problem
// found is returned, and nullopt means everything fits.
std::optional<QString> webOrderTakeInProblem(const WebOrder& order, const QList<WebOrderLine>& lines)
{
    // Each value with the narrowest column the save writes it to.
    const struct {
        const char* label;
        const QString& value;
        int maxLength;
    } fields[] = {
        {"Telefon", order.tlf, fieldLength::customerNumber},
        {"Navn", order.navn, fieldLength::name},
        {"Att.", order.att, fieldLength::contactName},
        {"Adresse", order.adresse, fieldLength::address},
        {"Post Nr.", order.postnr, fieldLength::postCode},
        {"By", order.city, fieldLength::town},
        {"E-mail", order.email, fieldLength::email},
        {"EAN", order.ean, fieldLength::ean},
        {"Rekvisition", order.rekvisition, fieldLength::requisition},
        {"Leveringstelefon", order.tlf_lev, fieldLength::phone},
        {"Leveringsnavn", order.navn_lev, fieldLength::name},
        {"Leveringsadresse", order.adresse_lev, fieldLength::address},
        {"Leverings post nr.", order.postnr_lev, fieldLength::postCode},
        {"Leveringsby", order.city_lev, fieldLength::town},
    };
    const QString refused = QStringLiteral("Webordre %1 kan ikke tages ind: ").arg(order.ordrenr);
    for (const auto& field : fields) {
        if (field.value.size() > field.maxLength)
            return refused
                + QStringLiteral("\"%1\" har %2 tegn, men der er kun plads til %3. Ret den i webshoppen.")
                      .arg(QString::fromUtf8(field.label))
                      .arg(field.value.size())
                      .arg(field.maxLength);
    }
    for (const WebOrderLine& line : lines) {
        // Heading lines are skipped; tidying makes them itself.
        if (isLineType(line.type, LineType::GroupHeading))
            continue;
        // The message names the line by its trimmed name, or by its item number when the name is
        // blank.
        const QString name = line.name.trimmed().isEmpty() ? line.itemNumber.trimmed() : line.name.trimmed();
        const QString which = QStringLiteral("linje %1 (%2)").arg(line.lineNo).arg(name);
        if (line.quantity < 0 || line.quantity > maxWebLineQuantity)
            return refused
                + QStringLiteral("%1 har antal %2; en linje kan have fra 0 til %3.")
                      .arg(which)
                      .arg(line.quantity)
                      .arg(maxWebLineQuantity);
        if (!std::isfinite(line.price) || std::abs(line.price) > maxFieldAmount)
            return refused
                + QStringLiteral("%1 har prisen %2; en pris kan være fra -%3 til %3.")
                      .arg(which, formatAmount(line.price), formatAmount(maxFieldAmount));
        // The item number is measured trimmed, but the name is measured as it stands.
        if (line.itemNumber.trimmed().size() > itemNumberLength)
            return refused
                + QStringLiteral("%1: varenummeret har %2 tegn, men der er kun plads til %3.")
                      .arg(which)
                      .arg(line.itemNumber.trimmed().size())
                      .arg(itemNumberLength);
        if (line.name.size() > lineNameLength)
            return refused
                + QStringLiteral("%1: varenavnet har %2 tegn, men der er kun plads til %3.")
                      .arg(which)
                      .arg(line.name.size())
                      .arg(lineNameLength);
    }
    return std::nullopt;
}

std::optional<StoredWebCustomer> storedWebCustomer(Database& main, const QString& customerNumber,
                                                   const QString& shopName)
{
    // The first cust row by id with this number is used. sameName compares COALESCE(navn, '') with
    // the shop name in SQL, and toInt()==1 reads the boolean result.
    QSqlQuery query = main.exec(QStringLiteral("SELECT navn, adresse, postnr, postby, COALESCE(navn, '') = ? "
                                               "FROM cust WHERE custnr = ? ORDER BY id LIMIT 1"),
                                {shopName, customerNumber});
    if (!query.next())
        return std::nullopt;
    return StoredWebCustomer{textOf(query.value(0)), textOf(query.value(1)), textOf(query.value(2)),
                             textOf(query.value(3)), query.value(4).toInt() == 1};
}

// A period outside the forecast returns only that flag, with no names. Otherwise each item is
// checked once against the whole order, because work holds every line.
WebOrderShortage checkWebOrderShortage(Database& main, const AvailabilityContext& context,
                                       const QList<WebOrderLine>& lines)
{
    WebOrderShortage shortage;
    if (!periodLiesInForecast(context, loadForecastBase(main))) {
        shortage.outsideForecast = true;
        return shortage;
    }
    const QList<WorkLine> work = workLinesOfWebOrder(lines);
    QSet<QString> checked;
    for (const WebOrderLine& line : lines) {
        if (!canRunShort(storedLineType(line.type)))
            continue;
        if (line.itemNumber.trimmed().isEmpty())
            continue;
        // Each item once: what the order holds of it counts all its lines.
        const QString key = itemKey(line.itemNumber);
        if (checked.contains(key))
            continue;
        checked.insert(key);
        const std::optional<double> free = availableForLine(main, context, line.itemNumber, work, 0);
        // When availableForLine gives no figure, the item counts as short as soon as the order
        // holds any of it.
        const bool short_ = free ? *free < 0 : quantityOnOrder(work, line.itemNumber) > 0;
        if (short_)
            shortage.names.append(line.name.trimmed().isEmpty() ? line.itemNumber.trimmed() : line.name.trimmed());
    }
    return shortage;
}

// Collects distinct trimmed item numbers, ignoring case and leaving out headings, and checks them
// with a single IN query. Each number found removes its matches, ignoring case, and the rest is
// returned in first-seen order. Empty input runs no query.
QStringList webOrderItemsMissing(Database& main, const QList<WebOrderLine>& lines)
{
    QStringList numbers;
    for (const WebOrderLine& line : lines) {
        const QString number = line.itemNumber.trimmed();
        if (!isLineType(line.type, LineType::GroupHeading) && !number.isEmpty()
            && !numbers.contains(number, Qt::CaseInsensitive))
            numbers << number;
    }
    if (numbers.isEmpty())
        return {};
    QSqlQuery known = main.exec(
        QStringLiteral("SELECT vnr FROM vare WHERE vnr IN (%1)")
            .arg(QStringList(numbers.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        QVariantList(numbers.cbegin(), numbers.cend()));
    while (known.next()) {
        const QString found = known.value(0).toString().trimmed();
        numbers.removeIf([&](const QString& n) { return n.compare(found, Qt::CaseInsensitive) == 0; });
    }
    return numbers;
}

QString webOrderReceivedText(const QDateTime& receivedUtc)
{
    // Without a valid time the text is just "WebOrdre"; otherwise it gives the local date and
    // hh:mm.
    if (!receivedUtc.isValid())
        return QStringLiteral("WebOrdre");
    const QDateTime local = receivedUtc.toLocalTime();
    return QStringLiteral("WebOrdre modtaget d. ") + formatDate(local.date()) + QStringLiteral(" kl. ")
        + local.toString(QStringLiteral("hh:mm"));
}

WebOrderImport::WebOrderImport(Database& main, OrderEditor& editor, Prompter& prompter, ScreenHost* host)
    : main_(main)
    , editor_(editor)
    , prompter_(prompter)
    , host_(host)
{
}

// Returns false when reading fails, when the order is no longer waiting, or when a value does not
// fit; in those cases the entry is not refilled. After that point it always returns true, even
// when the later checks fail.
bool WebOrderImport::import(Database& shop, qint64 orderNumber, bool shopDates)
{
    AppState& state = editor_.state();
    WebOrderTidying tidying = WebOrderTidying::NotWaiting;
    std::optional<WebOrder> found;
    QList<WebOrderLine> lines;
    QString drivingCharge;
    QList<ItemGroup> groups;
    std::optional<StoredWebCustomer> stored;
    const bool read = runAction(prompter_, [&] {
        const WebOrderLineSources sources = readWebOrderLineSources(main_);
        tidying = tidyWebOrderLines(shop, orderNumber, sources);
        if (tidying != WebOrderTidying::Tidied)
            return;
        found = readWebOrder(shop, orderNumber);
        groups = loadItemGroups(main_);
        lines = readWebOrderLines(shop, orderNumber);
        followItemRenumbers(main_, lines);
        if (!found)
            return;
        // The stored customer is looked up only when the phone is not blank.
        if (!found->tlf.trimmed().isEmpty())
            stored = storedWebCustomer(main_, found->tlf.trimmed(), found->navn.trimmed());
        // The driving charge of the customer's post code, replaced by that of
        // the delivery post code when the list has it.
        if (found->levering == QLatin1String("j")) {
            // A post code that is not in the list leaves the earlier charge; when neither code is
            // found, the charge stays empty.
            if (!found->postnr.trimmed().isEmpty())
                if (const std::optional<PostCode> code = locatePostCode(main_, found->postnr.trimmed()))
                    drivingCharge = code->drivingCharge();
            if (!found->postnr_lev.trimmed().isEmpty())
                if (const std::optional<PostCode> code = locatePostCode(main_, found->postnr_lev.trimmed()))
                    drivingCharge = code->drivingCharge();
        }
        // The screen starts without work lines: the web order's lines are
        // the shop's until the order is saved.
        deleteWorkLines(main_, state);
    });
    if (!read)
        return false;
    // An order that is not waiting and an order that cannot be read get the same message.
    if (tidying != WebOrderTidying::Tidied || !found) {
        prompter_.information(webOrderCaption,
                              QStringLiteral("Webordren er allerede overført eller slettet, måske fra en anden "
                                             "arbejdsplads."));
        return false;
    }
    const WebOrder& order = *found;
    // A refusal comes before clearForNewDocument, so the screen keeps its previous document.
    if (const std::optional<QString> problem = webOrderTakeInProblem(order, lines)) {
        prompter_.warning(webOrderCaption, *problem);
        return false;
    }

    editor_.clearForNewDocument(NewDocumentKind::Order);
    OrderEntry& e = editor_.entry();
    OrderHead& head = e.head;
    OrderCustomer& customer = head.customer;
    CustomerCard& card = e.card;
    state.orderEditMode = OrderEditMode::None;
    state.webOrderOnScreen = true;
    state.workLinesByLineNumber = false;
    head.caption.clear();
    head.groups = groups;
    customer.paymentTerm = 0;
    head.webOrderNumber = QString::number(order.ordrenr);
    e.webLines = lines;
    head.history = webOrderReceivedText(order.dato);
    head.historyVisible = true;
    e.packingSlipNote.clear();

    // The phone serves as both the customer number and the card number.
    customer.number = order.tlf;
    customer.name = order.navn;
    card.caption = customerCardCaption;
    card.number = order.tlf;
    card.postCode = order.postnr;
    card.town = order.city;
    card.name = order.navn;
    card.contact = order.att;
    card.phone = order.tlf;
    card.requisition = order.rekvisition;
    card.email = order.email;
    card.address = order.adresse;
    card.ean = order.ean;
    customer.contact = order.att;
    e.contact.name = order.att;

    DeliveryAddress& address = e.deliveryAddress;
    address.name = order.navn;
    address.phone = order.tlf;
    address.address = order.adresse;
    address.postCode = order.postnr;
    address.town = order.city;
    // Any delivery field that is not empty, untrimmed, counts as the shop sending its own delivery
    // address.
    const bool ownAddress = !order.tlf_lev.isEmpty() || !order.navn_lev.isEmpty() || !order.postnr_lev.isEmpty()
        || !order.city_lev.isEmpty() || !order.adresse_lev.isEmpty();
    if (ownAddress) {
        // Each delivery field replaces the customer's only when the shop sent
        // it: a town without its post code would read " Aarhus C".
        if (!order.postnr_lev.isEmpty())
            address.postCode = order.postnr_lev;
        if (!order.city_lev.isEmpty())
            address.town = order.city_lev;
        if (!order.navn_lev.isEmpty())
            address.name = order.navn_lev;
        if (!order.tlf_lev.isEmpty())
            address.phone = order.tlf_lev;
        if (!order.adresse_lev.isEmpty())
            address.address = order.adresse_lev;
    }
    // When the address counts as empty, a blank name and address are filled from the card.
    head.separateAddress = !address.isEmpty();
    if (!head.separateAddress) {
        if (address.name.trimmed().isEmpty())
            address.name = card.name;
        if (address.address.trimmed().isEmpty())
            address.address = card.address;
    }

    const QString message = order.besked.trimmed();
    if (!message.isEmpty())
        head.orderText = message;

    // A levering value other than "n" or "j" leaves delivers and the driving charge untouched.
    if (order.levering == QLatin1String("n")) {
        customer.delivers = false;
        customer.drivingCharge.clear();
    } else if (order.levering == QLatin1String("j")) {
        customer.delivers = true;
        customer.drivingCharge = drivingCharge;
    }

    // The total the documents will bill: the shop's may leave out the fee
    // lines and the driving this program adds.
    const std::optional<double> billed = webOrderTotal(lines, customer.discount, customer.drivingCharge);
    // The shop's own total is used when the lines give no total.
    head.total = formatAmount(billed.value_or(order.samletpris));

    // The rental period by the use date's weekday; the newer shop's own
    // dates when it sends them, for the user to check.
    const QDate use = order.brugsdato;
    head.useDate = formatDate(use);
    head.datesButtonEnabled = use.isValid();
    if (use.isValid()) {
        const RentalDates period = defaultPeriodByWeekday(use);
        editor_.setRentalDates(use, period.delivery, period.returnDate);
    } else {
        // Without a valid use date, delivery and return are both set to today.
        editor_.setRentalDates(use, QDate::currentDate(), QDate::currentDate());
    }
    if (host_)
        host_->showScreen(Screen::OrderEditor);
    editor_.refreshLinesView();
    editor_.notifyEntryReloaded();

    // The customer number is the phone: another customer's card may have
    // it. Its details go only when the user says so; else the order
    // carries the shop's name and address and the card stays.
    e.webCustomerReplaced.reset();
    // The user is asked only when a stored customer has a different name; answering yes records
    // the stored name. webCustomerReplaced is reset before this, so the previous import's answer
    // does not carry over.
    if (stored && !stored->sameName
        && prompter_.askYesNo(
            webOrderCaption,
            QStringLiteral("Kunde nr. %1 er %2.\nWebordren er fra %3.\n\nSkal kundens oplysninger erstattes med "
                           "webordrens?\nNej: ordren får webordrens navn og adresse, og kundekortet forbliver, som "
                           "det er.")
                .arg(order.tlf.trimmed(),
                     customerNameAndAddress(stored->name, stored->address, stored->postCode, stored->town),
                     customerNameAndAddress(order.navn, order.adresse, order.postnr, order.city))))
        e.webCustomerReplaced = stored->name;

    // The shop's dates replace the weekday period here, after the screen is shown, and the dates
    // dialog opens so the user can check them.
    if (shopDates) {
        editor_.setRentalDates(order.brugsdato, order.levdato, order.returdato);
        state.orderDatesChanged = true;
        editor_.showDatesDialog();
    }
    // The forecast period comes from the final dates, after any change made in the dialog.
    const std::pair<int, int> period = editor_.forecastPeriod(e.dates.delivery, e.dates.returnDate);
    state.forecastFromDay = period.first;
    state.forecastToDay = period.second;

    WebOrderShortage shortage;
    QStringList missing;
    // These messages appear only when the second read succeeds; a failure here still ends the
    // import with true.
    if (runAction(prompter_, [&] {
            missing = webOrderItemsMissing(main_, lines);
            shortage = checkWebOrderShortage(main_, availabilityContext(state, e), lines);
        })) {
        if (!missing.isEmpty())
            prompter_.warning(webOrderCaption,
                              QStringLiteral("Disse varenumre findes ikke i varekartoteket: %1.\nDe gemmes som "
                                             "leje med %2 % moms.")
                                  .arg(missing.join(QStringLiteral(", ")), standardVatRate));
        if (shortage.outsideForecast) {
            prompter_.information(webOrderCaption, QStringLiteral("Dato ligger uden for forcast dato"));
        } else if (!shortage.names.isEmpty()) {
            prompter_.information(webOrderCaption, QStringLiteral("Der vil opstå manko på ")
                                                       + shortage.names.join(QStringLiteral(", ")));
        }
    }
    if (billed && std::abs(*billed - order.samletpris) >= 0.005)
        prompter_.information(webOrderCaption,
                              QStringLiteral("Webshoppens total er %1, men ordrens linjer med gebyrer og kørsel "
                                             "giver %2.\nOrdren gemmes og faktureres med %2.")
                                  .arg(formatAmount(order.samletpris), formatAmount(*billed)));
    return true;
}

} // namespace vardolin
