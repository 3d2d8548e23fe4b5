#include "orders/OrderSave.h"

#include "masterdata/CustomerEditor.h"
#include "masterdata/Forecast.h"
#include "masterdata/PostCodeLookup.h"
#include "ordermodel/ItemRenumbers.h"
#include "ordermodel/OrderColumns.h"
#include "orders/GroupHeadings.h"
#include "orders/OrderHolding.h"
#include "orders/OrderOpen.h"
#include "orders/WorkLines.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/OrderTotal.h"
#include "ordermodel/QuantityEntry.h"
#include "ordermodel/StoredAmount.h"
#include "shell/AppState.h"
#include "shell/Database.h"
#include "shell/NumberSeries.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace vardolin {

namespace {

const QString orderCaption = QStringLiteral("Ordre");
const QString departmentMissing = QStringLiteral("Der SKAL vælges en Afdeling!");
const QString useDateMissing = QStringLiteral("mangler dato");
const QString occasionMissing = QStringLiteral("Der SKAL indtastes en anledning");
constexpr int customerNumberMissingText = 271;
constexpr int customerNameMissingText = 226;
const QString postagePriceCaption = QStringLiteral("Kørselpris er forskellig fra postpris");
const QString postagePriceQuestion =
    QStringLiteral("Kørselpris er forskellig fra postpris!\nSkal den nye pris gemmes i postpris?");

const QString webOrderNotLoaded = QStringLiteral("Weborderens nummer mangler; den kan ikke gemmes.");
const QString webShopUnreachable =
    QStringLiteral("Webshoppen kan ikke nås. Weborderen gemmes ikke, før forbindelsen er der igen.");
const QString webOrderAlreadyTaken =
    QStringLiteral("Weborderen er allerede overført af en anden arbejdsplads. Den gemmes ikke her.");
const QString webOrderMissing = QStringLiteral("Weborderen findes ikke længere i webshoppen. Den gemmes ikke.");

// Another workstation saved the document on screen after it was opened here.
struct ChangedElsewhere {
    QString message;
};

// The stored work lines are not the ones the screen shows.
struct WorkLinesChanged {};

// Another program holds this workstation's id now.
struct WorkstationIdLost {};

const QString workstationIdLostMessage =
    QStringLiteral("Ordren er ikke gemt: et andet program har overtaget dette programs arbejdsplads-id, og "
                   "ordrens linjer under det er ikke længere dette programs. Programmet tager et nyt id og "
                   "siger til, når det er sket; se så ordrens linjer igennem, og tryk Gem igen.");

// The save would change what sets an issued document's amount.
struct AmountLocked {
    QString message;
};

// The order discount, an amount, takes off more than the saved lines come to.
struct DiscountRefused {
    QString message;
};

// `number`: the invoice's or the credit note's own number.
QString amountLockedMessage(bool creditNote, const QString& number, const QString& orderNumber)
{
    if (creditNote)
        return QStringLiteral("Kreditnota %1 (ordre %2) er udstedt, og dens beløb kan ikke ændres: linjer, antal, "
                              "priser, rabatter og kørsel står, som de blev krediteret. Skal beløbet ændres, så "
                              "lav en ny kreditnota. Intet er gemt.")
            .arg(number, orderNumber);
    return QStringLiteral("Faktura %1 (ordre %2) er udstedt, og dens beløb kan ikke ændres: linjer, antal, priser, "
                          "rabatter og kørsel står, som de blev faktureret. Skal beløbet ændres, så lav en "
                          "kreditnota. Intet er gemt.")
        .arg(number, orderNumber);
}

const QString workLinesChangedMessage =
    QStringLiteral("Ordrens linjer er ændret i et andet vindue på denne arbejdsplads, siden de blev vist her. "
                   "Intet er gemt.\nLinjerne vises nu, som de er; se dem igennem, og tryk Gem igen.");

QString changedElsewhereMessage(const QString& orderNumber, const SavedDocumentVersion& opened,
                                const SavedDocumentVersion& stored)
{
    if (stored.issuedNumber != opened.issuedNumber && !stored.issuedNumber.isEmpty())
        return (stored.creditNote ? QStringLiteral("Kreditnota %1 har fået nummer %2 fra en anden arbejdsplads, "
                                                   "efter du åbnede den.\n")
                                  : QStringLiteral("Ordre %1 er faktureret fra en anden arbejdsplads (faktura %2), "
                                                   "efter du åbnede den.\n"))
                   .arg(orderNumber, stored.issuedNumber)
            + QStringLiteral("Intet er gemt. Luk ordren, og åbn den igen fra listen for at se ændringerne, "
                             "før du retter den.");
    const QString who = stored.savedBy.isEmpty() ? QStringLiteral("en anden bruger") : stored.savedBy;
    return QStringLiteral("Ordre %1 er ændret af %2 den %3, efter du åbnede den.\n"
                          "Intet er gemt. Luk ordren, og åbn den igen fra listen for at se ændringerne, "
                          "før du retter den.")
        .arg(orderNumber, who, stored.savedAt.toString(QStringLiteral("dd-MM-yyyy 'kl.' hh:mm")));
}

const QString drivingLineNumber = QStringLiteral("99999999");
constexpr int drivingLineNo = 900;

QDateTime atMidnight(const QDate& date)
{
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

bool isQuoteMode(OrderEditMode mode)
{
    return mode == OrderEditMode::NewQuote || mode == OrderEditMode::CopyQuote || mode == OrderEditMode::EditQuote;
}

bool isCreditMode(OrderEditMode mode)
{
    return mode == OrderEditMode::NewCredit || mode == OrderEditMode::EditCredit;
}

bool isWebLineHeading(const WebOrderLine& line)
{
    return isLineType(line.type, LineType::GroupHeading);
}

} // namespace

// What the save knows before its transaction begins.
struct OrderSave::Prepared {
    QString initials;
    bool departmentsInUse = false;
    QDateTime now;
    bool web = false;
};

OrderSave::OrderSave(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                     OrderEntry& entry, EmployeePicker pickEmployee)
    : db_(db)
    , state_(state)
    , prompter_(prompter)
    , texts_(texts)
    , entry_(entry)
    , pickEmployee_(std::move(pickEmployee))
    , now_([] { return QDateTime::currentDateTime(); })
{
}

OrderSave::Branch OrderSave::branch() const
{
    const OrderEditMode mode = state_.orderEditMode;
    if (mode == OrderEditMode::NewCredit)
        return Branch::Credit;
    if (state_.webOrderOnScreen || mode == OrderEditMode::CopyOrder || mode == OrderEditMode::NewOrder
        || mode == OrderEditMode::CopyQuote || mode == OrderEditMode::NewQuote)
        return Branch::New;
    if (mode == OrderEditMode::EditOrder || mode == OrderEditMode::EditCredit || mode == OrderEditMode::EditQuote)
        return Branch::Edit;
    return Branch::None;
}

bool OrderSave::checkHead()
{
    // Departments as the screen showed them: their box was there to choose
    // from exactly when the check asks for one, and what was chosen is kept.
    const OrderHead& head = entry_.head;
    QString message;
    if (head.departmentsInUse && head.department.trimmed().isEmpty())
        message = departmentMissing;
    else if (head.useDate.trimmed().isEmpty())
        message = useDateMissing;
    else if (head.customer.number.trimmed().isEmpty())
        message = texts_.textById(customerNumberMissingText);
    else if (head.occasion.trimmed().isEmpty())
        message = occasionMissing;
    else if (const std::optional<QString> problem =
                 discountFieldProblem(QStringLiteral("R/T."), head.customer.discount))
        message = *problem;
    if (message.isEmpty())
        return true;
    prompter_.information(orderCaption, message);
    return false;
}

void OrderSave::offerDrivingChargeAsPostagePrice()
{
    const QString& charge = entry_.head.customer.drivingCharge;
    if (charge.trimmed().isEmpty())
        return;
    const std::optional<double> chargeValue = parseAmount(charge);
    if (!chargeValue)
        return;
    QString postCode = entry_.deliveryAddress.postCode.trimmed();
    if (postCode.isEmpty())
        postCode = entry_.card.postCode.trimmed();
    if (postCode.isEmpty())
        return;

    QSqlQuery query = db_.exec(QStringLiteral("SELECT ID, pris FROM postnr WHERE postnr = ? ORDER BY ID LIMIT 1"),
                               {postCode});
    if (!query.next())
        return;
    const qint64 id = query.value(0).toLongLong();
    const QVariant price = query.value(1);
    if (!price.isNull() && std::abs(price.toDouble() - *chargeValue) < 0.005)
        return;

    const QString postagePrice = price.isNull() ? QString() : drivingChargeText(price.toDouble());
    const QString text = postagePriceQuestion + QStringLiteral("\n\nPriser\nPostpris = ") + postagePrice
        + QStringLiteral("\nKørselpris = ") + charge;
    if (prompter_.askYesNo(postagePriceCaption, text))
        db_.exec(QStringLiteral("UPDATE postnr SET pris = ? WHERE ID = ?"), {*chargeValue, id});
}

bool OrderSave::webOrderStillFree()
{
    Database* shop = webShop_ ? webShop_() : nullptr;
    if (!shop) {
        prompter_.information(orderCaption, webShopUnreachable);
        return false;
    }
    QVariant taken;
    if (!runAction(prompter_, [&] {
            taken = shop->scalar(QStringLiteral("SELECT overfort FROM ordre WHERE ordrenr = ?"),
                                 {entry_.head.webOrderNumber.trimmed()});
        }))
        return false;
    if (!taken.isValid()) {
        prompter_.information(orderCaption, webOrderMissing);
        return false;
    }
    if (taken.toString().trimmed().compare(QLatin1String("n"), Qt::CaseInsensitive) != 0) {
        prompter_.information(orderCaption, webOrderAlreadyTaken);
        return false;
    }
    return true;
}

OrderSaveOutcome OrderSave::save()
{
    savedOrderId_ = 0;
    const Branch which = branch();
    if (which == Branch::None)
        return OrderSaveOutcome::NothingToSave;

    Prepared prepared;
    if (!checkHead())
        return OrderSaveOutcome::Stopped;
    prepared.departmentsInUse = entry_.head.departmentsInUse;

    OrderCustomer& customer = entry_.head.customer;
    if (customer.discount == QLatin1String("0"))
        customer.discount.clear();
    if (customer.drivingCharge == QLatin1String("0"))
        customer.drivingCharge.clear();

    if (!runAction(prompter_, [&] { offerDrivingChargeAsPostagePrice(); }))
        return OrderSaveOutcome::Failed;

    const std::optional<EmployeePick> employee = pickEmployee_ ? pickEmployee_() : std::nullopt;
    if (!employee)
        return OrderSaveOutcome::Stopped;
    prepared.initials = employee->initials;

    if (which != Branch::Edit) {
        QString message;
        if (entry_.card.number.trimmed().isEmpty())
            message = texts_.textById(customerNumberMissingText);
        else if (entry_.card.name.trimmed().isEmpty())
            message = texts_.textById(customerNameMissingText);
        if (!message.isEmpty()) {
            prompter_.information(orderCaption, message);
            return OrderSaveOutcome::Stopped;
        }
    }

    prepared.web = which == Branch::New && state_.webOrderOnScreen;
    if (prepared.web) {
        if (entry_.head.webOrderNumber.trimmed().isEmpty()) {
            prompter_.information(orderCaption, webOrderNotLoaded);
            return OrderSaveOutcome::Stopped;
        }
        if (!webOrderStillFree())
            return OrderSaveOutcome::Stopped;
    }

    // The writing asks nothing and keeps nothing between tries: when the
    // server rolls it back to break a deadlock, it simply runs again.
    Written written;
    try {
        runTransaction(db_, [&] {
            prepared.now = now_();
            written = write(which, prepared);
        });
    } catch (const DbError& error) {
        prompter_.error(databaseErrorCaption(), databaseErrorShownText(error));
        return OrderSaveOutcome::Failed;
    } catch (const ChangedElsewhere& changed) {
        prompter_.warning(orderCaption, changed.message);
        return OrderSaveOutcome::ChangedElsewhere;
    } catch (const WorkLinesChanged&) {
        prompter_.warning(orderCaption, workLinesChangedMessage);
        return OrderSaveOutcome::WorkLinesChanged;
    } catch (const AmountLocked& locked) {
        prompter_.warning(orderCaption, locked.message);
        return OrderSaveOutcome::AmountLocked;
    } catch (const DiscountRefused& refused) {
        prompter_.information(orderCaption, refused.message);
        return OrderSaveOutcome::Stopped;
    } catch (const WorkstationIdLost&) {
        prompter_.warning(orderCaption, workstationIdLostMessage);
        return OrderSaveOutcome::WorkstationIdLost;
    }

    if (prepared.web && !markWebOrderTaken(written.number)) {
        finish(0);
        return OrderSaveOutcome::WebOrderTakenElsewhere;
    }
    if (which != Branch::Edit)
        state_.documentNumberOnScreen = QString::number(written.number);
    savedOrderId_ = written.id;
    finish(written.id);
    return OrderSaveOutcome::Saved;
}

void OrderSave::guardWorkstationId()
{
    if (state_.holdsWorkstationId && !state_.holdsWorkstationId(db_))
        throw WorkstationIdLost{};
}

OrderSave::Written OrderSave::write(Branch which, const Prepared& prepared)
{
    const bool edit = which == Branch::Edit;
    guardWorkstationId();

    // The settings row first: the number takes it exclusively, an edit
    // shares it; either way the forecast base can't move until the commit.
    qint64 number = 0;
    std::optional<QDateTime> base;
    if (edit) {
        base = loadForecastBase(db_, ForecastBaseLock::Share);
        number = state_.documentNumberOnScreen.trimmed().toLongLong();
    } else {
        number = takeNumber(db_, SetupSeries::OrderNumber);
        base = loadForecastBase(db_, ForecastBaseLock::Share);
    }
    const QString orderNumber = edit ? state_.documentNumberOnScreen.trimmed() : QString::number(number);

    const qint64 counter = writeCustomer(which, prepared);

    // The head.
    const QString status = storedText(which == Branch::Credit ? OrderStatus::CreditNote
        : (!prepared.web && (state_.orderEditMode == OrderEditMode::NewQuote
                             || state_.orderEditMode == OrderEditMode::CopyQuote))
        ? OrderStatus::Quote
        : OrderStatus::Order);
    ColumnValues headRow = headColumns(which, prepared, orderNumber, status, counter);

    OrderHolding before;
    QString storedStatus = status;
    qint64 headId = 0;
    std::optional<QStringList> amountBefore;
    std::optional<QString> issuedElsewhere;
    if (edit) {
        const SavedOrderHead saved = guardEdit(orderNumber, issuedElsewhere);
        storedStatus = saved.status;
        headId = saved.id;
        if (statusIsOneOf(storedStatus, issuedStatuses))
            amountBefore = readStoredOrderAmount(db_, headId)->amountBasis();
        // An invoice keeps its date and its export flag: the bookkeeping
        // export selects by both, and has it already or will take it once.
        if (orderStatusOf(storedStatus) != OrderStatus::Invoiced)
            headRow.set("dato", prepared.now);
        before = savedOrderHolding(db_, base, saved, orderNumber);
        QVariantList values = headRow.values;
        values << saved.id;
        db_.exec(headRow.updateById(QStringLiteral("mainordre"), QStringLiteral("ID")), values);
        db_.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {orderNumber});
    } else {
        headRow.set("dato", prepared.now);
        headRow.text("export", QStringLiteral("0"));
        db_.execKept(headRow.insertInto(QStringLiteral("mainordre")), headRow.values);
        headId = db_.lastInsertId();
    }

