/*
 * Tests how saved orders are bound to printed documents. Each case builds a DocumentInput through
 * invoiceOf and passes it, with the shipped Danish texts, to bindDocument. It then reads the
 * BoundDocument's component states by layout name. Parametrised suites cover the totals block and
 * the column rules for each line type; plain tests cover line amounts, which line types each
 * document kind lists, customer blocks, header dates, due dates, copy titles and the
 * confirmation-printed effect. Amounts are compared as formatted strings, comma decimals with dot
 * thousands separators, so any rounding or formatting change shows up as a string mismatch.
 */
#include "documents/DocumentBinding.h"
#include "documents/DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace vardolin;
using namespace vardolin::test;

namespace {

// Builds an invoice with fixed defaults: status Order, payment term "1", setup hidevnr "0", today
// 06-05-2024 and dialog date 07-05-2024. Tests then override single fields. The order discount
// defaults to "0", which like "" gives no discount rows.
DocumentInput invoiceOf(QList<SavedOrderLine> lines, const QString& orderDiscount = QStringLiteral("0"))
{
    DocumentInput input;
    input.kind = DocumentKind::Invoice;
    input.order.orderDiscount = orderDiscount;
    input.order.paymentTerm = QStringLiteral("1");
    input.order.status = OrderStatus::Order;
    input.setup = DataRow{{QStringLiteral("hidevnr"), QStringLiteral("0")}};
    input.order.lines = std::move(lines);
    // Today and the dialog date differ by a day so that the date tests can tell which one a
    // document kind takes.
    input.today = QDate(2024, 5, 6);
    input.dialogDate = QDate(2024, 5, 7);
    return input;
}

// Returns "<unset>" when the binding set no text, so a test expecting an empty string fails on a
// missing text instead of passing by default.
QString text(const BoundDocument& document, const QString& name)
{
    return document.components.value(name).text.value_or(QStringLiteral("<unset>"));
}

// A component with no visibility state counts as the fallback, shown by default.
bool visible(const ComponentStates& states, const QString& name, bool fallback = true)
{
    return states.value(name).visible.value_or(fallback);
}

} // namespace

// One totals scenario. The subtotal and discount strings are only checked when discountCaption is
// non-empty.
struct TotalsCase {
    const char* name;
    QList<SavedOrderLine> lines;
    // The order discount as typed. A trailing % makes it a percentage and a plain number an
    // amount. A negative value is captioned Rabat, a positive one Tillæg, and an unreadable one
    // leaves every total empty.
    QString orderDiscount;
    QString total;
    // The VAT share of a total at rate 25 is total × 25/125: 1.100,00 gives 220,00, and 999,99
    // gives 199,998, printed 200,00. Lines with rate 0 give 0,00.
    QString vat;
    QString discountCaption; // "" when the discount rows stay hidden
    QString subtotal;
    // In ShownPartsAddUp, 2,5 × 495,69 = 1.239,225 prints as the subtotal 1.239,23. Then -5% of
    // 1.239,23 is -61,96, and the total is 1.177,27, the difference of the printed parts rather
    // than 1.239,225 × 0,95.
    QString discount;
};

// Lets gtest name a failing case instead of printing the struct's bytes.
inline void PrintTo(const TotalsCase& c, std::ostream* out) { *out << c.name; }

class Totals : public ::testing::TestWithParam<TotalsCase> {};

