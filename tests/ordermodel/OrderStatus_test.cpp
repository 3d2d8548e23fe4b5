// The order's statuses: their stored texts, the moves each allows, and the
// one write that moves an order, on the database and against another
// workstation's write.

#include "ordermodel/OrderStatus.h"
#include "ordermodel/StatusTransition.h"

#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <set>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using S = OrderStatus;

// Every move the program makes; every other pair is refused.
const std::set<std::pair<S, S>> allowedMoves{
    {S::Order, S::ConfirmationPrinted},
    {S::Order, S::ConfirmationMailed},
    {S::Order, S::Invoiced},
    {S::ConfirmationPrinted, S::ConfirmationPrinted},
    {S::ConfirmationPrinted, S::ConfirmationMailed},
    {S::ConfirmationPrinted, S::Invoiced},
    {S::ConfirmationMailed, S::ConfirmationPrinted},
    {S::ConfirmationMailed, S::ConfirmationMailed},
    {S::ConfirmationMailed, S::Invoiced},
    {S::Quote, S::ConfirmationPrinted},
    {S::Quote, S::QuoteMailed},
    {S::Quote, S::Order},
    {S::QuoteMailed, S::ConfirmationPrinted},
    {S::QuoteMailed, S::QuoteMailed},
    {S::QuoteMailed, S::Order},
    {S::CreditNote, S::CreditNoteNumbered},
};

// allOrderStatuses yields eight statuses whose texts run 0 to 6 and then 8; each text reads back
// as its status, while "7" and an empty text read as no status.
TEST(OrderStatus, StoredTextsAndLists)
{
    QStringList texts;
    for (const S status : allOrderStatuses()) {
        texts << storedText(status);
        EXPECT_EQ(orderStatusOf(storedText(status)), status);
    }
    EXPECT_EQ(texts, QString("0 1 2 3 4 5 6 8").split(QLatin1Char(' ')));
    EXPECT_FALSE(orderStatusOf(QStringLiteral("7")));
    EXPECT_FALSE(orderStatusOf(QString()));
    // statusListSql quotes each status text and joins them with commas, ready for an IN clause.
    EXPECT_EQ(statusListSql(openOrderStatuses), QStringLiteral("'0', '1', '4'"));
    EXPECT_EQ(statusListSql(creditNoteStatuses), QStringLiteral("'6', '8'"));
}

