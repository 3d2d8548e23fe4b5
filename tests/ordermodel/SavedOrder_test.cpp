/*
 * Tests reading saved orders from the database into SavedOrder values with the SavedOrderLine rows
 * that a LineSelection picks. The SavedOrderTest fixture writes one invoiced order 1001 whose head
 * columns are filled by direct SQL and whose seven lines, one of each type the selections tell
 * apart, are inserted out of line order. The tests check the head, the customer and the line
 * order, which lines each selection keeps, how NULL columns and unknown statuses read, and how
 * readIssuedDocuments picks several documents with an SQL condition. They also check that
 * readIssuedDocuments can hand heads and lines to callbacks as it reads them instead of collecting
 * them.
 */
#include "ordermodel/SavedOrder.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// DatabaseTest supplies db(), so every test starts from the database the fixture base gives it and
// writes its own rows.
class SavedOrderTest : public DatabaseTest {
protected:
    // Order 1001 of customer 20456789 with a line of each type the
    // selections tell apart, entered out of line order.
    qint64 addOrder()
    {
        // A later row with the same customer number is not the order's customer.
        addCustomer(db(), {.custnr = "20456789", .name = "Åse Ørsted", .address = "Strandvejen 1",
                           .postnr = "2900", .town = "Hellerup", .ean = "5790000000001"});
        // A second customer row with the same number: the read must take the first row's name and
        // co, which the expectations below check.
        addCustomer(db(), {.custnr = "20456789", .name = "Anden kunde"});
        // The update picks the row by name because both customer rows share a number.
        db().exec(QStringLiteral("UPDATE cust SET co = 'Firma A/S' WHERE navn = 'Åse Ørsted'"));
        const qint64 id = addOrderHead(db(), {.ordrenr = "1001", .custnr = "20456789", .name = "Åse Ørsted",
                                              .status = "3",
                                              .delivery = QDateTime(QDate(2026, 5, 14), QTime(8, 30)),
                                              .returned = QDateTime(QDate(2026, 5, 18), QTime(0, 0)),
                                              .useFrom = QDateTime(QDate(2026, 5, 15), QTime(0, 0)),
                                              .delivers = "0", .unr = 7, .faknr = "5012",
                                              .fakdate = QDate(2026, 5, 19), .kreditnr = "77"});
        // These head columns are set by SQL because addOrderHead takes no parameters for them; the
        // ID is bound so only this order is changed.
        db().exec(QStringLiteral("UPDATE mainordre SET Oadresse = 'Strandvejen 1', Opostnr = '2900', "
                                 "Opostby = 'Hellerup', Otlf = '33 33 33 33', Omobil = '20 20 20 20', "
                                 "Oemail = 'aase@eksempel.dk', Orek = 'PO-17', navn2 = 'Festtelt', "
                                 "adresse = 'Engen 3', postnr = '3000', postby = 'Helsingør', mobil = '40 40 40 40', "
                                 "email = 'telt@eksempel.dk', att = 'Bo', atttlf = '50 50 50 50', "
                                 "attmail = 'bo@eksempel.dk', fakmail = 'bogholderi@eksempel.dk', "
                                 "anledning = 'Sølvbryllup', afdeling = 'Nord', medarb = 'AB', handel = 'CD', "
                                 "rt = '-10%', betaling = '2', folge = 'Ring på', webordertekst = 'Web 88', "
                                 "printsti = 'egen.rtm' WHERE ID = ?"),
                  {id});
        const struct {
            int linienr;
            const char* type;
        } lines[] = {{4, "31"}, {1, "0"}, {2, "19"}, {3, "7"}, {5, "30"}, {6, "9"}, {7, "10"}};
        for (const auto& line : lines)
            addOrderLine(db(), {.ordrenr = "1001", .linienr = line.linienr, .vnr = "10-100",
                                .name = QStringLiteral("Linje %1").arg(line.linienr), .varetype = line.type});
        return id;
    }
};

// Line 1 of addOrder once the test has given it a quantity, a price, a
// discount, its norabat mark and VAT.
void expectPricedFirstLine(const SavedOrderLine& first)
{
    EXPECT_EQ(first.itemNumber, QStringLiteral("10-100"));
    EXPECT_EQ(first.name, QStringLiteral("Linje 1"));
    EXPECT_EQ(first.quantity, QStringLiteral("2"));
    EXPECT_EQ(first.price, QStringLiteral("125,50"));
    EXPECT_EQ(first.discount, QStringLiteral("-5%"));
    EXPECT_EQ(first.noDiscount, QStringLiteral("1"));
    EXPECT_EQ(first.vatRate, QStringLiteral("25"));
}