// In PercentLeavesNoDiscountLinesOut the second line has noDiscount "1", so -10% is taken of
// 1.000,00 alone. That gives -100,00 on a 1.200,00 subtotal, leaving 1.100,00. Driving lines (type
// 9) are left out of the base the same way, at quantity 1 or 2.
TEST_P(Totals, TotalVatAndDiscountRows)
{
    const TotalsCase& c = GetParam();
    const BoundDocument bound = bindDocument(invoiceOf(c.lines, c.orderDiscount), danishTexts());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel37")), c.total);
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel35")), c.vat);
    // An empty expected caption also serves as the flag that the discount rows must be hidden.
    const bool discounted = !c.discountCaption.isEmpty();
    EXPECT_EQ(visible(bound.components, QStringLiteral("ppLabel32")), discounted);
    EXPECT_EQ(visible(bound.components, QStringLiteral("ppLine5")), discounted);
    // Shown discount rows move ppLabel34 down by 10.642 and ppLine4 by 11.933. The due date row
    // follows ppLine4 wherever it lands.
    EXPECT_DOUBLE_EQ(*bound.components.value(QStringLiteral("ppLabel34")).top, discounted ? 11.642 : 1.0);
    EXPECT_DOUBLE_EQ(*bound.components.value(QStringLiteral("ppLine4")).top, discounted ? 16.933 : 5.0);
    if (discounted) {
        EXPECT_EQ(text(bound, QStringLiteral("ppLabel32")), c.discountCaption);
        EXPECT_EQ(text(bound, QStringLiteral("ppLabel31")), c.subtotal);
        EXPECT_EQ(text(bound, QStringLiteral("ppLabel33")), c.discount);
    }
}