    const QList<HoldingLine> lines = writeLines(which, prepared, orderNumber);
    // An issued invoice or credit note keeps its amount, whatever the
    // screen that saves it showed: the stored order is the judge.
    if (amountBefore && readStoredOrderAmount(db_, headId)->amountBasis() != *amountBefore) {
        const bool creditNote = orderStatusOf(storedStatus) == OrderStatus::CreditNoteNumbered;
        const QString number =
            db_.scalar(QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?")
                           .arg(creditNote ? QStringLiteral("kreditnr") : QStringLiteral("faknr")),
                       {headId})
                .toString()
                .trimmed();
        throw AmountLocked{amountLockedMessage(creditNote, number, orderNumber)};
    }
    if (issuedElsewhere)
        throw ChangedElsewhere{*issuedElsewhere};
    const std::optional<StoredOrderAmount> stored = readStoredOrderAmount(db_, headId);
    // An amount discount takes off no more than the lines it is taken from,
    // however it came on the order (typed, filled in from the customer, or
    // the lines lowered after it): the saved lines are the judge. An issued
    // document keeps its amount, checked above, and a credit note is left
    // as entered.
    if (stored && !amountBefore && which != Branch::Credit) {
        if (const std::optional<QString> problem = stored->orderDiscountProblem(QStringLiteral("R/T.")))
            throw DiscountRefused{*problem + QStringLiteral("\nOrdren er ikke gemt.")};
    }
    if (stored)
        storeOrderTotal(db_, headId, *stored);