// Lists each line's type in read order; most checks compare this list, because the types are what
// the selections choose by.
QStringList typesOf(const SavedOrder& order)
{
    QStringList types;
    for (const SavedOrderLine& line : order.lines)
        types << line.type;
    return types;
}

} // namespace

TEST_F(SavedOrderTest, ReadsTheHeadItsCustomerAndItsLines)
{
    const qint64 id = addOrder();
    // The update picks linienr 1, which is the type-0 line.
    db().exec(QStringLiteral("UPDATE ordre SET antal = '2', Price1 = '125,50', rt = '-5%', norabat = '1', "
                             "moms = '25', varelok = 'Reol 4' WHERE linienr = 1"));

    // LineSelection::All is used so every line type can be checked.
    const std::optional<SavedOrder> order = readSavedOrder(db(), id, LineSelection::All);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->id, id);
    EXPECT_EQ(order->orderNumber, QStringLiteral("1001"));
    EXPECT_EQ(order->status, OrderStatus::Invoiced);
    EXPECT_EQ(order->customerNumber, QStringLiteral("20456789"));
    EXPECT_EQ(order->customerSeriesNumber, 7);
    EXPECT_EQ(order->name, QStringLiteral("Åse Ørsted"));
    EXPECT_EQ(order->address, QStringLiteral("Strandvejen 1"));
    EXPECT_EQ(order->postCode, QStringLiteral("2900"));
    EXPECT_EQ(order->town, QStringLiteral("Hellerup"));
    EXPECT_EQ(order->phone, QStringLiteral("33 33 33 33"));
    EXPECT_EQ(order->mobile, QStringLiteral("20 20 20 20"));
    EXPECT_EQ(order->email, QStringLiteral("aase@eksempel.dk"));
    EXPECT_EQ(order->reference, QStringLiteral("PO-17"));
    EXPECT_FALSE(order->delivers);
    EXPECT_EQ(order->deliveryName, QStringLiteral("Festtelt"));
    EXPECT_EQ(order->deliveryAddress, QStringLiteral("Engen 3"));
    EXPECT_EQ(order->deliveryPostCode, QStringLiteral("3000"));
    EXPECT_EQ(order->deliveryTown, QStringLiteral("Helsingør"));
    EXPECT_EQ(order->deliveryMobile, QStringLiteral("40 40 40 40"));
    EXPECT_EQ(order->deliveryEmail, QStringLiteral("telt@eksempel.dk"));
    EXPECT_EQ(order->attention, QStringLiteral("Bo"));
    EXPECT_EQ(order->attentionPhone, QStringLiteral("50 50 50 50"));
    EXPECT_EQ(order->attentionEmail, QStringLiteral("bo@eksempel.dk"));
    EXPECT_EQ(order->invoiceEmail, QStringLiteral("bogholderi@eksempel.dk"));
    EXPECT_EQ(order->occasion, QStringLiteral("Sølvbryllup"));
    EXPECT_EQ(order->department, QStringLiteral("Nord"));
    EXPECT_EQ(order->employee, QStringLiteral("AB"));
    EXPECT_EQ(order->lastEditedBy, QStringLiteral("CD"));
    EXPECT_EQ(order->orderDiscount, QStringLiteral("-10%"));
    EXPECT_EQ(order->paymentTerm, QStringLiteral("2"));
    EXPECT_EQ(order->useFrom, QDateTime(QDate(2026, 5, 15), QTime(0, 0)));
    EXPECT_EQ(order->delivery, QDateTime(QDate(2026, 5, 14), QTime(8, 30)));
    EXPECT_EQ(order->returned, QDateTime(QDate(2026, 5, 18), QTime(0, 0)));
    EXPECT_EQ(order->packingSlipNote, QStringLiteral("Ring på"));
    EXPECT_EQ(order->webOrderText, QStringLiteral("Web 88"));
    EXPECT_EQ(order->templatePath, QStringLiteral("egen.rtm"));
    EXPECT_EQ(order->invoiceNumber, QStringLiteral("5012"));
    EXPECT_EQ(order->invoiceDate, QDate(2026, 5, 19));
    EXPECT_EQ(order->creditNoteNumber, QStringLiteral("77"));

    EXPECT_EQ(order->customer.name, QStringLiteral("Åse Ørsted"));
    EXPECT_EQ(order->customer.careOf, QStringLiteral("Firma A/S"));
    EXPECT_EQ(order->customer.address, QStringLiteral("Strandvejen 1"));
    EXPECT_EQ(order->customer.postCode, QStringLiteral("2900"));
    EXPECT_EQ(order->customer.town, QStringLiteral("Hellerup"));
    EXPECT_EQ(order->customer.ean, QStringLiteral("5790000000001"));

    // Lines come back sorted by line number, not by insertion order: numbers 1 to 7 carry types 0,
    // 19, 7, 31, 30, 9 and 10.
    EXPECT_EQ(typesOf(*order), (QStringList{"0", "19", "7", "31", "30", "9", "10"}));
    const SavedOrderLine& first = order->lines.at(0);
    expectPricedFirstLine(first);
    EXPECT_EQ(first.location, QStringLiteral("Reol 4"));
}