// Every amount of a document in one format: thousands separated from 1.000,00 on.
INSTANTIATE_TEST_SUITE_P(
    Documents, Totals,
    ::testing::Values(
        TotalsCase{"PercentLeavesNoDiscountLinesOut",
                   {lineRow("0", "1", "1000,00"), lineRow("0", "1", "200,00", "0", "1")},
                   "-10%", "1.100,00", "220,00", "Rabat -10%", "1.200,00", "-100,00"},
        TotalsCase{"AmountTakesVatInTheLinesProportion",
                   {lineRow("0", "1", "1000,00"), lineRow("0", "1", "200,00")},
                   "-100", "1.100,00", "220,00", "Rabat", "1.200,00", "-100,00"},
        TotalsCase{"AmountOnLinesWithoutVat",
                   {lineRow("0", "1", "1000,00", "0", "0", "Vare", "0")},
                   "-100", "900,00", "0,00", "Rabat", "1.000,00", "-100,00"},
        TotalsCase{"SurchargeAmount", {lineRow("0", "2", "250,00")}, "50", "550,00", "110,00", "Tillæg", "500,00",
                   "50,00"},
        TotalsCase{"DrivingLineQuantityOneIsExempt",
                   {lineRow("0", "1", "1000,00"), lineRow("9", "1", "200,00")},
                   "-10%", "1.100,00", "220,00", "Rabat -10%", "1.200,00", "-100,00"},
        TotalsCase{"DrivingLineQuantityTwoIsExemptWhole",
                   {lineRow("0", "1", "1000,00"), lineRow("9", "2", "100,00")},
                   "-10%", "1.100,00", "220,00", "Rabat -10%", "1.200,00", "-100,00"},
        TotalsCase{"JustBelowThousand", {lineRow("0", "1", "999,99")}, "0", "999,99", "200,00", "", "", ""},
        TotalsCase{"Thousand", {lineRow("0", "1", "1000,00")}, "", "1.000,00", "200,00", "", "", ""},
        TotalsCase{"LineDiscountPercentAndAmount",
                   {lineRow("0", "2", "100,00", "10%"), lineRow("0", "1", "100,00", "-50")},
                   "0", "270,00", "54,00", "", "", ""},
        TotalsCase{"BlankPriceAddsNothing", {lineRow("0", "3", ""), lineRow("0", "1", "80,00")}, "0", "80,00",
                   "16,00", "", "", ""},
        TotalsCase{"ShownPartsAddUp", {lineRow("0", "2,5", "495,69")}, "-5%", "1.177,27", "235,45", "Rabat -5%",
                   "1.239,23", "-61,96"},
        // An amount that cannot be read prints no total rather than a wrong one.
        TotalsCase{"UnreadableOrderDiscountLeavesTheTotalsEmpty", {lineRow("0", "1", "80,00")}, "ti procent", "",
                   "", "", "", ""},
        TotalsCase{"UnreadableLineDiscountLeavesTheTotalsEmpty", {lineRow("0", "1", "80,00", "x%")}, "0", "", "",
                   "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected state of the first line for one line type: band visibility, the number, quantity,
// price, discount and amount columns, and the name field's boldness and width.
struct LineCase {
    const char* name;
    QString type;
    QString hidevnr;
    bool bandVisible;
    bool number, quantity, price, discount, amount;
    bool bold;
    std::optional<double> width;
};

inline void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, ColumnsByLineType)
{
    const LineCase& c = GetParam();
    // A plain item line follows, so the test can check that a text line's wide name field does not
    // spill onto its neighbour.
    DocumentInput input = invoiceOf({lineRow(c.type, "2", "100,00"), lineRow("0", "1", "5,00")});
    // The setup value under test: "1" and a blank value both hide the item number column.
    input.setup.set(QStringLiteral("hidevnr"), c.hidevnr);
    const BoundDocument bound = bindDocument(input, danishTexts());
    const BoundLine& line = bound.lines.at(0);
    EXPECT_EQ(line.visible, c.bandVisible);
    EXPECT_EQ(visible(line.components, QStringLiteral("ppDBText3")), c.number);
    EXPECT_EQ(visible(line.components, QStringLiteral("ppDBText5")), c.quantity);
    EXPECT_EQ(visible(line.components, QStringLiteral("ppLabel26")), c.price);
    EXPECT_EQ(visible(line.components, QStringLiteral("ppLabel27")), c.discount);
    EXPECT_EQ(visible(line.components, QStringLiteral("ppLabel28")), c.amount);
    // An unset bold counts as not bold. The width must match exactly and is an empty optional for
    // types with no wide name field.
    EXPECT_EQ(line.components.value(QStringLiteral("ppDBText4")).bold.value_or(false), c.bold);
    EXPECT_EQ(line.components.value(QStringLiteral("ppDBText4")).width, c.width);
    // The wide name field of a text line is that line's alone.
    EXPECT_FALSE(bound.lines.at(1).components.value(QStringLiteral("ppDBText4")).width.has_value());
    // The amount text is set for every type, even where it is hidden: 2 × 100,00 gives 200,00.
    EXPECT_EQ(line.components.value(QStringLiteral("ppLabel28")).text, QStringLiteral("200,00"));
}

// Type 7 hides the whole band. Type 10 shows only a bold name. Types 30 and 31 show only the name,
// widened to 170. Type 9 shows a bold name and the amount.
INSTANTIATE_TEST_SUITE_P(
    Documents, LineRules,
    ::testing::Values(LineCase{"Item", "0", "0", true, true, true, true, true, true, false, {}},
                      LineCase{"ItemNumbersHidden", "0", "1", true, false, true, true, true, true, false, {}},
                      LineCase{"ItemNumberSettingBlank", "0", "", true, false, true, true, true, true, false, {}},
                      LineCase{"Hidden", "7", "0", false, true, true, true, true, true, false, {}},
                      LineCase{"Heading", "10", "0", true, false, false, false, false, false, true, {}},
                      LineCase{"OrderText", "30", "0", true, false, false, false, false, false, false, 170.0},
                      LineCase{"FollowText", "31", "0", true, false, false, false, false, false, false, 170.0},
                      LineCase{"DrivingLine", "9", "0", true, false, false, false, false, true, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A price of a single space reads as zero: price and amount print 0,00, and the -5 line discount
// is not shown.
TEST(DocumentLines, BlankPriceShowsZeroAndNoDiscount)
{
    const BoundDocument bound = bindDocument(invoiceOf({lineRow("0", "2", " ", "-5")}), danishTexts());
    const ComponentStates& line = bound.lines.at(0).components;
    EXPECT_EQ(line.value(QStringLiteral("ppLabel26")).text, QStringLiteral("0,00"));
    EXPECT_EQ(line.value(QStringLiteral("ppLabel28")).text, QStringLiteral("0,00"));
    EXPECT_EQ(line.value(QStringLiteral("ppLabel27")).text, QString());
}

// 2,5 × 1.495,69 = 3.739,225 prints 3.739,23 on the line and in the total. The VAT is 3.739,23 ×
// 25/125 = 747,846, printed 747,85.
TEST(DocumentLines, LineAmountsAreWrittenAsTheTotalIs)
{
    const BoundDocument bound = bindDocument(invoiceOf({lineRow("0", "2,5", "1495,69")}), danishTexts());
    const ComponentStates& line = bound.lines.at(0).components;
    EXPECT_EQ(line.value(QStringLiteral("ppLabel26")).text, QStringLiteral("1.495,69"));
    EXPECT_EQ(line.value(QStringLiteral("ppLabel28")).text, QStringLiteral("3.739,23"));
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel37")), QStringLiteral("3.739,23"));
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel35")), QStringLiteral("747,85"));
}

// A "10%" line discount is shown as typed and raises 2 × 100,00 to 220,00. A discount of "0"
// leaves the column empty.
TEST(DocumentLines, DiscountColumnShowsWhatWasTyped)
{
    const BoundDocument bound =
        bindDocument(invoiceOf({lineRow("0", "2", "100,00", "10%"), lineRow("0", "1", "100,00", "0")}), danishTexts());
    EXPECT_EQ(bound.lines.at(0).components.value(QStringLiteral("ppLabel27")).text, QStringLiteral("10%"));
    EXPECT_EQ(bound.lines.at(0).components.value(QStringLiteral("ppLabel28")).text, QStringLiteral("220,00"));
    EXPECT_EQ(bound.lines.at(1).components.value(QStringLiteral("ppLabel27")).text, QString());
}

// priced tells whether the confirmation, invoice, credit note and quote list the type;
// deliveryNote tells whether the delivery note does.
struct FilterCase {
    const char* type;
    bool priced;
    bool deliveryNote;
};

// Types 0, 9 and 10 appear on every document. Types 7 and 30 appear only on the priced ones, 31
// only on the delivery note, and 19 on none.
TEST(DocumentLines, WhichLinesEachDocumentLists)
{
    const FilterCase cases[] = {{"0", true, true},   {"7", true, false},  {"9", true, true},  {"10", true, true},
                                {"19", false, false}, {"30", true, false}, {"31", false, true},
                                // Read as a statement compares varetype: the whole number.
                                {"019", false, false}, {" 07 ", true, false}, {"031", false, true}};
    for (const FilterCase& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        for (DocumentKind kind : {DocumentKind::Confirmation, DocumentKind::Invoice, DocumentKind::CreditNote,
                                  DocumentKind::Quote})
            EXPECT_EQ(documentListsLine(kind, type), c.priced) << c.type;
        EXPECT_EQ(documentListsLine(DocumentKind::DeliveryNote, type), c.deliveryNote) << c.type;
    }
}

// The delivery note drops the summary band, four header labels, and each line's price, discount
// and amount columns.
TEST(DocumentLines, DeliveryNoteHidesPricesAndTotals)
{
    DocumentInput input = invoiceOf({lineRow("0", "2", "100,00")});
    input.kind = DocumentKind::DeliveryNote;
    const BoundDocument bound = bindDocument(input, danishTexts());
    EXPECT_FALSE(bound.summaryVisible);
    for (const char* name : {"ppLabel23", "ppLabel24", "ppLabel25", "ppLabel43"})
        EXPECT_FALSE(visible(bound.components, QString::fromLatin1(name))) << name;
    for (const char* name : {"ppLabel26", "ppLabel27", "ppLabel28"})
        EXPECT_FALSE(visible(bound.lines.at(0).components, QString::fromLatin1(name))) << name;
}

// co, att and phone feed the care-of and contact lines. expected is the exact list that
// customerBlock returns.
struct BlockCase {
    const char* name;
    QString co, att, phone;
    QStringList expected;
};

inline void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class CustomerBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(CustomerBlocks, Lines)
{
    const BlockCase& c = GetParam();
    const SavedOrderCustomer customer{.name = QStringLiteral("Åse Ørsted"), .careOf = c.co,
                                      .address = QStringLiteral("Strandvejen 1"), .postCode = QStringLiteral("8000"),
                                      .town = QStringLiteral("Aarhus C")};
    SavedOrder order;
    order.attention = c.att;
    order.attentionPhone = c.phone;
    EXPECT_EQ(customerBlock(customer, order), c.expected);
}

// Without a care-of, attention and phone each get their own line, led by a space. With a care-of
// they share one line after the C/o. line. A care-of of only spaces counts as none, and the phone
// prints alone when attention is blank.
INSTANTIATE_TEST_SUITE_P(
    Documents, CustomerBlocks,
    ::testing::Values(
        BlockCase{"Plain", "", "", "", {"Åse Ørsted", "Strandvejen 1", "8000 Aarhus C"}},
        BlockCase{"ContactOnTwoLines", "", "Bo", "12345678",
                  {"Åse Ørsted", "Strandvejen 1", "8000 Aarhus C", " Att. Bo", " 12345678"}},
        BlockCase{"PhoneAlone", "  ", "", "12345678", {"Åse Ørsted", "Strandvejen 1", "8000 Aarhus C", " 12345678"}},
        BlockCase{"CareOfJoinsContact", "Firma A/S", "Bo", "12345678",
                  {"Åse Ørsted", "C/o. Firma A/S", "Strandvejen 1", "8000 Aarhus C", " Att. Bo 12345678"}},
        BlockCase{"CareOfWithoutContact", "Firma A/S", "", "",
                  {"Åse Ørsted", "C/o. Firma A/S", "Strandvejen 1", "8000 Aarhus C"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A delivery block whose lines are all empty or spaces counts as blank. The delivery memo then
// shows the same text as the customer memo.
TEST(DocumentHeader, BlankDeliveryBlockRepeatsTheCustomerBlock)
{
    DocumentInput input = invoiceOf({});
    input.order.customer.name = QStringLiteral("Kunde");
    input.deliveryBlock = QStringList{QString(), QStringLiteral(" ")};
    const BoundDocument bound = bindDocument(input, danishTexts());
    EXPECT_EQ(text(bound, QStringLiteral("ppMemo2")), text(bound, QStringLiteral("ppMemo1")));
}

// The discount "-x" and the payment term "otte" fail to parse. Like the two dates, they print as
// empty text, and amountsReadable is false.
TEST(DocumentHeader, BadDataPrintsEmpty)
{
    DocumentInput input = invoiceOf({lineRow("0", "1", "10,00")}, QStringLiteral("-x"));
    input.order.paymentTerm = QStringLiteral("otte");
    // No use date, and a delivery date that is no date.
    input.order.useFrom = QDateTime();
    input.order.delivery = QDateTime(QDate(2024, 2, 30), QTime(0, 0));
    const BoundDocument bound = bindDocument(input, danishTexts());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel38")), QString());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel13")), QString());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel14")), QString());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel37")), QString());
    EXPECT_FALSE(bound.amountsReadable);
}

// 12-05-2024 is a Sunday, so ppLabel13 ends in Søndag after the ": " prefix. Term 15 makes
// ppLabel38 show text 1346.
TEST(DocumentHeader, DatesCarryTheirWeekday)
{
    DocumentInput input = invoiceOf({});
    input.order.useFrom = QDateTime(QDate(2024, 5, 12), QTime(0, 0));
    input.order.paymentTerm = QStringLiteral("15");
    const BoundDocument bound = bindDocument(input, danishTexts());
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel13")), QStringLiteral(": 12-05-2024 Søndag"));
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel38")), danishTexts().textById(1346));
}

struct DateCase {
    const char* name;
    DocumentKind kind;
    QString status;
    QDate fakdate;
    QDate expected;
};

// A new invoice takes the dialog date. A reprint with status "3" keeps its stored invoice date, or
// falls back to the dialog date when none is stored. A credit note takes the dialog date even when
// one is stored. Confirmations and delivery notes take today.
TEST(DocumentHeader, DocumentDateByKind)
{
    const QDate today(2024, 5, 6), dialog(2024, 5, 7), stored(2024, 1, 2);
    const DateCase cases[] = {
        {"NewInvoice", DocumentKind::Invoice, "0", {}, dialog},
        {"ReprintedInvoice", DocumentKind::Invoice, "3", stored, stored},
        {"ReprintWithoutStoredDate", DocumentKind::Invoice, "3", {}, dialog},
        {"CreditNote", DocumentKind::CreditNote, "8", stored, dialog},
        {"Confirmation", DocumentKind::Confirmation, "3", stored, today},
        {"DeliveryNote", DocumentKind::DeliveryNote, "0", {}, today},
    };
    for (const DateCase& c : cases) {
        DocumentInput input = invoiceOf({});
        input.kind = c.kind;
        input.order.status = orderStatusOf(c.status);
        input.order.invoiceDate = c.fakdate;
        input.today = today;
        input.dialogDate = dialog;
        EXPECT_EQ(documentDateOf(input), c.expected) << c.name;
    }
}

// The reference prints after a ": " prefix. On the invoice, an EAN of only spaces hides the EAN
// label.
TEST(DocumentHeader, ReferenceAndEan)
{
    DocumentInput input = invoiceOf({});
    input.order.reference = QStringLiteral("R-17");
    input.order.customer.ean = QStringLiteral("   ");
    BoundDocument bound = bindDocument(input, danishTexts());
    EXPECT_TRUE(visible(bound.components, QStringLiteral("ppLabel48")));
    EXPECT_EQ(text(bound, QStringLiteral("ppLabel48")), QStringLiteral(": R-17"));
    EXPECT_FALSE(visible(bound.components, QStringLiteral("ppLabel46")));
    // The delivery note tests the EAN as stored and shows no reference.
    input.kind = DocumentKind::DeliveryNote;
    bound = bindDocument(input, danishTexts());
    EXPECT_TRUE(visible(bound.components, QStringLiteral("ppLabel46")));
    EXPECT_FALSE(visible(bound.components, QStringLiteral("ppLabel48")));
}

// From the dialog date 07-05-2024: Netto8 gives 15-05-2024, eight days on. RunningMonth30 gives
// 30-06-2024, which is 30 days after 31-05. Cash is due the same day. The credit note's term 5
// gives 06-06-2024, 30 days on. Cash on delivery, an unreadable term and the confirmation show no
// due date.
TEST(DocumentTotals, TheInvoiceAndTheCreditNoteCarryTheDueDateOfTheirPaymentTerm)
{
    struct Case {
        const char* name;
        DocumentKind kind;
        const char* term;
        const char* orderDiscount;
        const char* due; // "" when the document shows none
    };
    // The invoice dated by the dialog, 07-05-2024.
    const Case cases[] = {
        {"Netto8", DocumentKind::Invoice, "1", "0", "15-05-2024"},
        {"RunningMonth30", DocumentKind::Invoice, "8", "0", "30-06-2024"},
        {"Cash", DocumentKind::Invoice, "0", "0", "07-05-2024"},
        {"CashOnDelivery", DocumentKind::Invoice, "13", "0", ""},
        {"Unreadable", DocumentKind::Invoice, "x", "0", ""},
        {"CreditNote", DocumentKind::CreditNote, "5", "0", "06-06-2024"},
        {"BelowTheDiscountRows", DocumentKind::Invoice, "1", "-10%", "15-05-2024"},
        {"Confirmation", DocumentKind::Confirmation, "1", "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentInput input = invoiceOf({lineRow("0", "1", "100,00")}, QString::fromLatin1(c.orderDiscount));
        input.kind = c.kind;
        input.order.paymentTerm = QString::fromLatin1(c.term);
        const BoundDocument bound = bindDocument(input, danishTexts());
        // An empty expected string means the due date and its caption are hidden.
        const bool shown = *c.due != 0;
        EXPECT_EQ(visible(bound.components, QStringLiteral("DueDate")), shown);
        EXPECT_EQ(visible(bound.components, QStringLiteral("DueDateCaption")), shown);
        if (shown) {
            EXPECT_EQ(text(bound, QStringLiteral("DueDate")), QString::fromLatin1(c.due));
        }
        // On the row below the rule under the totals, wherever the discount rows put it.
        const double rule = *bound.components.value(QStringLiteral("ppLine4")).top;
        // The position is checked even for hidden rows, with and without discount rows above.
        EXPECT_DOUBLE_EQ(*bound.components.value(QStringLiteral("DueDate")).top, rule + 1.0);
        EXPECT_DOUBLE_EQ(*bound.components.value(QStringLiteral("DueDateCaption")).top, rule + 1.0);
    }
}

// From the second copy on, " KOPI" is appended to the title. With the last argument true, the
// title comes back unchanged, so one already ending in KOPI is not doubled.
TEST(CopyTitle, KopiFromTheSecondCopy)
{
    EXPECT_EQ(copyTitle(QStringLiteral("FAKTURA NR. 7"), 1, false), QStringLiteral("FAKTURA NR. 7"));
    EXPECT_EQ(copyTitle(QStringLiteral("FAKTURA NR. 7"), 2, false), QStringLiteral("FAKTURA NR. 7 KOPI"));
    EXPECT_EQ(copyTitle(QStringLiteral("FAKTURA NR. 7"), 3, false), QStringLiteral("FAKTURA NR. 7 KOPI"));
    EXPECT_EQ(copyTitle(QStringLiteral("FAKTURA NR.xxxx KOPI"), 2, true), QStringLiteral("FAKTURA NR.xxxx KOPI"));
}

struct StatusCase {
    DocumentKind kind;
    OutputDevice device;
    const char* status;
    bool requested;
};

// Only a confirmation sent to printer or PDF from status "0", "2" or "4" requests the
// confirmation-printed effect. Screen output, statuses "3", "6" and "8", and every other kind
// request nothing.
TEST(DocumentEffects, ConfirmationStatusOnlyOnPaperOrPdf)
{
    const StatusCase cases[] = {
        {DocumentKind::Confirmation, OutputDevice::Printer, "0", true},
        {DocumentKind::Confirmation, OutputDevice::Pdf, "4", true},
        {DocumentKind::Confirmation, OutputDevice::Printer, "2", true},
        {DocumentKind::Confirmation, OutputDevice::Screen, "0", false},
        {DocumentKind::Confirmation, OutputDevice::Printer, "3", false},
        {DocumentKind::Confirmation, OutputDevice::Printer, "6", false},
        {DocumentKind::Confirmation, OutputDevice::Pdf, "8", false},
        {DocumentKind::Invoice, OutputDevice::Printer, "0", false},
        {DocumentKind::DeliveryNote, OutputDevice::Printer, "0", false},
        {DocumentKind::Quote, OutputDevice::Pdf, "2", false},
    };
    for (const StatusCase& c : cases) {
        DocumentInput input = invoiceOf({});
        input.kind = c.kind;
        input.device = c.device;
        input.order.status = orderStatusOf(QString::fromLatin1(c.status));
        EXPECT_EQ(bindDocument(input, danishTexts()).effects.confirmationPrinted, c.requested)
            << int(c.kind) << " " << int(c.device) << " " << c.status;
    }
}
