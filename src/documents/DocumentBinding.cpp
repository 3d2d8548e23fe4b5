/*
 * Turns a saved order, the setup values and the language texts into states for named layout
 * components (text, visibility, top, bold, width, auto size), one set for the page and one per
 * order line. bindDocument serves the confirmation, delivery note, invoice, credit note and quote.
 * It fills the header, the customer and delivery blocks, the lines, the totals from orderAmounts
 * and the due date, and records whether printing marks a confirmation. bindPackingSlip and
 * bindInvoicePeriod fill their own layouts the same way. DataRow holds one row of column values
 * keyed by lower-case name; rows read from one query share a single name map until one of them
 * adds a column.
 */
#include "documents/DocumentBinding.h"

#include "documents/PaymentTerms.h"
#include "shell/Numbers.h"
#include "ordermodel/OrderStatus.h"
#include "ordermodel/LineType.h"
#include "ordermodel/OrderTotal.h"
#include "shell/RichText.h"
#include "shell/Texts.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace vardolin {

namespace {

// Appended to a title from the second copy on.
const QString kopiMark = QStringLiteral(" KOPI");

void setText(ComponentStates& states, const QString& name, const QString& text)
{
    // operator[] creates a default state for a name not yet seen, so only the set member changes.
    states[name].text = text;
}

void setVisible(ComponentStates& states, const QString& name, bool visible)
{
    states[name].visible = visible;
}

// An amount as a document prints it: "." before each group of three digits
// above 999,99 whatever the sign, so that a discount reads like the amounts
// above it ("-1.500,00").
QString documentAmount(double value)
{
    const QString text = formatTwoDecimals(value);
    // Values up to 999.99 in size print as formatTwoDecimals gives them.
    if (std::fabs(value) <= 999.99)
        return text;
    // The sign is taken off before grouping and put back after. For example, -1500 gives
    // "-1500,00", then "1.500,00" is grouped, and "-1.500,00" is returned.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString grouped = insertThousandSeparators(negative ? text.mid(1) : text, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString label(int n)
{
    return QStringLiteral("ppLabel%1").arg(n);
}

QString paymentTerm(const QString& code, const LanguageTexts& texts)
{
    bool ok = false;
    // Codes 0 to 15, spaces allowed, map to text IDs 1331 to 1346, so " 3 " gives text 1334.
    // Non-numbers and codes out of range give an empty caption.
    const int term = code.trimmed().toInt(&ok);
    if (!ok || term < 0 || term > 15)
        return {};
    return texts.textById(1331 + term);
}

// A data field of the detail band: the name a layout gives it (the line's
// column) and the line's value it shows.
struct LineField {
    const char* name;
    // Pointer to the member of SavedOrderLine that fills this field.
    QString SavedOrderLine::*value;
};
namespace field {
constexpr LineField vnr{"vnr", &SavedOrderLine::itemNumber};
constexpr LineField vnavn{"vnavn", &SavedOrderLine::name};
constexpr LineField antal{"antal", &SavedOrderLine::quantity};
constexpr LineField varelok{"varelok", &SavedOrderLine::location};
constexpr LineField price1{"price1", &SavedOrderLine::price};
constexpr LineField rt{"rt", &SavedOrderLine::discount};
constexpr LineField moms{"moms", &SavedOrderLine::vatRate};
} // namespace field

QHash<QString, QString> fieldsOf(const SavedOrderLine& line, std::initializer_list<LineField> fields)
{
    QHash<QString, QString> result;
    for (const LineField& field : fields)
        result.insert(QString::fromLatin1(field.name), line.*field.value);
    return result;
}

// The order's customer number and its number in the customer's series.
QString customerNumberOf(const SavedOrder& order)
{
    // The dash is always written: customer "1234" with series 7 gives "1234-7", and without a
    // series it gives "1234-".
    return order.customerNumber + QLatin1Char('-')
           + (order.customerSeriesNumber ? QString::number(*order.customerSeriesNumber) : QString());
}

// The due date the payment term gives, on the invoice and the credit note:
// on the row below the totals' rule; hidden when the term gives none.
void bindDueDate(const DocumentInput& input, ComponentStates& c)
{
    // Only invoices and credit notes get a due date, computed from the payment term and the
    // document's date.
    const bool dated = input.kind == DocumentKind::Invoice || input.kind == DocumentKind::CreditNote;
    const auto due = dated ? dueDateOfTerm(input.order.paymentTerm, documentDateOf(input))
                           : std::nullopt;
    // One unit below the totals' rule, defaulting to 5.0 when ppLine4 has no top. The caller must
    // set ppLine4 first: with a discount the rule is at 16.933, so the due date goes to 17.933.
    const double top = c.value(QStringLiteral("ppLine4")).top.value_or(5.0) + 1.0;
    for (const QString& name : {QStringLiteral("DueDateCaption"), QStringLiteral("DueDate")}) {
        setVisible(c, name, due.has_value());
        c[name].top = top;
    }
    setText(c, QStringLiteral("DueDate"), due ? formatDate(*due) : QString());
}

QStringList firstTwoLines(const QString& text)
{
    QString normalised = text;
    // CRLF is replaced before a lone CR. The other order would turn each CRLF into two line breaks
    // and leave an empty second line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // Padding ensures that at(0) and at(1) can always be read.
    while (lines.size() < 2)
        lines.append(QString());
    return lines.mid(0, 2);
}

// A column's key: its name in lower case. The names the program spells are
// mostly lower case already and are taken as they are.
QString columnKey(const QString& column)
{
    // Names that are plain ASCII without capitals are returned as they are. Any capital or
    // non-ASCII character lowers the whole name.
    for (const QChar c : column) {
        if (c.unicode() >= 128 || (c.unicode() >= 'A' && c.unicode() <= 'Z'))
            return column.toLower();
    }
    return column;
}

} // namespace

DataRow::DataRow(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // A column named twice keeps the later value.
    for (const auto& [column, value] : values)
        set(column, value);
}

DataRow DataRow::fromRecord(const QSqlRecord& record)
{
    DataRow row;
    // Each row from a record gets its own map, keyed by the lowered field name.
    row.columns_ = std::make_shared<Columns>();
    row.values_.reserve(record.count());
    // A name that comes twice stands for its last column.
    for (int i = 0; i < record.count(); ++i) {
        // A repeated name maps to the last index, and the earlier value stays stored but
        // unreachable.
        row.columns_->insert(record.fieldName(i).toLower(), i);
        row.values_.append(record.value(i));
    }
    return row;
}

QList<DataRow> DataRow::remainingRows(QSqlQuery& query)
{
    QList<DataRow> rows;
    const QSqlRecord record = query.record();
    // One map is shared by all rows of this query; set copies it before adding a column.
    const auto columns = std::make_shared<Columns>();
    for (int i = 0; i < record.count(); ++i)
        columns->insert(record.fieldName(i).toLower(), i);
    const int count = record.count();
    // Reads from wherever the query stands, so rows already stepped past are not included.
    while (query.next()) {
        DataRow row;
        row.columns_ = columns;
        row.values_.reserve(count);
        for (int i = 0; i < count; ++i)
            row.values_.append(query.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

void DataRow::set(const QString& column, const QVariant& value)
{
    const QString key = columnKey(column);
    if (columns_) {
        // An existing column is overwritten in place. Values are per row, so a shared map stays
        // valid.
        if (const auto found = columns_->constFind(key); found != columns_->constEnd()) {
            values_[found.value()] = value;
            return;
        }
    }
    // A new column: names shared with other rows are copied, to be this
    // row's own from now on.
    if (!columns_)
        columns_ = std::make_shared<Columns>();
    else if (columns_.use_count() > 1)
        columns_ = std::make_shared<Columns>(*columns_);
    // The new index is the current count, which keeps map indexes aligned with values_.
    columns_->insert(key, int(values_.size()));
    values_.append(value);
}

bool DataRow::has(const QString& column) const
{
    return columns_ && columns_->contains(columnKey(column));
}

QVariant DataRow::value(const QString& column) const
{
    if (!columns_)
        return {};
    const auto found = columns_->constFind(columnKey(column));
    return found != columns_->constEnd() ? values_.at(found.value()) : QVariant();
}

QString DataRow::text(const QString& column) const
{
    const QVariant value = this->value(column);
    // Null and invalid values both read as an empty string.
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QDate DataRow::date(const QString& column) const
{
    const QVariant value = this->value(column);
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Tries the first ten characters as an ISO date. If that fails, the first space-separated word
    // goes to parseDate. When both fail, the result is an invalid QDate.
    const QString text = value.toString().trimmed();
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        if (const auto parsed = parseDate(text.section(QLatin1Char(' '), 0, 0)))
            date = *parsed;
    }
    return date;
}

QString documentFolder(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Confirmation: return QStringLiteral("ordre");
    case DocumentKind::DeliveryNote: return QStringLiteral("folge");
    case DocumentKind::Invoice: return QStringLiteral("faktura");
    case DocumentKind::CreditNote: return QStringLiteral("kredit");
    case DocumentKind::Quote: return QStringLiteral("tilbud");
    }
    // Reached only for a value outside the listed kinds.
    return {};
}

bool isPricedDocument(DocumentKind kind)
{
    // Every kind except the delivery note shows prices.
    return kind != DocumentKind::DeliveryNote;
}

bool documentListsLine(DocumentKind kind, const QString& lineType)
{
    // An unknown stored type gives nullopt, which is passed on to the printsOn functions
    // unchanged.
    const std::optional<LineType> type = storedLineType(lineType);
    return isPricedDocument(kind) ? printsOnPricedDocument(type) : printsOnDeliveryNote(type);
}

QString copyTitle(const QString& title, int copyNumber, bool titleHasCopyMark)
{
    // Copy 1 keeps the title. Later copies add " KOPI" unless the title already carries a mark, so
    // "FAKTURA" as copy 2 gives "FAKTURA KOPI".
    if (copyNumber >= 2 && !titleHasCopyMark)
        return title + kopiMark;
    return title;
}

QStringList customerBlock(const SavedOrderCustomer& customer, const SavedOrder& order)
{
    QStringList lines;
    lines.append(customer.name);
    const bool careOf = !customer.careOf.trimmed().isEmpty();
    if (careOf)
        lines.append(QStringLiteral("C/o. ") + customer.careOf);
    lines.append(customer.address);
    lines.append(customer.postCode + QLatin1Char(' ') + customer.town);
    const QString& att = order.attention;
    const QString& phone = order.attentionPhone;
    const QString attLine = att.isEmpty() ? QString() : QStringLiteral(" Att. ") + att;
    const QString phoneLine = phone.isEmpty() ? QString() : QStringLiteral(" ") + phone;
    // With a c/o line, att and phone share one line; without it, each gets its own. Att "A" and
    // phone "1" give " Att. A 1" in the first case and " Att. A" then " 1" in the second.
    if (careOf) {
        if (!attLine.isEmpty() || !phoneLine.isEmpty())
            lines.append(attLine + phoneLine);
    } else {
        if (!attLine.isEmpty())
            lines.append(attLine);
        if (!phoneLine.isEmpty())
            lines.append(phoneLine);
    }
    return lines;
}

DeliveryBlock deliveryBlock(const SavedOrder& order, const QString& pickupText, bool alwaysPhoneLine,
                            const LanguageTexts& texts)
{
    DeliveryBlock block;
    // A delivery lists name, address and post code with town, then the mobile number when it is
    // non-blank or alwaysPhoneLine asks for it. Otherwise the pickup caption is used, with the
    // pickup text if there is one.
    if (order.delivers) {
        block.caption = texts.textById(51);
        block.lines << order.deliveryName << order.deliveryAddress
                    << order.deliveryPostCode + QLatin1Char(' ') + order.deliveryTown;
        const QString& phone = order.deliveryMobile;
        if (alwaysPhoneLine || !phone.trimmed().isEmpty())
            block.lines << phone;
    } else {
        block.caption = texts.textById(121);
        if (!pickupText.isEmpty())
            block.lines << pickupText;
    }
    return block;
}

QString documentDate(const QDate& date, const LanguageTexts& texts)
{
    if (!date.isValid())
        return {};
    // Weekday texts sit at IDs 6001 to 6007, following QDate's Monday 1 to Sunday 7.
    return formatDate(date) + QLatin1Char(' ') + texts.textById(6000 + date.dayOfWeek());
}

QDate documentDateOf(const DocumentInput& input)
{
    // An invoice shows its stored date only once the order is invoiced and the date is valid;
    // before that it shows the date from the dialog.
    if (input.kind == DocumentKind::Invoice) {
        const QDate stored = input.order.invoiceDate;
        if (input.order.status == OrderStatus::Invoiced && stored.isValid())
            return stored;
        return input.dialogDate;
    }
    if (input.kind == DocumentKind::CreditNote)
        return input.dialogDate;
    return input.today;
}

BoundDocument bindDocument(const DocumentInput& input, const LanguageTexts& texts)
{
    BoundDocument result;
    ComponentStates& c = result.components;
    const SavedOrder& order = input.order;
    const bool priced = isPricedDocument(input.kind);
    const bool deliveryNote = input.kind == DocumentKind::DeliveryNote;
    // "1" hides item numbers everywhere. On ordinary lines the number shows only when the value is
    // exactly "0".
    const QString hidevnr = input.setup.text(QStringLiteral("hidevnr"));

    result.title = input.title;
    result.titleHasCopyMark = input.titleHasCopyMark;
    setText(c, label(5), input.title);

    // Customer and delivery blocks.
    const QStringList customer = customerBlock(order.customer, order);
    setText(c, QStringLiteral("ppMemo1"), customer.join(QLatin1Char('\n')));
    setText(c, label(18), input.deliveryCaption);
    const QString delivery = input.deliveryBlock.join(QLatin1Char('\n'));
    // A blank delivery block repeats the customer block.
    setText(c, QStringLiteral("ppMemo2"), delivery.trimmed().isEmpty() ? customer.join(QLatin1Char('\n')) : delivery);

    // EAN and the order's reference.
    const QString& ean = order.customer.ean;
    // On priced documents an EAN of spaces counts as none; on the delivery note any text shows it.
    const bool hasEan = priced ? !ean.trimmed().isEmpty() : !ean.isEmpty();
    setText(c, label(45), texts.textById(10));
    setText(c, label(46), QStringLiteral(": ") + ean);
    setVisible(c, label(45), hasEan);
    setVisible(c, label(46), hasEan);
    const QString& reference = order.reference;
    const bool hasReference = priced && !reference.trimmed().isEmpty();
    setText(c, label(47), texts.textById(54));
    setText(c, label(48), QStringLiteral(": ") + reference);
    setVisible(c, label(47), hasReference);
    setVisible(c, label(48), hasReference);

    // Header captions and values.
    auto dated = [&](const QDate& date) {
        const QString text = documentDate(date, texts);
        return text.isEmpty() ? QString() : QStringLiteral(": ") + text;
    };
    setText(c, label(6), texts.textById(710));
    setText(c, label(12), QStringLiteral(": ") + customerNumberOf(order));
    setText(c, label(7), texts.textById(28));
    setText(c, label(13), dated(order.useFrom.date()));
    const QString levcus = input.setup.text(QStringLiteral("levcus"));
    // A set "levcus" text replaces the delivery caption, sizes itself, and hides the delivery date
    // value.
    if (!levcus.trimmed().isEmpty()) {
        setText(c, label(8), levcus);
        c[label(8)].autoSize = true;
        setVisible(c, label(14), false);
    } else {
        setText(c, label(8), texts.textById(30));
        setText(c, label(14), dated(order.delivery.date()));
        setVisible(c, label(14), true);
    }
    setText(c, label(9), texts.textById(31));
    setText(c, label(15), dated(order.returned.date()));
    setText(c, label(10), texts.textById(451));
    setText(c, label(16), dated(documentDateOf(input)));
    setText(c, label(11), texts.textById(623));
    setText(c, label(40), QStringLiteral("Medarb."));
    const QString& handel = order.lastEditedBy;
    // The last editor is preferred; the order's employee is used when there is none.
    setText(c, label(44), handel.isEmpty() ? order.employee : handel);
    const QString& occasion = order.occasion;
    setText(c, label(57), occasion.trimmed().isEmpty() ? QString() : texts.textById(120));
    setText(c, label(58), occasion.trimmed().isEmpty() ? QString() : occasion);
    setText(c, label(19), texts.textById(100));
    // Only the first two lines of the web order text print, in labels 59 and 60.
    const QStringList web = firstTwoLines(storedPlainText(input.webOrderText));
    setText(c, label(59), web.at(0));
    setText(c, label(60), web.at(1));
    setText(c, label(20), texts.textById(455));
    setText(c, label(21), texts.textById(456));
    setText(c, label(22), texts.textById(58));
    setText(c, label(23), texts.textById(459));
    setText(c, label(24), texts.textById(349));
    setText(c, label(25), texts.textById(350));
    // The delivery note shows none of these captions and no summary band.
    for (int n : {23, 24, 25, 43})
        setVisible(c, label(n), !deliveryNote);
    result.summaryVisible = !deliveryNote;

    // The item-number column: left out when the business hides item numbers,
    // the name column then takes its place.
    const bool hideItemNumbers = hidevnr == QLatin1String("1");
    setVisible(c, label(20), !hideItemNumbers);

    // Lines.
    for (const SavedOrderLine& line : order.lines) {
        BoundLine bound;
        bound.fields = fieldsOf(line, {field::vnr, field::vnavn, field::antal, field::varelok, field::price1,
                                       field::rt, field::moms});
        ComponentStates& l = bound.components;
        const std::optional<LineType> type = storedLineType(line.type);
        // Each line starts from the same defaults before its type changes them, so no state
        // carries over from the line before.
        for (const char* name : {"ppDBText5", "ppLabel26", "ppLabel27", "ppLabel28"})
            setVisible(l, QString::fromLatin1(name), true);
        l[QStringLiteral("ppDBText4")].bold = false;
        // Passing false keeps the amount column, which is how driving lines keep theirs.
        auto hideColumns = [&](bool amountToo) {
            setVisible(l, QStringLiteral("ppDBText3"), false);
            setVisible(l, QStringLiteral("ppDBText5"), false);
            setVisible(l, label(26), false);
            setVisible(l, label(27), false);
            if (amountToo)
                setVisible(l, label(28), false);
        };
        // Hidden lines are dropped, except on the delivery note, where visibility is forced back
        // on further down.
        if (type == LineType::Hidden) {
            bound.visible = false;
        } else if (type == LineType::GroupHeading) {
            hideColumns(true);
            l[QStringLiteral("ppDBText4")].bold = true;
        } else if (type == LineType::OrderText || type == LineType::FollowText) {
            hideColumns(true);
            l[QStringLiteral("ppDBText4")].width = 170.0;
        } else if (type == LineType::Driving) {
            hideColumns(false);
            l[QStringLiteral("ppDBText4")].bold = true;
        } else {
            // Ordinary lines show the item number only when hidevnr is exactly "0".
            setVisible(l, QStringLiteral("ppDBText3"), hidevnr == QLatin1String("0"));
        }
        // Hiding item numbers overrides every type.
        if (hideItemNumbers)
            setVisible(l, QStringLiteral("ppDBText3"), false);

        const QString& price = line.price;
        // A blank price prints zero for the unit and amount columns, with no discount.
        if (price.trimmed().isEmpty()) {
            setText(l, label(26), QStringLiteral("0,00"));
            setText(l, label(28), QStringLiteral("0,00"));
            setText(l, label(27), QString());
        } else {
            const QString& rt = line.discount;
            const std::optional<double> unitPrice = parseAmount(price);
            const std::optional<double> amount = lineAmount(line.quantity, price, rt);
            // The discount is tried alone, at quantity 1 and price 1. An unreadable discount or
            // "0" leaves the discount column empty.
            const bool discountReadable = lineAmount(QStringLiteral("1"), QStringLiteral("1"), rt).has_value();
            // Unreadable amounts print empty, not zero.
            setText(l, label(26), unitPrice ? documentAmount(*unitPrice) : QString());
            setText(l, label(27),
                    !discountReadable || rt.trimmed() == QLatin1String("0") ? QString() : rt);
            setText(l, label(28), amount ? documentAmount(*amount) : QString());
        }
        // The delivery note never shows price columns, and it lists every line, Hidden ones
        // included.
        if (deliveryNote) {
            for (int n : {26, 27, 28})
                setVisible(l, label(n), false);
            bound.visible = true;
        }
        result.lines.append(bound);
    }

    // Totals and VAT.
    setVisible(c, label(39), false);
    setText(c, label(39), QString());
    setText(c, label(29), texts.textById(33));
    setText(c, label(38), paymentTerm(order.paymentTerm, texts));
    setText(c, label(30), texts.textById(345));
    setText(c, label(34), texts.textById(340));
    setText(c, label(36), texts.textById(351));
    for (int n : {30, 31, 32, 33})
        setVisible(c, label(n), false);
    setVisible(c, QStringLiteral("ppLine5"), false);

    // The totals block: the one computation of an order's amount, whose
    // shown parts add up. Amounts that cannot be read print empty.
    const QString orderDiscount = order.orderDiscount.trimmed();
    const std::optional<OrderAmounts> amounts =
        orderAmounts(totalLines(order), orderDiscount, QString(), TotalLines::All);
    double topOfTotals = 1.0;
    double topOfRule = 5.0;
    // With a discount, the subtotal and discount rows show, and the totals move down from 1.0 to
    // 11.642, the rule from 5.0 to 16.933.
    if (amounts && amounts->discounted) {
        setText(c, label(31), documentAmount(amounts->subtotal));
        setText(c, label(33), documentAmount(amounts->discount));
        // A negative discount figure uses text 344, any other uses 352. A percentage discount adds
        // its figure after the caption.
        const QString caption = texts.textById(amounts->discountFigure < 0 ? 344 : 352);
        setText(c, label(32), amounts->discountIsPercent ? caption + QLatin1Char(' ') + orderDiscount : caption);
        for (int n : {30, 31, 32, 33})
            setVisible(c, label(n), true);
        setVisible(c, QStringLiteral("ppLine5"), true);
        topOfTotals = 11.642;
        topOfRule = 16.933;
    }
    for (int n : {34, 35, 36, 37, 29, 38})
        c[label(n)].top = topOfTotals;
    c[QStringLiteral("ppLine4")].top = topOfRule;
    setText(c, label(37), amounts ? documentAmount(amounts->total) : QString());
    setText(c, label(35), amounts ? documentAmount(amounts->vat) : QString());
    // Zero when unreadable; amountsReadable tells that apart from a real zero.
    result.total = amounts ? amounts->total : 0;
    result.vat = amounts ? amounts->vat : 0;
    result.amountsReadable = amounts.has_value();

    // Must come after ppLine4's top is set, because the due date is placed below it.
    bindDueDate(input, c);

    // True only for a confirmation sent to a device other than the screen, on an order not yet
    // invoiced or credited.
    result.effects.confirmationPrinted =
        input.kind == DocumentKind::Confirmation && input.device != OutputDevice::Screen
        && !hasStatus(order, {OrderStatus::Invoiced, OrderStatus::CreditNote, OrderStatus::CreditNoteNumbered});
    return result;
}

BoundDocument bindPackingSlip(const PackingSlipInput& input, const LanguageTexts& texts)
{
    BoundDocument result;
    ComponentStates& c = result.components;
    const SavedOrder& order = input.order;
    const bool screen = input.device == OutputDevice::Screen;
    result.title = QStringLiteral("PAKKESEDDEL");
    setText(c, QStringLiteral("ppLabel5"), result.title);

    const DeliveryBlock delivery = deliveryBlock(order, input.pickupText, false, texts);
    setText(c, QStringLiteral("ppLabel611"), delivery.caption);

    QStringList customer;
    // Name, address, post code and town come from the order itself; only c/o comes from its
    // customer.
    customer << order.name;
    const QString& co = order.customer.careOf;
    // The screen leaves out c/o and shows the mobile number. A printed slip adds c/o and the att
    // and phone lines.
    if (!screen && !co.trimmed().isEmpty())
        customer << QStringLiteral("C/o. ") + co;
    customer << order.address << order.postCode + QLatin1Char(' ') + order.town;
    if (screen) {
        if (!order.mobile.trimmed().isEmpty())
            customer << order.mobile;
    } else {
        SavedOrderCustomer careOfOnly;
        careOfOnly.careOf = co;
        // Skips the first two lines, or three with a c/o line, of a block built from the c/o
        // alone. What follows comes in the same form as on the documents.
        const QStringList contact = customerBlock(careOfOnly, order).mid(co.trimmed().isEmpty() ? 2 : 3);
        customer << contact;
    }
    const QString customerText = customer.join(QLatin1Char('\n'));
    setText(c, QStringLiteral("ppMemo3"), customerText);
    const QString deliveryText = delivery.lines.join(QLatin1Char('\n'));
    // A blank delivery block repeats the customer text.
    setText(c, QStringLiteral("ppMemo5"), deliveryText.trimmed().isEmpty() ? customerText : deliveryText);

    auto dated = [&](const QDateTime& date) {
        const QString text = documentDate(date.date(), texts);
        return text.isEmpty() ? QString() : QStringLiteral(": ") + text;
    };
    setText(c, QStringLiteral("ppLabel74"), QStringLiteral(": ") + customerNumberOf(order));
    setText(c, QStringLiteral("ppLabel75"), dated(order.useFrom));
    setText(c, QStringLiteral("ppLabel76"), dated(order.delivery));
    setText(c, QStringLiteral("ppLabel77"), dated(order.returned));
    const QString& occasion = order.occasion;
    setVisible(c, QStringLiteral("ppLabel623"), !occasion.isEmpty());
    setVisible(c, QStringLiteral("ppLabel780"), !occasion.isEmpty());
    setText(c, QStringLiteral("ppLabel780"), QStringLiteral(": ") + occasion);
    setText(c, QStringLiteral("ppMemo4"), storedPlainText(order.packingSlipNote));
    setText(c, QStringLiteral("ppMemo6"), storedPlainText(order.webOrderText));
    setText(c, QStringLiteral("ppLabel79"), QStringLiteral(": ") + formatDate(input.today));
    // Setup "printlok" set to "1" hides the location caption and each line's location field.
    const bool showLocation = input.setup.text(QStringLiteral("printlok")) != QLatin1String("1");
    setVisible(c, QStringLiteral("ppLabel78"), showLocation);

    for (const SavedOrderLine& line : order.lines) {
        BoundLine bound;
        bound.fields = fieldsOf(line, {field::vnr, field::vnavn, field::antal, field::varelok});
        // Group headings hide two columns and print their name in bold.
        const bool heading = isLineType(line.type, LineType::GroupHeading);
        setVisible(bound.components, QStringLiteral("ppDBText24"), !heading);
        setVisible(bound.components, QStringLiteral("ppDBText26"), !heading);
        bound.components[QStringLiteral("ppDBText25")].bold = heading;
        setVisible(bound.components, QStringLiteral("ppDBText17"), showLocation);
        result.lines.append(bound);
    }
    result.summaryVisible = false;
    return result;
}

BoundDocument bindInvoicePeriod(const InvoicePeriodInput& input)
{
    // Header values are copied as given. Each line carries item number, name, quantity and price,
    // and no summary band prints.
    BoundDocument result;
    ComponentStates& c = result.components;
    setText(c, QStringLiteral("ppDBText31"), input.custnr);
    setText(c, QStringLiteral("ppDBText32"), input.faknr);
    setText(c, QStringLiteral("ppDBText33"), input.navn);
    setText(c, QStringLiteral("ppDBText34"), input.adresse);
    setText(c, QStringLiteral("ppDBText35"), input.postnr);
    setText(c, QStringLiteral("ppDBText36"), input.postby);
    for (const SavedOrderLine& line : input.lines) {
        BoundLine bound;
        bound.fields = fieldsOf(line, {field::vnr, field::vnavn, field::antal, field::price1});
        result.lines.append(bound);
    }
    result.summaryVisible = false;
    return result;
}

} // namespace vardolin