    // Stock and forecast last, in item order, after every other lock.
    moveOrderHolding(db_, before, orderHolding(base, storedStatus, atMidnight(entry_.dates.delivery),
                                                 atMidnight(entry_.dates.returnDate), lines));
    return {headId, number};
}

// The customer: the row the order was filled from, while it still has the
// card's number; else, for a web order, the first with the number, by the
// shop's name; else, when no row has the number, a new row. Returns the
// customer's counter for a new document (0 for an edit).
qint64 OrderSave::writeCustomer(Branch which, const Prepared& prepared)
{
    const OrderHead& head = entry_.head;
    const OrderCustomer& customer = head.customer;
    const CustomerCard& card = entry_.card;
    const bool edit = which == Branch::Edit;

    const QString customerNumber = card.number.trimmed();
    // The discount and its kind together: the row keeps a percentage as its
    // number with `procent` 1, an amount with `procent` 0.
    const auto discountColumns = [&](ColumnValues& row) {
        const std::optional<StoredDiscount> stored = storedDiscount(customer.discount);
        row.text("rt", stored ? stored->rt : QString());
        row.set("procent", stored ? stored->percent : 0);
    };
    // What the order writes to the customer's row: a web order updates the
    // customer it matches with what the shop sent, and only where the shop
    // sent something (what the shop has no field for, mobile, fax, terms,
    // discount, price list, stays stored); the row the screen was filled
    // from gets what the user changed there; a new customer gets every field.
    const auto customerRow = [&](bool matched) {
        ColumnValues row;
        if (prepared.web && matched) {
            const std::pair<const char*, QString> supplied[] = {
                {"postnr", card.postCode}, {"postby", card.town}, {"navn", card.name},   {"tlf", card.phone},
                {"email", card.email},     {"adresse", card.address}, {"ean", card.ean}};
            for (const auto& [column, value] : supplied)
                if (!value.trimmed().isEmpty())
                    row.text(column, value);
            return row;
        }
        if (matched) {
            const CustomerRow& shown = card.shown;
            static const QStringList orderColumns{
                QStringLiteral("postnr"), QStringLiteral("postby"), QStringLiteral("navn"), QStringLiteral("fax"),
                QStringLiteral("tlf"),    QStringLiteral("mobil"),  QStringLiteral("email"), QStringLiteral("adresse"),
                QStringLiteral("ean"),    QStringLiteral("fakmail"), QStringLiteral("co")};
            if (head.customerInfo != shown.info)
                row.text("info", head.customerInfo);
            for (const auto& [column, value] : card.changedColumns())
                if (orderColumns.contains(QLatin1String(column)))
                    row.text(column, value);
            if (QString::number(customer.paymentTerm) != shown.paymentTerm.trimmed())
                row.text("betaling", QString::number(customer.paymentTerm));
            if (customer.discount.trimmed() != shown.discount.trimmed())
                discountColumns(row);
            if (customer.priceList != shown.priceList.trimmed())
                row.text("Price1", customer.priceList);
            return row;
        }
        row.text("info", head.customerInfo);
        row.text("custnr", customerNumber);
        row.text("postnr", card.postCode);
        row.text("postby", card.town);
        row.text("navn", card.name);
        row.text("fax", card.fax);
        row.text("tlf", card.phone);
        row.text("mobil", card.mobile);
        row.text("email", card.email);
        row.text("adresse", card.address);
        row.text("ean", card.ean);
        row.text("fakmail", card.invoiceEmail);
        row.text("co", card.co);
        row.text("betaling", QString::number(customer.paymentTerm));
        discountColumns(row);
        row.text("Price1", customer.priceList);
        return row;
    };
    const ColumnValues matchedRow = customerRow(true);
    const auto updateMatched = [&](qint64 id) {
        if (matchedRow.values.isEmpty())
            return;
        QVariantList values = matchedRow.values;
        values << id;
        QString update = matchedRow.updateById(QStringLiteral("cust"), QStringLiteral("id"));
        // A web order's customer number may be another customer's: only the
        // customer by the shop's name, or the one the user agreed to replace,
        // takes the shop's details.
        if (prepared.web) {
            update += QStringLiteral(" AND COALESCE(navn, '') IN (?, ?)");
            values << card.name.trimmed() << entry_.webCustomerReplaced.value_or(card.name.trimmed());
        }
        db_.exec(update, values);
    };
    std::optional<qint64> customerId;
    std::optional<qint64> counter = edit ? std::optional<qint64>(0) : std::nullopt;
    for (const std::optional<qint64>& candidate :
         {[&]() -> std::optional<qint64> {
              bool ok = false;
              const qint64 id = customer.rowId.trimmed().toLongLong(&ok);
              return ok ? std::optional<qint64>(id) : std::nullopt;
          }(),
          card.loadedId}) {
        if (!candidate)
            continue;
        if (!edit) {
            // The row's fields and its order counter in one statement.
            counter = takeCustomerOrderCounterWith(db_, *candidate, customerNumber, matchedRow.assignments(),
                                                   matchedRow.values);
            if (counter) {
                customerId = candidate;
                break;
            }
        } else if (db_.scalar(QStringLiteral("SELECT id FROM cust WHERE id = ? AND custnr = ? FOR UPDATE"),
                              {*candidate, customerNumber})
                       .isValid()) {
            customerId = candidate;
            updateMatched(*customerId);
            break;
        }
    }
    if (!customerId) {
        const QVariant first = db_.scalar(
            QStringLiteral("SELECT id FROM cust WHERE custnr = ? ORDER BY id LIMIT 1 FOR UPDATE"), {customerNumber});
        if (first.isValid()) {
            // A row found again by the number is not the one the screen
            // showed: it gives the counter, and only a web order's own
            // customer (by the shop's name) takes the shop's details.
            customerId = first.toLongLong();
            if (prepared.web)
                updateMatched(*customerId);
        } else {
            const ColumnValues newRow = customerRow(false);
            db_.exec(newRow.insertInto(QStringLiteral("cust")), newRow.values);
            customerId = db_.lastInsertId();
        }
    }
    if (!counter)
        counter = takeCustomerOrderCounter(db_, *customerId);
    return *counter;
}