// Each row gives one status's answers to the four rule functions; the two credit note statuses are
// the only ones that leave occupiesAvailability false.
TEST(OrderStatus, RulesOfEachStatus)
{
    const struct {
        S status;
        bool quote;
        bool creditNote;
        bool settled;
        bool occupies;
    } cases[] = {
        {S::Order, false, false, false, true},
        {S::ConfirmationPrinted, false, false, false, true},
        {S::Quote, true, false, false, true},
        {S::Invoiced, false, false, true, true},
        {S::ConfirmationMailed, false, false, false, true},
        {S::QuoteMailed, true, false, false, true},
        {S::CreditNote, false, true, true, false},
        {S::CreditNoteNumbered, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(storedText(c.status).toStdString());
        EXPECT_EQ(isQuote(c.status), c.quote);
        EXPECT_EQ(isCreditNote(c.status), c.creditNote);
        EXPECT_EQ(isInvoicedOrCredited(c.status), c.settled);
        EXPECT_EQ(occupiesAvailability(c.status), c.occupies);
    }
}

// All 64 ordered pairs, staying in place included, are compared with allowedMoves, and
// statusMayMove and statusesMovingTo must agree on each pair.
TEST(OrderStatus, AllowedAndRefusedMoves)
{
    for (const S from : allOrderStatuses()) {
        for (const S to : allOrderStatuses()) {
            SCOPED_TRACE((storedText(from) + QStringLiteral(" -> ") + storedText(to)).toStdString());
            const bool allowed = allowedMoves.count({from, to}) > 0;
            EXPECT_EQ(statusMayMove(from, to), allowed);
            EXPECT_EQ(statusesMovingTo(to).contains(from), allowed);
        }
        // An invoice or a credit note never moves back.
        if (isInvoicedOrCredited(from)) {
            // Among settled statuses only CreditNote has a move, to CreditNoteNumbered, which is
            // settled too.
            for (const S to : statusMovesFrom(from))
                EXPECT_TRUE(isInvoicedOrCredited(to)) << storedText(from).toStdString();
        }
    }
    // Invoiced and CreditNoteNumbered have no moves at all, not even to themselves.
    EXPECT_TRUE(statusMovesFrom(S::Invoiced).isEmpty());
    EXPECT_TRUE(statusMovesFrom(S::CreditNoteNumbered).isEmpty());
}

class StatusMove : public DatabaseTest {
protected:
    // Each added head has the same customer and faknr 4711, with the status stored as its text.
    qint64 addOrder(const QString& ordrenr, S status)
    {
        return addOrderHead(db(), {.ordrenr = ordrenr, .custnr = "20456789", .name = "Åge Ærø",
                                   .status = storedText(status), .faknr = "4711"});
    }
    QString head(qint64 id, const char* column)
    {
        // The column name is formatted into the SQL, so only fixed names from the tests are
        // passed.
        return db().scalar(QStringLiteral("SELECT %1 FROM mainordre WHERE ID = ?").arg(QLatin1String(column)), {id})
            .toString();
    }
};

// A stored status reads as the server compares it with the stored texts
// (`status IN ('3')`): blanks after it make no difference, anything before
// it makes another text.
TEST_F(StatusMove, StoredTextReadsAsTheServerComparesIt)
{
    const struct {
        const char* stored;
        std::optional<S> status;
        bool retiredQuoteSent;
    } cases[] = {
        {"3", S::Invoiced, false},
        {"3 ", S::Invoiced, false},
        {"3   ", S::Invoiced, false},
        {"8 ", S::CreditNoteNumbered, false},
        {"0", S::Order, false},
        {" 3", std::nullopt, false},
        {" 3 ", std::nullopt, false},
        {"03", std::nullopt, false},
        {" 03", std::nullopt, false},
        {"3\t", std::nullopt, false},
        {"+3", std::nullopt, false},
        {"", std::nullopt, false},
        {"7", std::nullopt, true},
        {"7 ", std::nullopt, true},
        {" 7", std::nullopt, false},
    };
    // n gives each inserted head its own ordrenr, 2001 upward.
    int n = 0;
    for (const auto& c : cases) {
        const QString stored = QString::fromLatin1(c.stored);
        SCOPED_TRACE(("\"" + stored + "\"").toStdString());
        EXPECT_EQ(orderStatusOf(stored), c.status);
        EXPECT_EQ(isRetiredQuoteSentText(stored), c.retiredQuoteSent);
        const qint64 id = addOrderHead(db(), {.ordrenr = QString::number(2000 + ++n), .custnr = "20456789",
                                              .name = "Åge Ærø", .status = stored});
        // The stored text must come back unchanged, trailing blanks included, so the IN checks
        // below test the server's reading and not a trimmed copy.
        ASSERT_EQ(head(id, "status"), stored);
        for (const S status : allOrderStatuses()) {
            // For each status the server itself evaluates status IN ('x'), which must match
            // exactly the status orderStatusOf gave: "3   " matches only '3', while " 3" and "03"
            // match none.
            const bool matched =
                db().scalar(QStringLiteral("SELECT status IN (%1) FROM mainordre WHERE ID = ?")
                                .arg(statusListSql({status})),
                            {id})
                    .toBool();
            EXPECT_EQ(matched, c.status == status) << storedText(status).toStdString();
        }
    }
}

TEST_F(StatusMove, EveryPairOnTheDatabase)
{
    // Each of the 64 pairs gets a fresh head numbered from 1001, so one move never sees another's
    // result.
    int n = 0;
    for (const S from : allOrderStatuses()) {
        for (const S to : allOrderStatuses()) {
            SCOPED_TRACE((storedText(from) + QStringLiteral(" -> ") + storedText(to)).toStdString());
            const qint64 id = addOrder(QString::number(1000 + ++n), from);
            const bool allowed = allowedMoves.count({from, to}) > 0;
            // The extra column ikpak goes with the move; a refused move leaves both status and
            // ikpak as they were, and ikpak of a new head reads as empty.
            EXPECT_EQ(moveOrderStatus(db(), id, to, {{QStringLiteral("ikpak"), 1}}), allowed);
            EXPECT_EQ(head(id, "status"), storedText(allowed ? to : from));
            // What goes with the status is written only with it.
            EXPECT_EQ(head(id, "ikpak"), allowed ? QStringLiteral("1") : QString());
        }
    }
    // An ID with no head reports false rather than success.
    EXPECT_FALSE(moveOrderStatus(db(), 999999, S::ConfirmationPrinted));
}

TEST_F(StatusMove, AnInvoiceWrittenOnAnotherConnectionIsNotMovedBack)
{
    const qint64 id = addOrder("1000", S::Order);
    // A second connection stands for another workstation, and its move to Invoiced happens before
    // this connection tries its own moves.
    const auto other = testDb_.connect();
    ASSERT_TRUE(moveOrderStatus(*other, id, S::Invoiced, {{QStringLiteral("faknr"), QStringLiteral("5000")}}));
    // This workstation saw an order: its confirmation mark and its mail mark
    // find an invoice, and change nothing.
    EXPECT_FALSE(moveOrderStatus(db(), id, S::ConfirmationPrinted));
    EXPECT_FALSE(moveOrderStatus(db(), id, S::ConfirmationMailed));
    // Invoiced to Invoiced is not an allowed move either, so the second faknr is not written and
    // the other workstation's 5000 stays.
    EXPECT_FALSE(moveOrderStatus(db(), id, S::Invoiced, {{QStringLiteral("faknr"), QStringLiteral("5001")}}));
    EXPECT_EQ(head(id, "status"), QStringLiteral("3"));
    EXPECT_EQ(head(id, "faknr"), QStringLiteral("5000"));
}

} // namespace
