#include "orders/OrderOpen.h"

#include "masterdata/Customers.h"
#include "masterdata/ItemGroups.h"
#include "ordermodel/ItemRenumbers.h"
#include "ordermodel/OrderColumns.h"
#include "orders/OrderEditor.h"
#include "orders/OrderLines.h"
#include "ordermodel/OrderStatus.h"
#include "shell/Database.h"
#include "shell/Numbers.h"
#include "shell/Prompter.h"
#include "shell/RichText.h"
#include "shell/Screens.h"
#include "shell/Texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vardolin {

namespace {

QString text(const QSqlQuery& query, const QSqlRecord& record, const char* column)
{
    const QVariant value = query.value(record.indexOf(QLatin1String(column)));
    return value.isNull() ? QString() : value.toString();
}

QDateTime dateTime(const QSqlQuery& query, const QSqlRecord& record, const char* column)
{
    return query.value(record.indexOf(QLatin1String(column))).toDateTime();
}

// The document's own value, else the customer's.
QString documentOrCustomer(const QString& document, const QString& customer)
{
    return document.isEmpty() ? customer : document;
}

} // namespace

namespace {

// The head on the query's row (openedHeadColumns first).
SavedDocumentHead headOnRow(const QSqlQuery& query)
{
    const QSqlRecord r = query.record();
    SavedDocumentHead head;
    head.id = query.value(0).toLongLong();
    head.orderNumber = text(query, r, "ordrenr");
    head.status = text(query, r, "status");
    head.customerNumber = text(query, r, "custnr");
    head.name = text(query, r, "navn");
    head.postCode = text(query, r, "Opostnr");
    head.town = text(query, r, "Opostby");
    head.phone = text(query, r, "Otlf");
    head.mobile = text(query, r, "Omobil");
    head.fax = text(query, r, "Ofax");
    head.email = text(query, r, "Oemail");
    head.address = text(query, r, "Oadresse");
    head.ean = text(query, r, "Oean");
    head.requisition = text(query, r, "Orek");
    head.deliveryName = text(query, r, "navn2");
    head.co = text(query, r, "co");
    head.deliveryAddress = text(query, r, "adresse");
    head.deliveryPostCode = text(query, r, "postnr");
    head.deliveryTown = text(query, r, "postby");
    head.deliveryPhone = text(query, r, "tlf");
    head.deliveryMobile = text(query, r, "mobil");
    head.deliveryEmail = text(query, r, "email");
    head.invoiceEmail = text(query, r, "fakmail");
    head.contact = text(query, r, "att");
    head.contactEmail = text(query, r, "attmail");
    head.contactPhone = text(query, r, "atttlf");
    head.occasion = text(query, r, "anledning");
    head.department = text(query, r, "afdeling");
    head.createdBy = text(query, r, "medarb");
    head.lastChangedBy = text(query, r, "handellast");
    head.invoicedBy = text(query, r, "fakaf");
    head.priceList = text(query, r, "Price1");
    head.discount = text(query, r, "rt");
    head.paymentTerm = text(query, r, "betaling");
    head.covers = text(query, r, "CoverNo");
    head.useFrom = dateTime(query, r, "UsefromDate");
    head.useTill = dateTime(query, r, "UseTillDate");
    head.delivery = dateTime(query, r, "DeliveryDate");
    head.returnDate = dateTime(query, r, "ReturnDate");
    head.delivers = text(query, r, "levering");
    head.packingSlipNote = storedPlainText(text(query, r, "folge"));
    head.orderText = storedPlainText(text(query, r, "webordertekst"));
    head.wholeDay = text(query, r, "bokreturdag");
    return head;
}

// The version of the saved document `orderNumber` whose head, read with its
// row locked (shared), was saved at `savedAt` by these initials.
SavedDocumentVersion versionOf(Database& db, const QString& orderNumber, const QDateTime& savedAt,
                               const QString& lastChangedBy, const QString& createdBy, const QString& status,
                               const QString& invoiceNumber, const QString& creditNoteNumber)
{
    SavedDocumentVersion version;
    version.savedAt = savedAt;
    if (statusIsOneOf(status, {OrderStatus::Invoiced}))
        version.issuedNumber = invoiceNumber.trimmed();
    else if (statusIsOneOf(status, {OrderStatus::CreditNoteNumbered})) {
        version.issuedNumber = creditNoteNumber.trimmed();
        version.creditNote = true;
    }
    version.savedBy = lastChangedBy.trimmed();
    if (version.savedBy.isEmpty())
        version.savedBy = createdBy.trimmed();
    // A save locks the head before it touches the lines: with the head
    // locked, the lines read are those of the save just read.
    version.lastLineId =
        db.scalar(QStringLiteral("SELECT MAX(ID) FROM ordre WHERE ordrenr = ? LOCK IN SHARE MODE"), {orderNumber})
            .toLongLong();
    return version;
}

} // namespace