// The head's columns as the save writes them, but for its date: a new
// document's number, `status` and customer counter `counter`; an edit's
// changes.
ColumnValues OrderSave::headColumns(Branch which, const Prepared& prepared, const QString& orderNumber,
                                    const QString& status, qint64 counter) const
{
    const OrderHead& head = entry_.head;
    const OrderCustomer& customer = head.customer;
    const CustomerCard& card = entry_.card;
    const ContactFields& contact = entry_.contact;
    const DeliveryAddress& address = entry_.deliveryAddress;
    const OrderDates& dates = entry_.dates;
    const bool edit = which == Branch::Edit;

    ColumnValues headRow;
    if (!edit)
        headRow.text("ordrenr", orderNumber);
    if (prepared.departmentsInUse)
        headRow.text("afdeling", head.department.trimmed());
    headRow.text("custnr", edit ? card.number.trimmed() : customer.number.trimmed());
    headRow.text(edit ? "handellast" : "medarb", prepared.initials);
    headRow.text("rt", customer.discount);
    headRow.text("Price1", customer.priceList);
    headRow.text("betaling", QString::number(customer.paymentTerm));
    headRow.text("anledning", head.occasion);
    headRow.text("CoverNo", head.covers);
    headRow.text("navn", which == Branch::Credit ? customer.name : card.name);
    headRow.text("Opostnr", card.postCode);
    headRow.text("Opostby", card.town);
    headRow.text("Otlf", card.phone);
    headRow.text("Oadresse", card.address);
    headRow.text("Oean", card.ean);
    headRow.text("Orek", card.requisition);
    if (!edit) {
        headRow.text("Ofax", card.fax);
        headRow.text("Omobil", card.mobile);
        headRow.text("Oemail", card.email);
    }
    headRow.text("fakmail", card.invoiceEmail);
    headRow.text("pcnr", state_.workstationId);
    headRow.set("UsefromDate", dateTimeOrNull(atMidnight(parseDate(head.useDate).value_or(QDate()))));
    headRow.set("UseTillDate", dateTimeOrNull(atMidnight(dates.useTill)));
    headRow.set("DeliveryDate", dateTimeOrNull(atMidnight(dates.delivery)));
    headRow.set("ReturnDate", dateTimeOrNull(atMidnight(dates.returnDate)));
    headRow.text("folge", entry_.packingSlipNote);
    headRow.text("webordertekst", head.orderText);
    headRow.text("levering", customer.delivers ? QStringLiteral("1") : QStringLiteral("0"));
    if (edit) {
        headRow.text("att", customer.contact);
        headRow.text("attmail", contact.email);
        headRow.text("atttlf", contact.phone);
    } else if (card.contact.trimmed().isEmpty()) {
        headRow.text("att", {});
        headRow.text("attmail", {});
        headRow.text("atttlf", {});
    } else {
        headRow.text("att", which == Branch::Credit ? card.contact : contact.name);
        headRow.text("attmail", contact.email);
        headRow.text("atttlf", contact.phone);
    }
    if (!edit) {
        headRow.text("weborder", prepared.web ? QStringLiteral("1") : QStringLiteral("0"));
        headRow.text("status", status);
        headRow.set("unr", counter);
    }
    if (!head.separateAddress) {
        headRow.text("postnr", card.postCode);
        headRow.text("postby", card.town);
        headRow.text("navn2", card.name);
        headRow.text("tlf", card.phone);
        headRow.text("mobil", card.mobile);
        headRow.text("adresse", card.address);
        headRow.text("email", card.email);
        if (edit)
            headRow.text("co", card.co);
    } else {
        headRow.text("postnr", address.postCode);
        headRow.text("postby", address.town);
        headRow.text("navn2", address.name);
        headRow.text("tlf", address.phone);
        headRow.text("mobil", address.mobile);
        headRow.text("adresse", address.address);
        if (edit)
            headRow.text("email", card.email);
        else if (which == Branch::New && !address.email.trimmed().isEmpty())
            headRow.text("email", address.email);
        headRow.text("co", address.co);
    }
    return headRow;
}