TEST_F(SavedOrderTest, EachSelectionTakesItsLinesByNumberOrId)
{
    const qint64 id = addOrder();
    // A line without a type is left out by every selection but All.
    insertRow(db(), QStringLiteral("ordre"), {{QStringLiteral("ordrenr"), QStringLiteral("1001")},
                                              {QStringLiteral("linienr"), 8}});
    const struct {
        LineSelection selection;
        QStringList types;
    } cases[] = {
        {LineSelection::None, {}},
        {LineSelection::Document, {"0", "7", "30", "9", "10"}},
        {LineSelection::DeliveryNote, {"0", "31", "9", "10"}},
        {LineSelection::PackingSlip, {"0", "19", "7", "31", "30", "10"}},
        {LineSelection::Bookkeeping, {"0", "19", "7", "9", ""}},
        {LineSelection::All, {"0", "19", "7", "31", "30", "9", "10", ""}},
    };
    // Both readers are checked in each case, so reading by ID and reading by number must pick the
    // same lines in the same order.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.selection));
        const auto byId = readSavedOrder(db(), id, c.selection);
        const auto byNumber = readSavedOrderByNumber(db(), QStringLiteral("1001"), c.selection);
        ASSERT_TRUE(byId.has_value());
        ASSERT_TRUE(byNumber.has_value());
        EXPECT_EQ(typesOf(*byId), c.types);
        EXPECT_EQ(typesOf(*byNumber), c.types);
        // Reading by number must still fill in the head's database ID.
        EXPECT_EQ(byNumber->id, id);
    }
}

TEST_F(SavedOrderTest, AMissingOrderIsNothing)
{
    const qint64 id = addOrder();
    EXPECT_FALSE(readSavedOrder(db(), id + 1, LineSelection::All).has_value());
    EXPECT_FALSE(readSavedOrderByNumber(db(), QStringLiteral("1002"), LineSelection::All).has_value());
    // An empty order number finds nothing, even though the selection asks for no lines.
    EXPECT_FALSE(readSavedOrderByNumber(db(), QString(), LineSelection::None).has_value());
}

// Builds a head with raw inserts so every column the fixtures would fill stays NULL.
TEST_F(SavedOrderTest, NullValuesReadAsEmptyAndAnUnknownStatusAsNothing)
{
    // A head with nothing but its number: no customer row, every other
    // column NULL.
    const qint64 id = insertRow(db(), QStringLiteral("mainordre"), {{QStringLiteral("ordrenr"), QStringLiteral("1003")},
                                                                     {QStringLiteral("status"), QStringLiteral("x")}});
    // One type-0 line is enough to show that NULL name and price read as empty texts.
    insertRow(db(), QStringLiteral("ordre"), {{QStringLiteral("ordrenr"), QStringLiteral("1003")},
                                              {QStringLiteral("linienr"), 1},
                                              {QStringLiteral("varetype"), QStringLiteral("0")}});

    const std::optional<SavedOrder> order = readSavedOrder(db(), id, LineSelection::Document);
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->orderNumber, QStringLiteral("1003"));
    EXPECT_EQ(order->status, std::nullopt);
    EXPECT_TRUE(order->customerNumber.isEmpty());
    EXPECT_EQ(order->customerSeriesNumber, std::nullopt);
    EXPECT_TRUE(order->attention.isEmpty());
    EXPECT_TRUE(order->webOrderText.isEmpty());
    EXPECT_TRUE(order->packingSlipNote.isEmpty());
    // A NULL delivery flag is no "0": the business delivers.
    EXPECT_TRUE(order->delivers);
    EXPECT_FALSE(order->delivery.isValid());
    EXPECT_FALSE(order->invoiceDate.isValid());
    EXPECT_TRUE(order->customer.name.isEmpty());
    EXPECT_TRUE(order->customer.ean.isEmpty());
    ASSERT_EQ(order->lines.size(), 1);
    EXPECT_TRUE(order->lines.at(0).name.isEmpty());
    EXPECT_TRUE(order->lines.at(0).price.isEmpty());
}