std::optional<SavedDocumentHead> readSavedDocumentHead(Database& db, qint64 headId)
{
    QSqlQuery query = db.exec(
        QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?").arg(columnList(openedHeadColumns)), {headId});
    if (!query.next())
        return std::nullopt;
    return headOnRow(query);
}

OrderEditMode editModeOfStatus(const QString& status)
{
    const std::optional<OrderStatus> stored = orderStatusOf(status);
    if (stored && isCreditNote(*stored))
        return OrderEditMode::EditCredit;
    if (stored && isQuote(*stored))
        return OrderEditMode::EditQuote;
    return OrderEditMode::EditOrder;
}

namespace {

// What one line tells besides itself, taken in the order the lines are
// copied in.
void tellLine(CopiedLines& copied, const QString& reference, const QString& quantity, const QString& type,
              const QString& price)
{
    ++copied.count;
    const QString item = reference.trimmed();
    if (!item.isEmpty()) {
        const double amount = parseAmount(quantity).value_or(0);
        if (AppState::ReferenceTally* row = tallyRow(copied.tally, item))
            row->quantity += amount;
        else
            copied.tally.append({item, amount});
    }
    if (isLineType(type, LineType::Driving))
        copied.drivingPrice = price;
}

QString copiedLineOrder(SavedLinesUse use)
{
    return use == SavedLinesUse::Open ? QStringLiteral("linienr, ID") : QStringLiteral("vnr, ID");
}

} // namespace

CopiedLines copySavedLinesToWorkLines(Database& db, const QString& workstationId, const QString& orderNumber,
                                      SavedLinesUse use)
{
    // What the lines tell besides themselves, read in the order they are
    // copied in.
    QSqlQuery lines = db.exec(QStringLiteral("SELECT refnr1, antal, varetype, Price1 FROM ordre WHERE ordrenr = ? "
                                             "ORDER BY %1")
                                  .arg(copiedLineOrder(use)),
                              {textValue(orderNumber)});
    CopiedLines copied;
    while (lines.next()) {
        auto v = [&](int i) { return lines.value(i).isNull() ? QString() : lines.value(i).toString(); };
        tellLine(copied, v(0), v(1), v(2), v(3));
    }
    if (copied.count > 0)
        writeSavedLinesAsWorkLines(db, workstationId, orderNumber, use);
    return copied;
}

CopiedLines copiedLinesOf(const QList<WorkLine>& lines)
{
    CopiedLines copied;
    for (const WorkLine& line : lines)
        tellLine(copied, line.reference, line.quantity, line.type, line.prices[0]);
    return copied;
}

void writeSavedLinesAsWorkLines(Database& db, const QString& workstationId, const QString& orderNumber,
                                SavedLinesUse use)
{
    const bool open = use == SavedLinesUse::Open;
    const QString order = copiedLineOrder(use);
    // The lines in one statement, in that order. A text stays a text where
    // the saved line has none; the no-discount flag is kept as a whole
    // number ("1", "0"; what is no number counts as 0). A copy carries no
    // show flags: its text lines are not listed.
    QStringList columns{QStringLiteral("linienr"), QStringLiteral("dato")};
    QStringList values = columns;
    for (const char* name : lineContentColumns) {
        const QString column = QLatin1String(name);
        columns << column;
        if (column == QLatin1String("norabat"))
            values << QStringLiteral("IF(TRIM(norabat) REGEXP '^[+-]?0*[0-9]{1,9}$', "
                                     "CAST(CAST(TRIM(norabat) AS SIGNED) AS CHAR), '0')");
        else if (!open && (column == QLatin1String("otekstshow") || column == QLatin1String("ftekstshow")))
            values << QStringLiteral("NULL");
        else if (!open && column == QLatin1String("vnr"))
            // A copy names the item as it is called today; an opened
            // invoice keeps the numbers it was printed with.
            values << QStringLiteral("COALESCE(%1, '')").arg(currentItemNumberSql(QStringLiteral("ordre.vnr")));
        else
            values << QStringLiteral("COALESCE(%1, '')").arg(column);
    }
    db.exec(QStringLiteral("INSERT INTO gemvare (pcnr, ordrenr, idid, chang, %1) SELECT ?, ?, ID, '0', %2 "
                           "FROM ordre WHERE ordrenr = ? ORDER BY %3")
                .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), order),
            {textValue(workstationId), textValue(orderNumber), textValue(orderNumber)});
}