// The edit guard: the saved head locked, and still the save that was
// opened here.
SavedOrderHead OrderSave::guardEdit(const QString& orderNumber, std::optional<QString>& issuedElsewhere)
{
    const std::optional<SavedOrderHead> saved = lockSavedOrderHead(db_, orderNumber);
    if (!saved)
        throw DbError(DbError::Kind::Statement,
                      QStringLiteral("Ordre %1 findes ikke længere. Intet er gemt.").arg(orderNumber), {}, 0);
    // Under the head's lock: the document is still the save that was
    // opened, or another workstation's save would be overwritten unseen.
    if (entry_.openedVersion) {
        const std::optional<SavedDocumentVersion> stored = readSavedDocumentVersion(db_, saved->id);
        if (stored && !stored->sameSaveAs(*entry_.openedVersion)) {
            SavedDocumentVersion issuedOnly = *entry_.openedVersion;
            issuedOnly.issuedNumber = stored->issuedNumber;
            const QString message = changedElsewhereMessage(orderNumber, *entry_.openedVersion, *stored);
            if (!stored->sameSaveAs(issuedOnly))
                throw ChangedElsewhere{message};
            issuedElsewhere = message;
        }
    }
    return *saved;
}

// The lines: the web order's or this workstation's work lines, then the
// driving line and the group headings. Returns what the lines hold.
QList<HoldingLine> OrderSave::writeLines(Branch which, const Prepared& prepared, const QString& orderNumber)
{
    const OrderHead& head = entry_.head;
    const OrderDates& dates = entry_.dates;
    // Credit notes carry no dates on their lines.
    const bool linesDated = which != Branch::Credit;
    const QVariantList lineDates{dateOrNull(dates.useTill), dateOrNull(parseDate(head.useDate).value_or(QDate())),
                                 dateOrNull(dates.delivery), dateOrNull(dates.returnDate)};
    if (prepared.web)
        return writeWebLines(prepared, orderNumber, lineDates);
    return moveWorkLines(which, prepared, orderNumber, linesDated ? lineDates : QVariantList());
}

