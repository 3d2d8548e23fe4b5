/*
 * Turns the setup row's shop fields into connection settings, and reads the shop's visible menu
 * categories and its web orders. parseShopServer accepts "host", "host:port", "[address]" and
 * "[address]:port". webShopConfig throws a connect DbError for anything else, so a bad server text
 * fails before any connect. Orders are read with SELECT * and mapped by column name through
 * ColumnPositions, so a column the table lacks gives an empty or default field instead of an
 * error.
 */
#include "webshop/WebShopDatabase.h"

#include "masterdata/ItemsModule.h"
#include "shell/SetupRow.h"

#include <QHash>
#include <QSqlRecord>
#include <QTimeZone>

namespace vardolin {

namespace {

std::optional<int> parsePort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // Every character must be a digit, so text such as "+80", which toInt would take, is refused.
    // Empty text fails toInt, and "0" or "65536" fail the range check.
    for (const QChar c : text)
        if (!c.isDigit())
            return std::nullopt;
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

bool hasBlank(const QString& text)
{
    for (const QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

// The positions of a result's columns by name, each looked up once per
// result rather than once per row (the names are the callers' literals).
class ColumnPositions {
public:
    // Holds its own copy of the result's record, so lookups work while rows are read.
    explicit ColumnPositions(const QSqlRecord& record) : record_(record) {}

    // Keys are the pointers themselves, not their text, so each literal gets its own entry, found
    // by address.
    int operator[](const char* column) const
    {
        const auto found = positions_.constFind(column);
        if (found != positions_.constEnd())
            return *found;
        // A missing column is stored as -1 too, so it is also looked up only once; callers treat a
        // negative position as absent.
        const int position = record_.indexOf(QLatin1String(column));
        positions_.insert(column, position);
        return position;
    }

private:
    QSqlRecord record_;
    mutable QHash<const char*, int> positions_;
};

QString textOf(const QSqlQuery& query, const ColumnPositions& columns, const char* column)
{
    const int i = columns[column];
    // A column the result lacks reads as empty text, the same as NULL.
    if (i < 0)
        return {};
    const QVariant v = query.value(i);
    return v.isNull() ? QString() : v.toString();
}

QVariant valueOf(const QSqlQuery& query, const ColumnPositions& columns, const char* column)
{
    const int i = columns[column];
    return i < 0 ? QVariant() : query.value(i);
}

WebOrder webOrderOfRow(const QSqlQuery& query, const ColumnPositions& columns)
{
    WebOrder order;
    order.ordrenr = valueOf(query, columns, "ordrenr").toLongLong();
    order.tlf = textOf(query, columns, "tlf");
    order.navn = textOf(query, columns, "navn");
    order.att = textOf(query, columns, "att");
    order.adresse = textOf(query, columns, "adresse");
    order.postnr = textOf(query, columns, "postnr");
    order.city = textOf(query, columns, "city");
    order.email = textOf(query, columns, "email");
    order.ean = textOf(query, columns, "ean");
    order.rekvisition = textOf(query, columns, "rekvisition");
    order.tlf_lev = textOf(query, columns, "tlf_lev");
    order.navn_lev = textOf(query, columns, "navn_lev");
    order.adresse_lev = textOf(query, columns, "adresse_lev");
    order.postnr_lev = textOf(query, columns, "postnr_lev");
    order.city_lev = textOf(query, columns, "city_lev");
    order.levering = textOf(query, columns, "levering");
    // dato holds seconds since the epoch, read as UTC; for example, 86400 is one day after it.
    // NULL or a missing column leaves order.dato as constructed.
    const QVariant dato = valueOf(query, columns, "dato");
    if (!dato.isNull() && dato.isValid())
        order.dato = QDateTime::fromSecsSinceEpoch(dato.toLongLong(), QTimeZone::utc());
    // A missing column gives an invalid QVariant, whose toDate is an invalid QDate.
    order.brugsdato = valueOf(query, columns, "brugsdato").toDate();
    order.levdato = valueOf(query, columns, "levdato").toDate();
    order.returdato = valueOf(query, columns, "returdato").toDate();
    order.samletpris = valueOf(query, columns, "samletpris").toDouble();
    order.besked = textOf(query, columns, "besked");
    order.godkendt = textOf(query, columns, "godkendt");
    order.overfort = textOf(query, columns, "overfort");
    order.slettet = textOf(query, columns, "slettet");
    return order;
}

} // namespace

std::optional<ShopServer> parseShopServer(const QString& text)
{
    const QString server = text.trimmed();
    if (server.isEmpty() || hasBlank(server))
        return std::nullopt;

    ShopServer result;
    // A bracketed address: close below 2 refuses "[]" and a missing "]" (indexOf gives -1).
    // "[::1]" gives host "::1", and whatever follows must be empty or ":port".
    if (server.startsWith(QLatin1Char('['))) {
        const qsizetype close = server.indexOf(QLatin1Char(']'));
        if (close < 2)
            return std::nullopt;
        result.host = server.mid(1, close - 1);
        const QString rest = server.mid(close + 1);
        if (rest.isEmpty())
            return result;
        if (!rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        const auto port = parsePort(rest.mid(1));
        if (!port)
            return std::nullopt;
        result.port = *port;
        return result;
    }

    // Exactly one colon splits host and port: "db:3306" gives host "db" and port 3306, while
    // ":3306" is refused for its empty host.
    const qsizetype colons = server.count(QLatin1Char(':'));
    if (colons != 1) {
        // A plain name, or an IPv6 address without brackets (and so without port).
        result.host = server;
        return result;
    }
    const qsizetype colon = server.indexOf(QLatin1Char(':'));
    result.host = server.left(colon);
    const auto port = parsePort(server.mid(colon + 1));
    if (result.host.isEmpty() || !port)
        return std::nullopt;
    result.port = *port;
    return result;
}

DbConfig webShopConfig(const SetupRow& setup)
{
    const QString serverText = setup.text(QStringLiteral("shopserver"));
    const auto server = parseShopServer(serverText);
    // The text is refused before any connect, and the message quotes the trimmed server text.
    if (!server)
        throw DbError(DbError::Kind::Connect,
                      QStringLiteral("Kan ikke forbinde til webserveren: \"%1\" er ikke et servernavn "
                                     "(skriv server eller server:port).")
                          .arg(serverText.trimmed()),
                      {}, 0);
    DbConfig config;
    config.host = server->host;
    // The port stays at ShopServer's default when the text named none.
    config.port = server->port;
    config.user = setup.text(QStringLiteral("shopnavn"));
    config.password = setup.text(QStringLiteral("shoppass"));
    config.database = setup.text(QStringLiteral("shopdb"));
    config.connectTimeoutSeconds = webShopConnectTimeoutSeconds;
    return config;
}

std::unique_ptr<Database> openWebShop(const SetupRow& setup)
{
    // webShopConfig may throw before any Database is made.
    auto shop = std::make_unique<Database>(webShopConfig(setup));
    shop->open();
    return shop;
}

QList<WebCategory> menuCategories(Database& shop)
{
    // Only rows with vis_menu 'j' are read, from both levels, ordered by gr_id.
    QSqlQuery query = shop.exec(QStringLiteral("SELECT id, katnavn, vis_menu, gr_id FROM produktkategorier "
                                               "WHERE vis_menu = 'j' ORDER BY gr_id"));
    QList<WebCategory> categories;
    while (query.next()) {
        WebCategory category;
        category.id = query.value(0).toLongLong();
        category.katnavn = query.value(1).toString();
        category.vis_menu = query.value(2).toString();
        category.gr_id = query.value(3).isNull() ? QString() : query.value(3).toString();
        categories.append(category);
    }
    return categories;
}

QList<WebCategoryChoice> webCategoryChoices(const QList<WebCategory>& categories)
{
    QList<WebCategoryChoice> choices;
    for (const WebCategory& category : categories)
        choices.append({category.gr_id, category.katnavn});
    return choices;
}

std::optional<QList<WebCategoryChoice>> readWebCategoryChoices(Database* shop, Prompter& prompter)
{
    // With no connection, or a closed one, the result is nothing, without trying to connect or
    // telling the user.
    if (!shop || !shop->isOpen())
        return std::nullopt;
    QList<WebCategory> categories;
    if (!runAction(prompter, [&] { categories = menuCategories(*shop); }))
        return std::nullopt;
    return webCategoryChoices(categories);
}

WebOrderFilter webOrderFilter(const SetupRow& setup)
{
    WebOrderFilter filter;
    // The postcode range applies only when nywebshop is exactly "1".
    filter.postCodeRange = setup.text(QStringLiteral("nywebshop")) == QLatin1String("1");
    filter.fromPostCode = setup.text(QStringLiteral("fra_postnr"));
    filter.toPostCode = setup.text(QStringLiteral("til_postnr"));
    return filter;
}

QList<WebOrder> waitingWebOrders(Database& shop, const WebOrderFilter& filter)
{
    // Waiting orders are those neither transferred (overfort) nor deleted (slettet).
    QString sql = QStringLiteral("SELECT * FROM ordre WHERE overfort = 'n' AND slettet = 'n'");
    QVariantList values;
    if (filter.postCodeRange) {
        // Both bounds are inclusive and are bound as the setup row's text.
        sql += QStringLiteral(" AND postnr_lev >= ? AND postnr_lev <= ?");
        values = {filter.fromPostCode, filter.toPostCode};
    }
    sql += QStringLiteral(" ORDER BY ordrenr");
    QSqlQuery query = shop.exec(sql, values);
    // Column positions are worked out once from the result and reused for every row.
    const ColumnPositions columns(query.record());
    QList<WebOrder> orders;
    while (query.next())
        orders.append(webOrderOfRow(query, columns));
    return orders;
}

std::optional<WebOrder> readWebOrder(Database& shop, qint64 orderNumber)
{
    QSqlQuery query = shop.exec(QStringLiteral("SELECT * FROM ordre WHERE ordrenr = ?"), {orderNumber});
    if (!query.next())
        return std::nullopt;
    return webOrderOfRow(query, ColumnPositions(query.record()));
}

} // namespace vardolin