QString documentHistoryText(const SavedDocumentHead& head)
{
    return QStringLiteral("Oprettet af: ") + head.createdBy + QStringLiteral(" - Rettet sidst af: ")
        + head.lastChangedBy + QStringLiteral(" - Faktureret af: ") + head.invoicedBy;
}

std::optional<SavedDocumentVersion> readSavedDocumentVersion(Database& db, qint64 headId)
{
    QSqlQuery head = db.exec(QStringLiteral("SELECT ordrenr, dato, handellast, medarb, status, faknr, kreditnr "
                                            "FROM mainordre WHERE ID = ? LOCK IN SHARE MODE"),
                             {headId});
    if (!head.next())
        return std::nullopt;
    return versionOf(db, head.value(0).toString(), head.value(1).toDateTime(), head.value(2).toString(),
                     head.value(3).toString(), head.value(4).toString(), head.value(5).toString(),
                     head.value(6).toString());
}

UnsavedWork findUnsavedWork(Database& db, const QString& workstationId)
{
    UnsavedWork work;
    // The lines counted are those the user put there: group headings and
    // the driving line are made again by the save. An opened document's
    // lines carry the saved line each came from and their show flags; a
    // copy's carry no show flags, and lines the user added carry no saved
    // line.
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT SUM(varetype IS NULL OR varetype NOT IN (%2)), "
                       "COUNT(DISTINCT CASE WHEN %1 THEN ordrenr END), "
                       "MIN(CASE WHEN %1 THEN ordrenr END), MAX(CASE WHEN %1 THEN idid END) "
                       "FROM gemvare WHERE pcnr = ?")
            .arg(QStringLiteral("idid > 0 AND otekstshow IS NOT NULL"),
                 lineTypeListSql({LineType::GroupHeading, LineType::Driving})),
        {textValue(workstationId)});
    if (!lines.next())
        return work;
    work.lineCount = lines.value(0).toInt();
    if (lines.value(1).toInt() != 1)
        return work;
    const QString orderNumber = lines.value(2).toString();
    const QVariant headId = db.scalar(
        QStringLiteral("SELECT ID FROM mainordre WHERE ordrenr = ? ORDER BY ID LIMIT 1"), {orderNumber});
    if (!headId.isValid() || headId.isNull())
        return work;
    work.openedHeadId = headId.toLongLong();
    work.orderNumber = orderNumber;
    work.lastOpenedLineId = lines.value(3).toLongLong();
    // Every save of a document writes its lines anew: a line the work lines
    // were opened from that is gone means another save came since.
    work.savedSince =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM gemvare w WHERE w.pcnr = ? AND w.idid > 0 "
                                 "AND w.otekstshow IS NOT NULL AND NOT EXISTS "
                                 "(SELECT 1 FROM ordre o WHERE o.ID = w.idid AND o.ordrenr = w.ordrenr)"),
                  {textValue(workstationId)})
            .toInt()
        > 0;
    return work;
}