// The driving line follows the order's lines.
void OrderSave::insertDrivingLine(const Prepared& prepared, const QString& orderNumber)
{
    const OrderCustomer& customer = entry_.head.customer;
    if (!customer.delivers)
        return;
    const DeliveryAddress& address = entry_.deliveryAddress;
    const QString town = (address.postCode.trimmed().isEmpty() ? entry_.card.town : address.town).trimmed();
    ColumnValues line;
    line.set("ordrenr", orderNumber);
    line.set("custnr", customer.number.trimmed());
    line.set("vnr", drivingLineNumber);
    line.set("vnavn", QStringLiteral("Kørsel til og fra ") + town);
    line.set("antal", QStringLiteral("1"));
    line.set("dato", prepared.now);
    line.set("Price1", textValue(customer.drivingCharge));
    for (const char* price : {"Price2", "Price3", "Price4", "Price5"})
        line.set(price, QStringLiteral("0"));
    line.set("kuvert", QStringLiteral("0"));
    line.set("export", 0);
    line.set("gruppe", drivingLineNumber);
    line.set("refnr1", QStringLiteral("0"));
    line.set("moms", standardVatRate);
    line.set("linienr", drivingLineNo);
    line.set("rt", QStringLiteral("0"));
    line.set("norabat", QStringLiteral("1"));
    line.set("varetype", QString(storedText(LineType::Driving)));
    db_.execKept(line.insertInto(QStringLiteral("ordre")), line.values);
}

