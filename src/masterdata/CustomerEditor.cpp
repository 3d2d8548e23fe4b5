/*
 * Moves a customer row between the `cust` table and the editor's fields, and checks those fields
 * before a save. loadCustomerForEditor reads a fixed column list and maps it by position into
 * CustomerEditorData. customerEditorProblem must find nothing before saveCustomerFromEditor builds
 * an INSERT or an UPDATE from parallel column and value lists. The discount is kept in two
 * columns, `rt` and `procent`: discountText joins them for display and storedDiscount splits typed
 * text back into them. Both list readers share one SELECT prefix, so every list line has the same
 * four columns in the same order.
 */
#include "masterdata/CustomerEditor.h"

#include "masterdata/CustomerCard.h"
#include "ordermodel/OrderTotal.h"
#include "shell/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace vardolin {

namespace {

const QLatin1Char percentSign('%');

// Counts as a percentage only when the value is present and reads "1" after trimming; NULL, "0" or
// any other text means an amount.
bool isPercentFlag(const QVariant& procent)
{
    return !procent.isNull() && procent.toString().trimmed() == QLatin1String("1");
}

// Steps the query to its end. Columns 0..3 map to id, number, name and address, so listColumns
// must keep that order.
QList<CustomerListLine> readLines(QSqlQuery query)
{
    QList<CustomerListLine> lines;
    while (query.next())
        lines.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                      query.value(3).toString()});
    return lines;
}

// Ends with a space so that a WHERE or ORDER BY clause can be appended directly.
const QString listColumns = QStringLiteral("SELECT id, custnr, navn, adresse FROM cust ");

} // namespace

QString discountText(const QString& rt, const QVariant& procent)
{
    // Example: rt "-10" with procent "1" gives "-10%"; rt "-10%" with procent "1" stays "-10%"; rt
    // "-250" with procent 0 stays "-250".
    if (isPercentFlag(procent) && !rt.endsWith(percentSign))
        return rt + percentSign;
    return rt;
}

std::optional<StoredDiscount> storedDiscount(const QString& typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    StoredDiscount stored;
    // Example: " -10 % " trims to "-10 %", loses its "%" to give "-10 ", and is stored as rt "-10"
    // with percent 1. Text without a trailing "%" keeps percent 0.
    if (text.endsWith(percentSign)) {
        stored.percent = 1;
        text.remove(text.indexOf(percentSign), 1);
    }
    stored.rt = text.trimmed();
    return stored;
}

std::optional<CustomerEditorData> loadCustomerForEditor(Database& db, qint64 id)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT custnr, tlf, fax, mobil, email, navn, co, adresse, postnr, "
                                         "postby, ean, betaling, Price1, rt, procent FROM cust WHERE id = ?"),
                          {id});
    if (!q.next())
        return std::nullopt;
    CustomerEditorData data;
    // i walks the SELECT list. The eleven texts take columns 0..10 in the pointer list's order,
    // then come betaling, Price1, rt and procent. Reordering either list shifts every later field.
    int i = 0;
    for (QString* field : {&data.number, &data.phone, &data.fax, &data.mobile, &data.email, &data.name, &data.co,
                           &data.address, &data.postCode, &data.town, &data.ean})
        *field = q.value(i++).toString();
    data.paymentTerm = paymentTermIndex(q.value(i++).toString()).value_or(-1);
    const std::optional<QString> list = priceListOf(q.value(i++).toString());
    data.priceList = list ? list->toInt() : 0;
    // rt is read in its own statement because C++ leaves the order of argument evaluation
    // unspecified; inlining both q.value(i++) calls could swap rt and procent.
    const QString rt = q.value(i++).toString();
    data.discount = discountText(rt, q.value(i++));
    return data;
}