std::optional<LoadedDocument> loadSavedDocument(Database& db, const AppState& state, qint64 headId,
                                                std::optional<SavedLinesUse> use)
{
    std::optional<LoadedDocument> loaded;
    runTransaction(db, [&] {
        loaded.reset();
        // The head and its version in one read, its row locked (shared).
        QSqlQuery row = db.exec(
            QStringLiteral("SELECT %1, dato, faknr, kreditnr FROM mainordre WHERE ID = ? LOCK IN SHARE MODE")
                .arg(columnList(openedHeadColumns)),
            {headId});
        if (!row.next())
            return;
        LoadedDocument document;
        document.head = headOnRow(row);
        const int after = int(openedHeadColumns.size());
        document.version = versionOf(db, document.head.orderNumber, row.value(after).toDateTime(),
                                     document.head.lastChangedBy, document.head.createdBy, document.head.status,
                                     row.value(after + 1).toString(), row.value(after + 2).toString());
        // The document's customer: the row with its number and its name. A
        // number may be another customer's too (a web order with someone
        // else's phone); that customer's card is not the document's.
        const QString name = document.head.name.trimmed();
        for (const CustomerRow& row : customersByNumber(db, document.head.customerNumber)) {
            if (name.isEmpty() || row.name.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                document.customer = row;
                break;
            }
        }
        document.groups = loadItemGroups(db);
        if (use) {
            deleteWorkLines(db, state);
            // An opened document's lines are read back for the screen at
            // once: what they tell is taken from there (copiedLinesOf).
            if (*use == SavedLinesUse::Open)
                writeSavedLinesAsWorkLines(db, state.workstationId, document.head.orderNumber, *use);
            else
                document.lines = copySavedLinesToWorkLines(db, state.workstationId, document.head.orderNumber, *use);
        }
        loaded = std::move(document);
    });
    return loaded;
}

std::optional<LoadedDocument> OrderEditor::takeSavedDocument(qint64 headId, std::optional<SavedLinesUse> use,
                                                             const QString& goneText)
{
    std::optional<LoadedDocument> loaded;
    if (!runAction(prompter_, [&] { loaded = loadSavedDocument(db_, state_, headId, use); }))
        return std::nullopt;
    if (!loaded) {
        prompter_.information(QStringLiteral("Ordre"), goneText);
        return std::nullopt;
    }
    lists_->unfilterOrderList();
    clearForNewDocument(NewDocumentKind::Order);
    return loaded;
}

// ---------------------------------------------------------------------------
// Opening a saved document from the list

bool OrderEditor::openSavedDocument(qint64 headId)
{
    return openDocument(headId, SavedLinesUse::Open);
}