void followItemRenumbers(Database& db, QList<WebOrderLine>& lines)
{
    QStringList numbers;
    for (const WebOrderLine& line : lines) {
        if (!isWebLineHeading(line))
            numbers << line.itemNumber.trimmed();
    }
    const QHash<QString, QString> current = currentItemNumbers(db, numbers);
    if (current.isEmpty())
        return;
    for (WebOrderLine& line : lines) {
        if (!isWebLineHeading(line))
            line.itemNumber = current.value(line.itemNumber.trimmed(), line.itemNumber);
    }
}

// The web order's lines, its driving line and its group headings.
QList<HoldingLine> OrderSave::writeWebLines(const Prepared& prepared, const QString& orderNumber,
                                            const QVariantList& lineDates)
{
    const QString lineCustomer = entry_.head.customer.number.trimmed();
    // An item renumbered since the web order was taken in: its new number.
    followItemRenumbers(db_, entry_.webLines);
    QList<HoldingLine> lines;
    QStringList columns;
    QStringList tuples;
    QVariantList values;
    // A line whose item is missing from the items table is saved as a
    // rental at the standard VAT rate, not as a line without VAT. These
    // columns follow the bound ones, each looking up the line's item.
    const QString itemColumn = QStringLiteral("COALESCE((SELECT %1 FROM vare WHERE vnr = ? ORDER BY ID LIMIT 1), %2)");
    const QStringList itemColumns{QStringLiteral("norabat"), QStringLiteral("moms"), QStringLiteral("refnr1"),
                                  QStringLiteral("varetype")};
    const QString itemValues =
        QStringList{itemColumn.arg(QStringLiteral("norabat"), QStringLiteral("'0'")),
                    itemColumn.arg(QStringLiteral("moms"), QStringLiteral("'") + standardVatRate + QStringLiteral("'")),
                    itemColumn.arg(QStringLiteral("refnr1"), QStringLiteral("NULL")),
                    QStringLiteral("CAST(%1 AS CHAR)")
                        .arg(itemColumn.arg(QStringLiteral("varetype"), QString(storedText(LineType::Rental))))}
            .join(QStringLiteral(", "));
    for (const WebOrderLine& line : entry_.webLines) {
        if (isWebLineHeading(line))
            continue;
        const QString itemNumber = line.itemNumber.trimmed();
        ColumnValues row;
        row.set("ordrenr", orderNumber);
        row.set("custnr", lineCustomer);
        row.text("vnr", itemNumber);
        row.text("vnavn", line.name);
        row.set("antal", QString::number(line.quantity));
        row.set("dato", prepared.now);
        row.set("status", QString(storedText(QuantityEntry::FollowsTally)));
        row.set("export", 0);
        row.set("Price1", formatTwoDecimals(line.price));
        for (const char* price : {"Price2", "Price3", "Price4", "Price5"})
            row.set(price, QStringLiteral(""));
        row.text("gruppe", line.group);
        row.set("rt", QStringLiteral("0"));
        for (qsizetype i = 0; i < lineDates.size(); ++i)
            row.set(lineDateColumns.at(i), lineDates.at(i));
        columns = row.columns + itemColumns;
        tuples << QStringLiteral("(%1, %2)").arg(placeholders(row.values.size()), itemValues);
        values << row.values << itemNumber << itemNumber << itemNumber << itemNumber;
    }
    if (!tuples.isEmpty()) {
        db_.exec(QStringLiteral("INSERT INTO ordre (%1) VALUES %2")
                     .arg(columns.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", "))),
                 values);
        QSqlQuery saved = db_.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ? ORDER BY ID")
                                       .arg(columnList(holdingLineColumns)),
                                   {orderNumber});
        lines = readHoldingLines(saved);
    }
    insertDrivingLine(prepared, orderNumber);
    // The lines are numbered here.
    insertGroupHeaderLines(db_, orderNumber);
    return lines;
}