std::optional<QString> customerEditorProblem(const CustomerEditorData& data,
                                             const std::function<QString(int)>& textById)
{
    // The checks run in this order and only the first problem found is reported.
    if (data.number.trimmed().isEmpty())
        return textById(271);
    if (data.name.trimmed().isEmpty())
        return textById(226);
    // An empty EAN passes, because \d* also matches an empty string.
    static const QRegularExpression digits(QStringLiteral("^\\d*$"));
    if (!digits.match(data.ean.trimmed()).hasMatch())
        return QStringLiteral("EAN.Nr. må kun indeholde cifre.");
    // The customer's discount goes onto its orders' "R/T. ": it must read as
    // the order total reads it.
    if (!readDiscount(data.discount))
        return QStringLiteral("R/T skal være et beløb eller en procent, f.eks. \"-250\" eller \"-10%\".");
    if (const std::optional<QString> problem = discountFieldProblem(QStringLiteral("R/T"), data.discount))
        return problem;
    // The length is measured after trimming, the same trim that storedDiscount applies before
    // storing.
    if (data.discount.trimmed().size() > customerEditorLength::discount)
        return QStringLiteral("R/T må højst være %1 tegn.").arg(customerEditorLength::discount);
    return std::nullopt;
}

qint64 saveCustomerFromEditor(Database& db, std::optional<qint64> id, const CustomerEditorData& data)
{
    // columns and values are parallel lists. The eleven texts below are pushed in the order of the
    // first eleven names, then betaling and Price1; rt and procent are appended together.
    QStringList columns{QStringLiteral("custnr"), QStringLiteral("postnr"), QStringLiteral("postby"),
                        QStringLiteral("navn"),   QStringLiteral("fax"),    QStringLiteral("tlf"),
                        QStringLiteral("mobil"),  QStringLiteral("email"),  QStringLiteral("adresse"),
                        QStringLiteral("co"),     QStringLiteral("ean"),    QStringLiteral("betaling"),
                        QStringLiteral("Price1")};
    QVariantList values;
    for (const QString* field : {&data.number, &data.postCode, &data.town, &data.name, &data.fax, &data.phone,
                                 &data.mobile, &data.email, &data.address, &data.co, &data.ean})
        values << textValue(field->trimmed());
    // A value out of range is stored as "-1" for the term and as "0" for the price list. Both are
    // stored as text.
    values << QString::number(data.paymentTerm >= 0 && data.paymentTerm < paymentTermCount ? data.paymentTerm : -1);
    values << QString::number(data.priceList >= 1 && data.priceList <= 5 ? data.priceList : 0);
    // An empty "R/T" adds neither column, so an UPDATE leaves both as they are.
    if (const std::optional<StoredDiscount> discount = storedDiscount(data.discount)) {
        columns << QStringLiteral("rt") << QStringLiteral("procent");
        values << discount->rt << discount->percent;
    }

    if (!id) {
        // One placeholder per column, so the count matches values: 15 with a discount, 13 without.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO cust (%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")),
                                                                         marks.join(QStringLiteral(", "))),
                values);
        return db.lastInsertId();
    }
    QStringList assignments;
    for (const QString& column : columns)
        assignments << column + QStringLiteral(" = ?");
    // The id goes last because the WHERE placeholder follows all the SET placeholders.
    values << *id;
    db.exec(QStringLiteral("UPDATE cust SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))), values);
    return *id;
}

void deleteCustomer(Database& db, qint64 id)
{
    db.exec(QStringLiteral("DELETE FROM cust WHERE id = ?"), {id});
}

void deleteContact(Database& db, qint64 id)
{
    db.exec(QStringLiteral("DELETE FROM att WHERE ID = ?"), {id});
}

QList<CustomerListLine> customerListLines(Database& db)
{
    // Ordering by id after the name keeps customers with the same name in a fixed order.
    return readLines(db.exec(listColumns + QStringLiteral("ORDER BY navn, id")));
}

QList<CustomerListLine> customerListLine(Database& db, qint64 id)
{
    // Empty when no row has this id.
    return readLines(db.exec(listColumns + QStringLiteral("WHERE id = ?"), {id}));
}

} // namespace vardolin
