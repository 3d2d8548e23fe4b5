/*
 * Replaces the web shop's sub-categories and products with the main database's item groups and
 * shop items, and uploads the program folder's item and menu pictures by FTP. replaceShopFromStock
 * reads and checks every row from `main` first, throwing StockImportRefused before the shop is
 * touched. It then deletes and reinserts inside one transaction on the shop, with insertBatched
 * sending the collected rows in groups. uploadStockPictures walks one FTP session through two
 * remote folders, and a single counter drives both the progress callback and the sent count.
 * stockPictureCount gives the total that the progress can be measured against.
 */
#include "webshop/WebShopImport.h"

#include "shell/Database.h"
#include "shell/Files.h"
#include "shell/Numbers.h"
#include "shell/RichText.h"
#include "webshop/WebShopCategories.h"

#include <QSqlQuery>

namespace vardolin {

namespace {

// Rows per INSERT statement.
constexpr int batchRows = 250;

struct Product {
    QString varenr, varenavn, gruppe, tekst;
    QVariant pris;
    QVariant billede;
};

// A NULL column reads as an empty QString, so the trims and comparisons below always work on text.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// Inserts rows of `columns` values each, `batchRows` to a statement.
void insertBatched(Database& shop, const QString& head, const QString& rowPlaceholders,
                   const QList<QVariantList>& rows)
{
    // The rows are cut into statements of at most batchRows; 600 rows give statements of 250, 250
    // and 100. An empty list runs no statement at all.
    for (qsizetype start = 0; start < rows.size(); start += batchRows) {
        const qsizetype end = qMin<qsizetype>(rows.size(), start + batchRows);
        QString sql = head;
        QVariantList values;
        for (qsizetype i = start; i < end; ++i) {
            // Row groups are joined by commas with none before the first, giving "(?, ?),(?, ?)".
            // Each row's values are appended in the same pass, so the placeholders and bound
            // values stay in step.
            if (i > start)
                sql += QLatin1Char(',');
            sql += rowPlaceholders;
            values += rows[i];
        }
        shop.exec(sql, values);
    }
}

} // namespace

// The QString is kept as well, so message() returns it without converting back from what()'s
// std::string.
StockImportRefused::StockImportRefused(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

QString stockImportQuestion()
{
    return QStringLiteral("Dette vil SLETTE alt der er lavet på din webshop.\r\n\r\nØnsker du at fortsætte?");
}

// Works in two passes: both reads from `main` finish before the shop's transaction begins. A
// refusal therefore leaves the shop unwritten.
StockImportCounts replaceShopFromStock(Database& main, Database& shop)
{
    // Read and check everything before the shop is touched.
    QList<QVariantList> groups;
    {
        QSqlQuery query = main.exec(QStringLiteral("SELECT nr, navn FROM gruppe ORDER BY nr"));
        while (query.next()) {
            const QString nr = textOf(query.value(0));
            const auto number = wholeNumber(nr);
            // A group number that is not a whole number, such as "12a", refuses the whole import.
            // It never skips just that group.
            if (!number)
                throw StockImportRefused(
                    QStringLiteral("Varegruppen \"%1\" (%2) har ikke et helt tal som nummer og kan ikke blive en "
                                   "gruppe i webshoppen. Intet er ændret.")
                        .arg(nr, textOf(query.value(1))));
            // The values are {navn, number}, in the placeholder order (katnavn, gr_id).
            groups.append({textOf(query.value(1)), *number});
        }
    }
    QList<QVariantList> products;
    {
        Database::LongJob longJob(main);
        QSqlQuery query = main.exec(QStringLiteral("SELECT vnr, vnavn, gruppe, tekst, price1, foto, picnavn FROM vare "
                                                   "WHERE webvis = '1' ORDER BY gruppe"));
        while (query.next()) {
            const QString vnr = textOf(query.value(0));
            const QString price = textOf(query.value(4)).trimmed();
            QVariant pris;
            // An empty price is sent as NULL. A non-empty price that parseAmount cannot read
            // refuses the import.
            if (!price.isEmpty()) {
                const auto amount = parseAmount(price);
                if (!amount)
                    throw StockImportRefused(QStringLiteral("Varen %1 har en pris der ikke kan læses: \"%2\". "
                                                            "Intet er ændret.")
                                                 .arg(vnr, price));
                pris = *amount;
            }
            const QString gruppe = textOf(query.value(2));
            // `billede` gets `picnavn` only when the trimmed `foto` is exactly "1"; otherwise it
            // is NULL.
            const QVariant billede = textOf(query.value(5)).trimmed() == QLatin1String("1")
                                         ? QVariant(textOf(query.value(6)))
                                         : QVariant();
            // There are eight values in placeholder order: varenr, varenavn, gruppe, kat (the
            // group number again), varebeskrivelse (the text as an HTML body fragment), korttekst
            // (the name again), pris and billede.
            products.append({vnr, textOf(query.value(1)), gruppe, gruppe, htmlBodyFragment(textOf(query.value(3))),
                             textOf(query.value(1)), pris, billede});
        }
    }

    Database::LongJob longJob(shop);
    // A long job, not run again after a deadlock as the short actions are:
    // it writes the whole catalogue and so is the heavier side the server
    // spares, and a lock wait that ran out has already taken minutes.
    Transaction transaction(shop);
    // Only sub-categories are removed; rows with `under_gr` 0 stay and are not recreated.
    shop.exec(QStringLiteral("DELETE FROM produktkategorier WHERE under_gr <> 0"));
    insertBatched(shop,
                  QStringLiteral("INSERT INTO produktkategorier (katnavn, gr_id, under_gr, under_gr2, vis_menu) VALUES "),
                  QStringLiteral("(?, ?, 99999999, 0, 'j')"), groups);
    // The product with item number '0' is kept; all other products are replaced.
    shop.exec(QStringLiteral("DELETE FROM produkter WHERE varenr <> '0'"));
    insertBatched(shop,
                  QStringLiteral("INSERT INTO produkter (varenr, varenavn, gruppe, kat, varebeskrivelse, korttekst, "
                                 "pris, bonus_id, billede, subkat1, subkat2, subkat3, subkat4, gram) VALUES "),
                  QStringLiteral("(?, ?, ?, ?, ?, ?, ?, 0, ?, '0', '0', '0', '0', 0)"), products);
    transaction.commit();
    // The counts are the sizes of the lists read, which equal the rows inserted once the commit
    // succeeded.
    return StockImportCounts{int(groups.size()), int(products.size())};
}

int stockPictureCount(const QString& programFolder)
{
    // Counts the files of the same two folders that uploadStockPictures sends from.
    return int(listFilesInFolder(withSlash(programFolder) + QStringLiteral("pic/vare/")).size()
               + listFilesInFolder(withSlash(programFolder) + QStringLiteral("pic/menubilleder/")).size());
}

StockUpload uploadStockPictures(const ShopUploadConfig& config, const QString& programFolder,
                                const std::function<void(int done, const QString& name)>& progress)
{
    StockUpload result;
    int done = 0;
    // `done` is reported before it is incremented, so the first file is reported with 0 and `done`
    // ends as the number of steps taken.
    const auto step = [&](const QString& name) {
        if (progress)
            progress(done, name);
        ++done;
    };
    FtpSession session(uploadAccount(config, config.ftpServer));
    if (!session.connect()
        || !enterFolders(session, {config.shopdb, QStringLiteral("images\\vare")}, config.pauseMs)) {
        result.fatal = session.errorText();
        return result;
    }
    const QString items = withSlash(programFolder) + QStringLiteral("pic/vare/");
    const QStringList itemFailures = uploadFolderFiles(session, items, step);
    if (!itemFailures.isEmpty())
        result.messages.append(QStringLiteral("Kunne ikke overføre til vare: %1").arg(itemFailures.join(QStringLiteral(", "))));
    // Successes for this folder are the steps taken minus the failed names: 10 steps with 2
    // failures add 8.
    result.sent += done - int(itemFailures.size());

    if (!enterFolders(session, {QStringLiteral("up"), QStringLiteral("up"), QStringLiteral("images\\menubilleder")},
                      0)) {
        result.fatal = session.errorText();
        return result;
    }
    // `before` marks where the menu folder's steps start; with 10 before, 15 after and 1 failure,
    // 4 are added.
    const int before = done;
    const QString menus = withSlash(programFolder) + QStringLiteral("pic/menubilleder/");
    const QStringList menuFailures = uploadFolderFiles(session, menus, step);
    if (!menuFailures.isEmpty())
        result.messages.append(
            QStringLiteral("Kunne ikke overføre til menubilleder: %1").arg(menuFailures.join(QStringLiteral(", "))));
    result.sent += done - before - int(menuFailures.size());
    session.disconnect();
    return result;
}

} // namespace vardolin