// This workstation's work lines moved to the order, with `lineDates` (none
// for a credit note), then the driving line and the group headings.
QList<HoldingLine> OrderSave::moveWorkLines(Branch which, const Prepared& prepared, const QString& orderNumber,
                                            const QVariantList& lineDates)
{
    const bool edit = which == Branch::Edit;
    const bool linesDated = !lineDates.isEmpty();
    const QString lineCustomer = entry_.head.customer.number.trimmed();
    QList<HoldingLine> lines;
    // Only this workstation changes its work lines, so a plain read finds
    // them; they are then moved and deleted by their keys, which locks them
    // alone, not the neighbouring workstations' lines.
    const QString workOrder = state_.workLinesByLineNumber ? QStringLiteral("linienr, ID") : QStringLiteral("vnr, ID");
    QSqlQuery work = db_.execKept(
        QStringLiteral("SELECT ID, %1 FROM gemvare WHERE pcnr = ? ORDER BY ID").arg(columnList(holdingLineColumns)),
        {state_.workstationId});
    QVariantList all;
    QVariantList moved;
    while (work.next()) {
        all << work.value(0);
        const QString type = work.value(3).toString().trimmed();
        if (isLineType(type, LineType::Driving) || isLineType(type, LineType::GroupHeading))
            continue;
        moved << work.value(0);
        lines.append({work.value(1).toString(), work.value(2).toString(), type});
    }
    // The keys of the lines moved as one value, a list the server reads
    // as a table.
    QStringList movedKeys;
    for (const QVariant& id : moved)
        movedKeys << QString::number(id.toLongLong());
    const QString movedList = QStringLiteral("[%1]").arg(movedKeys.join(QLatin1Char(',')));
    if (!moved.isEmpty()) {
        QVariantList values{orderNumber, lineCustomer, prepared.now};
        values << lineDates;
        values << movedList;
        db_.execKept(QStringLiteral("INSERT INTO ordre (ordrenr, custnr, dato, %1export, linienr, %2) "
                                    "SELECT ?, ?, ?, %3 0, %4, %5 "
                                    "FROM JSON_TABLE(?, '$[*]' COLUMNS (movedKey INT PATH '$')) m "
                                    "STRAIGHT_JOIN gemvare ON gemvare.ID = m.movedKey ORDER BY %6")
                         .arg(linesDated ? columnList(lineDateColumns) + QStringLiteral(", ") : QString(),
                              columnList(lineContentColumns),
                              linesDated ? placeholders(lineDateColumns) + QStringLiteral(",") : QString(),
                              groupedLineNumberSql(workOrder,
                                                   edit ? QStringLiteral("ROW_NUMBER() OVER (ORDER BY %1)")
                                                              .arg(workOrder)
                                                        : QStringLiteral("linienr")),
                              columnList(lineContentColumns, QStringLiteral("gemvare")), workOrder),
                     values);
    }
    insertDrivingLine(prepared, orderNumber);
    // The lines were written with their final numbers; their headings
    // are counted from the work lines, before these go.
    if (!moved.isEmpty())
        insertGroupHeadings(db_, orderNumber, movedList);
    // The lines moved are the ones on screen: another program window on
    // this workstation id may have added or deleted some meanwhile.
    if (state_.shownWorkLineIds) {
        QList<qint64> stored;
        for (const QVariant& id : all)
            stored << id.toLongLong();
        QList<qint64> shown = *state_.shownWorkLineIds;
        std::sort(stored.begin(), stored.end());
        std::sort(shown.begin(), shown.end());
        if (stored != shown)
            throw WorkLinesChanged{};
    }
    if (!all.isEmpty()
        && db_.execAffected(QStringLiteral("DELETE FROM gemvare WHERE ID IN (%1)").arg(placeholders(all.size())), all)
            != all.size())
        throw WorkLinesChanged{};
    return lines;
}

bool OrderSave::markWebOrderTaken(qint64 orderNumber)
{
    Database* shop = webShop_ ? webShop_() : nullptr;
    int changed = 0;
    try {
        if (!shop)
            throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("Webshoppen kan ikke nås."), {}, 0);
        changed = shop->execAffected(
            QStringLiteral("UPDATE ordre SET overfort = 'j', besked = ' ' WHERE ordrenr = ? AND overfort = 'n'"),
            {entry_.head.webOrderNumber.trimmed()});
    } catch (const DbError& error) {
        prompter_.warning(orderCaption,
                          QStringLiteral("Ordre %1 er gemt, men weborderen kunne ikke markeres som overført i "
                                         "webshoppen:\n%2")
                              .arg(orderNumber)
                              .arg(error.userMessage()));
        return true;
    }
    if (changed > 0)
        return true;

    // Another workstation took the web order while this one saved it: the
    // order saved here goes again, and what it reserved with it.
    const QString number = QString::number(orderNumber);
    const bool undone = runAction(prompter_, [&] {
        Transaction transaction(db_);
        releaseSavedOrder(db_, number);
        db_.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {number});
        db_.exec(QStringLiteral("DELETE FROM mainordre WHERE ordrenr = ?"), {number});
        transaction.commit();
    });
    prompter_.information(orderCaption,
                          undone ? QStringLiteral("Weborderen blev overført af en anden arbejdsplads, mens den "
                                                  "blev gemt her. Den er ikke gemt her.")
                                 : QStringLiteral("Weborderen blev overført af en anden arbejdsplads, mens den "
                                                  "blev gemt her. Ordre %1 skal slettes.")
                                       .arg(orderNumber));
    return false;
}

void OrderSave::finish(qint64 savedId)
{
    const bool saved = savedId > 0;
    const OrderEditMode mode = state_.orderEditMode;
    if (host_)
        host_->hideAllPanels();
    state_.webOrderOnScreen = false;
    entry_.webLines.clear();
    entry_.webCustomerReplaced.reset();
    entry_.head.webOrderNumber.clear();
    if (saved)
        entry_.openedVersion.reset();
    if (saved) {
        if (isCreditMode(mode)) {
            followUp_->printCreditNote(savedId);
        } else {
            followUp_->showOrderList(state_.orderListKind == OrderListKind::Quotes);
            if (isQuoteMode(mode))
                followUp_->printQuote(savedId);
            else
                followUp_->printOrder(savedId);
        }
    }
    state_.orderDatesChanged = false;
    entry_.packingSlipNote.clear();
    state_.orderEditMode = OrderEditMode::None;
}

} // namespace vardolin