// Tests readIssuedDocuments with a status list and a date limit; order 1002 is a credit note dated
// before 1001's invoice, and order 1003 has status 0.
TEST_F(SavedOrderTest, IssuedDocumentsBySelectionEachWithItsLines)
{
    const qint64 invoice = addOrder();
    db().exec(QStringLiteral("UPDATE mainordre SET tlf = '60 60 60 60', Oean = '5790000000002' WHERE ID = ?"),
              {invoice});
    db().exec(QStringLiteral("UPDATE ordre SET ID = 900, custnr = '20456789', finansnr = '1010', antal = '2', "
                             "Price1 = '125,50', rt = '-5%', norabat = '1', moms = '25' WHERE linienr = 1"));
    // A line without a type and without a number.
    insertRow(db(), QStringLiteral("ordre"), {{QStringLiteral("ordrenr"), QStringLiteral("1001")}});
    // A credit note of another order, issued earlier; an order that is not issued.
    addOrderHead(db(), {.ordrenr = "1002", .status = "8", .faknr = "5012", .fakdate = QDate(2026, 5, 1),
                        .kreditnr = "78"});
    // 1002 shares invoice number 5012 with 1001, so documents can't be told apart by invoice
    // number; the result below still holds both.
    addOrderLine(db(), {.ordrenr = "1002", .linienr = 1, .name = "Kredit", .varetype = "0"});
    addOrderHead(db(), {.ordrenr = "1003", .status = "0"});
    addOrderLine(db(), {.ordrenr = "1003", .linienr = 1, .name = "Ordre", .varetype = "0"});

    // The condition keeps issued statuses with an invoice date from the start of 2026, and orderBy
    // sorts by invoice date, then ID. The values are bound to the "?" in where.
    const IssuedDocumentSelection selection{
        .where = QStringLiteral("status IN (%1) AND fakdate >= ?").arg(statusListSql(issuedStatuses)),
        .values = {QDate(2026, 1, 1)},
        .orderBy = QStringLiteral("fakdate, ID"),
        .lines = LineSelection::Bookkeeping};
    // Order 1003 has status 0, and this count of two shows it is not among issuedStatuses.
    const QList<SavedOrder> documents = readIssuedDocuments(db(), selection);
    ASSERT_EQ(documents.size(), 2);
    // The credit note comes first because its invoice date, 1 May, is earlier.
    const SavedOrder& credit = documents.at(0);
    EXPECT_EQ(credit.orderNumber, QStringLiteral("1002"));
    EXPECT_EQ(credit.status, OrderStatus::CreditNoteNumbered);
    EXPECT_EQ(credit.creditNoteNumber, QStringLiteral("78"));
    ASSERT_EQ(credit.lines.size(), 1);
    EXPECT_EQ(credit.lines.at(0).name, QStringLiteral("Kredit"));

    const SavedOrder& head = documents.at(1);
    EXPECT_EQ(head.id, invoice);
    EXPECT_EQ(head.status, OrderStatus::Invoiced);
    EXPECT_EQ(head.customerNumber, QStringLiteral("20456789"));
    EXPECT_EQ(head.name, QStringLiteral("Åse Ørsted"));
    // On this read the delivery phone comes from the head's tlf column, and ean from Oean rather
    // than from the customer row.
    EXPECT_EQ(head.deliveryPhone, QStringLiteral("60 60 60 60"));
    EXPECT_EQ(head.address, QStringLiteral("Strandvejen 1"));
    EXPECT_EQ(head.postCode, QStringLiteral("2900"));
    EXPECT_EQ(head.town, QStringLiteral("Hellerup"));
    EXPECT_EQ(head.ean, QStringLiteral("5790000000002"));
    EXPECT_EQ(head.reference, QStringLiteral("PO-17"));
    EXPECT_EQ(head.deliveryAddress, QStringLiteral("Engen 3"));
    EXPECT_EQ(head.deliveryPostCode, QStringLiteral("3000"));
    EXPECT_EQ(head.deliveryTown, QStringLiteral("Helsingør"));
    EXPECT_EQ(head.delivery, QDateTime(QDate(2026, 5, 14), QTime(8, 30)));
    EXPECT_EQ(head.returned, QDateTime(QDate(2026, 5, 18), QTime(0, 0)));
    EXPECT_EQ(head.webOrderText, QStringLiteral("Web 88"));
    EXPECT_EQ(head.orderDiscount, QStringLiteral("-10%"));
    EXPECT_EQ(head.paymentTerm, QStringLiteral("2"));
    EXPECT_EQ(head.invoiceNumber, QStringLiteral("5012"));
    EXPECT_EQ(head.invoiceDate, QDate(2026, 5, 19));
    EXPECT_EQ(head.creditNoteNumber, QStringLiteral("77"));
    // Columns the read does not take stay empty.
    EXPECT_TRUE(head.customer.name.isEmpty());
    EXPECT_TRUE(head.attention.isEmpty());

    // Group headings and text lines left out, a line without a type kept.
    EXPECT_EQ(typesOf(head), (QStringList{"", "0", "19", "7", "9"}));
    const SavedOrderLine& untyped = head.lines.at(0);
    // A line with no number reads as nullopt, not 0.
    EXPECT_EQ(untyped.lineNumber, std::nullopt);
    const SavedOrderLine& first = head.lines.at(1);
    EXPECT_EQ(first.id, 900);
    EXPECT_EQ(first.lineNumber, 1);
    EXPECT_EQ(first.customerNumber, QStringLiteral("20456789"));
    EXPECT_EQ(first.accountNumber, QStringLiteral("1010"));
    expectPricedFirstLine(first);

    // Handed on as they are read: the same heads in the same order, and each
    // line to its document, in the same order; the heads come back without
    // their lines.
    QList<qsizetype> heads;
    QList<QList<qint64>> linesOf(documents.size());
    QList<QStringList> namesOf(documents.size());
    const QList<SavedOrder> handedOn = readIssuedDocuments(
        db(), selection,
        {.head = [&](qsizetype index, const SavedOrder& document) {
             heads.append(index);
             EXPECT_EQ(document.id, documents.at(index).id);
             EXPECT_TRUE(document.lines.isEmpty());
         },
         .line = [&](const SavedOrderLine& line, const QList<qsizetype>& owners) {
             // A line may belong to more than one document, so the callback receives every owning
             // document's index.
             for (const qsizetype owner : owners) {
                 linesOf[owner].append(line.id);
                 namesOf[owner].append(line.name);
             }
         }});
    // Heads are handed on in result order, with indices 0 and 1.
    EXPECT_EQ(heads, (QList<qsizetype>{0, 1}));
    ASSERT_EQ(handedOn.size(), documents.size());
    for (qsizetype i = 0; i < documents.size(); ++i) {
        EXPECT_EQ(handedOn.at(i).id, documents.at(i).id);
        EXPECT_EQ(handedOn.at(i).orderNumber, documents.at(i).orderNumber);
        // When callbacks are given, the returned heads carry no lines, and the lines reach the
        // callbacks in the same order the collecting read gives.
        EXPECT_TRUE(handedOn.at(i).lines.isEmpty());
        QList<qint64> ids;
        QStringList names;
        for (const SavedOrderLine& line : documents.at(i).lines) {
            ids.append(line.id);
            names.append(line.name);
        }
        EXPECT_EQ(linesOf.at(i), ids);
        EXPECT_EQ(namesOf.at(i), names);
    }

    // Nothing chosen: no documents.
    EXPECT_TRUE(readIssuedDocuments(db(), {.where = QStringLiteral("ordrenr = ?"), .values = {QStringLiteral("9")}})
                    .isEmpty());
}
