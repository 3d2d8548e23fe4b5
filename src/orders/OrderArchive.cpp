/*
 * Archives and deletes one saved document, and builds the delete confirmation for each kind of
 * list. deleteListedDocument asks the user with deleteQuestion's texts, then calls
 * archiveAndDeleteDocument, which runs archiveAndDelete in one transaction. archiveAndDelete locks
 * the forecast base and the head, reads what the document holds from its stored lines, and copies
 * head and lines into the archive tables with the two statements. It then gives the holding back
 * and deletes lines and head.
 */
#include "orders/OrderArchive.h"

#include "masterdata/Forecast.h"
#include "ordermodel/OrderColumns.h"
#include "orders/OrderHolding.h"
#include "shell/Database.h"
#include "shell/Prompter.h"
#include "shell/Texts.h"

#include <QSqlQuery>

namespace vardolin {

// The same column list fills both %1 places, so the insert and select columns line up by position.
// The occasion is cut to its first 150 characters and the copy is marked slettet '1'. The one
// bound value is the head's ID.
QString archiveHeadStatement()
{
    // The archive's occasion is narrower than the order's: the archive keeps
    // what fits rather than refusing the delete.
    return QStringLiteral("INSERT INTO akivmain (%1, Anledning, slettet) SELECT %1, LEFT(anledning, 150), '1' "
                          "FROM mainordre WHERE ID = ?")
        .arg(columnList(archivedHeadColumns));
}

QString archiveLinesStatement()
{
    // The lines are selected by order number, not by head ID, and inserted in their ID order, each
    // with slettet '1'.
    return QStringLiteral("INSERT INTO akivordre (%1, slettet) SELECT %1, '1' FROM ordre WHERE ordrenr = ? ORDER BY ID")
        .arg(columnList(archivedLineColumns));
}

DeleteQuestion deleteQuestion(const LanguageTexts& texts, OrderListKind kind)
{
    // Each first line is a language text with a Danish ending appended to it. Invoices and full
    // invoices share one question.
    switch (kind) {
    case OrderListKind::Orders:
        return {texts.textById(1122), texts.textById(1121) + QStringLiteral("n slettes")};
    case OrderListKind::Quotes:
        return {texts.textById(1132), texts.textById(1133) + QStringLiteral("et slettes")};
    case OrderListKind::CreditNotes:
        return {texts.textById(1139), texts.textById(1140) + QStringLiteral("en slettes")};
    case OrderListKind::Invoices:
    case OrderListKind::FullInvoices:
        return {texts.textById(1141), texts.textById(1137) + QStringLiteral("n slettes")};
    }
    // Reached only for a kind value outside the listed cases; the caption and first line are then
    // both empty.
    return {};
}

namespace {

// One try of the archive and delete, inside the caller's transaction.
ArchiveOutcome archiveAndDelete(Database& db, qint64 id)
{
    // The base first, under the settings row's shared lock (a rebuild that
    // moves it waits for the delete), then the document itself.
    const std::optional<QDateTime> base = loadForecastBase(db, ForecastBaseLock::Share);
    // FOR UPDATE keeps the head locked until the transaction ends. When no row has this ID, the
    // function returns Gone before anything is written.
    QSqlQuery head = db.exec(QStringLiteral("SELECT ordrenr, status, DeliveryDate, ReturnDate FROM mainordre "
                                            "WHERE ID = ? FOR UPDATE"),
                             {id});
    if (!head.next())
        return ArchiveOutcome::Gone;
    const QString orderNumber = head.value(0).toString();
    const QString status = head.value(1).toString();
    const QDateTime delivery = head.value(2).toDateTime();
    const QDateTime returned = head.value(3).toDateTime();

    // What the save took for the document, read as it is stored now.
    QSqlQuery stored = db.exec(QStringLiteral("SELECT %1 FROM ordre WHERE ordrenr = ? ORDER BY ID FOR UPDATE")
                                   .arg(columnList(holdingLineColumns)),
                               {orderNumber});
    // The holding is worked out from the lines as they are stored now, before they are copied and
    // deleted.
    const OrderHolding held = orderHolding(base, status, delivery, returned, readHoldingLines(stored));

    db.exec(archiveHeadStatement(), {id});
    db.exec(archiveLinesStatement(), {orderNumber});

    // Moving from the stored holding to an empty one gives back every reservation and stock amount
    // the document held.
    moveOrderHolding(db, held, OrderHolding{});

    // The lines go first, by the order number read above, and the head after them.
    db.exec(QStringLiteral("DELETE FROM ordre WHERE ordrenr = ?"), {orderNumber});
    db.exec(QStringLiteral("DELETE FROM mainordre WHERE ID = ?"), {id});
    return ArchiveOutcome::Deleted;
}

} // namespace

ArchiveOutcome archiveAndDeleteDocument(Database& db, qint64 id)
{
    // Gone is only the starting value; the transaction body overwrites it. A DbError leaves this
    // function as an exception instead of a result.
    ArchiveOutcome outcome = ArchiveOutcome::Gone;
    runTransaction(db, [&] { outcome = archiveAndDelete(db, id); });
    return outcome;
}

ArchiveOutcome deleteListedDocument(Database& db, AppState& state, Prompter& prompter, const LanguageTexts& texts,
                                    OrderListKind kind, qint64 id)
{
    // A non-positive ID returns Cancelled without a question or any database call.
    if (id <= 0)
        return ArchiveOutcome::Cancelled;
    const DeleteQuestion question = deleteQuestion(texts, kind);
    if (!prompter.confirm(question.caption, question.firstLine, QString(), state.confirmDefaultOk))
        return ArchiveOutcome::Cancelled;
    return archiveAndDeleteDocument(db, id);
}

} // namespace vardolin