bool OrderEditor::openDocument(qint64 headId, std::optional<SavedLinesUse> use)
{
    const std::optional<LoadedDocument> loaded = takeSavedDocument(
        headId, use,
        QStringLiteral("Dokumentet findes ikke længere. Det kan være slettet fra en anden arbejdsplads."));
    if (!loaded)
        return false;
    const SavedDocumentHead& doc = loaded->head;
    const std::optional<CustomerRow>& customer = loaded->customer;
    // The work lines are read once: what they tell, the list and the total
    // all come from the same read.
    state_.workLinesByLineNumber = true;
    QList<WorkLine> lines;
    const bool read = runAction(prompter_, [&] { lines = workLines(); });
    const CopiedLines copied = copiedLinesOf(lines);

    OrderEntry& e = entry_;
    OrderHead& head = e.head;
    OrderCustomer& order = head.customer;
    CustomerCard& card = e.card;

    // The delivery address and the customer's note.
    DeliveryAddress& address = e.deliveryAddress;
    address.postCode = doc.deliveryPostCode;
    address.town = doc.deliveryTown;
    address.name = doc.deliveryName;
    address.phone = doc.deliveryPhone;
    address.mobile = doc.deliveryMobile;
    address.email = doc.deliveryEmail;
    address.address = doc.deliveryAddress;
    address.co = doc.co;
    head.customerInfo = customer ? customer->info.trimmed() : QString();
    head.history = documentHistoryText(doc);
    head.historyVisible = true;
    head.separateAddress = !address.isEmpty();

    state_.orderEditMode = editModeOfStatus(doc.status);
    head.caption = captionOfMode(state_.orderEditMode);
    head.amountLocked = statusIsOneOf(doc.status, issuedStatuses);
    state_.documentNumberOnScreen = doc.orderNumber;
    e.openedVersion = loaded->version;

    // The customer card: the document's customer block, each field falling
    // back to the customer's own.
    const CustomerRow none;
    const CustomerRow& c = customer ? *customer : none;
    cardService_->addContactNames(doc.customerNumber);
    card.caption = customerCardCaption;
    card.requisition = doc.requisition;
    card.number = doc.customerNumber;
    card.customerType = c.type;
    card.category = c.category;
    card.fillHidden(c);
    if (customer)
        card.loadedId = customer->id;
    card.postCode = documentOrCustomer(doc.postCode, c.postCode);
    card.town = documentOrCustomer(doc.town, c.town);
    card.name = documentOrCustomer(doc.name, c.name);
    card.fax = documentOrCustomer(doc.fax, c.fax);
    card.phone = documentOrCustomer(doc.phone, c.phone);
    card.mobile = documentOrCustomer(doc.mobile, c.mobile);
    card.email = documentOrCustomer(doc.email, c.email);
    card.address = documentOrCustomer(doc.address, c.address);
    card.ean = documentOrCustomer(doc.ean, c.ean);
    card.co = doc.co;
    card.invoiceEmail = doc.invoiceEmail;
    card.contact = doc.contact;
    // A private customer's term is shown, but not to be changed; without a
    // term of its own the box shows the first.
    order.paymentTermEnabled = card.isBusiness();
    if (!card.isBusiness())
        order.paymentTerm = 0;

    if (!doc.orderText.trimmed().isEmpty())
        head.orderText = doc.orderText;
    head.copiedOrderNumber = doc.orderNumber;
    head.occasion = doc.occasion;
    head.department = doc.department;
    e.contact.name = doc.contact;
    e.contact.email = doc.contactEmail;
    e.contact.phone = doc.contactPhone;
    order.contact = doc.contact;
    order.name = doc.name;
    order.number = doc.customerNumber;
    if (customer)
        order.rowId = QString::number(customer->id);
    order.priceList = doc.priceList;
    order.delivers = doc.delivers.trimmed() != QLatin1String("0");

    // The dates, and the rental period they reserve.
    setRentalDates(doc.useFrom.date(), doc.delivery.date(), doc.returnDate.date());
    e.dates.useTill = doc.useTill.date();
    e.dates.wholeDay = doc.wholeDay.trimmed() == QLatin1String("1");
    state_.orderDatesChanged = false;
    head.useDate = formatDate(doc.useFrom.date());
    head.datesButtonEnabled = doc.useFrom.isValid();

    e.packingSlipNote = doc.packingSlipNote;
    order.discount = doc.discount;
    head.covers = doc.covers;
    // A term that names none of the sixteen leaves the box as it was.
    if (const std::optional<int> term = paymentTermIndex(doc.paymentTerm))
        order.paymentTerm = *term;

    if (customer)
        rememberShownCustomer(e);

    state_.referenceTally = copied.tally;
    if (order.delivers && copied.drivingPrice)
        order.drivingCharge = *copied.drivingPrice;
    head.groups = loaded->groups;
    state_.useDateFilledOnEntry = true;
    if (host_)
        host_->showScreen(Screen::OrderEditor);
    refreshLinesView(lines);
    if (read)
        runAction(prompter_, [&] { updateTotal(lines); });
    notifyEntryReloaded();
    return true;
}

} // namespace vardolin
