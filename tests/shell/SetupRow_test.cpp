/*
 * Tests access to the single-row setup table. SetupRow::read takes a snapshot of the row, and its
 * accessors find a column by name in any case, falling back to a default for NULL, missing or
 * non-numeric values. setSetupValue and setSetupValues write only the named columns, and each name
 * must pass isPlainIdentifier before any SQL is built. Server rejections and a missing row both
 * surface as DbError. Each test runs on the DatabaseTest fixture's database.
 */
#include "shell/NumberSeries.h"
#include "shell/SetupRow.h"

#include "support/TestDatabase.h"

#include <stdexcept>

using namespace vardolin;
using namespace vardolin::test;

namespace {

using SetupRowTest = DatabaseTest;

TEST_F(SetupRowTest, ReadsTheRowByColumnNameInAnyCase)
{
    // The name is bound as a parameter, so the non-ASCII letters and the ampersand reach the
    // column unaltered; fra_postnr is set to NULL for the NULL checks below.
    db().exec(QStringLiteral("UPDATE setup SET navn = ?, ordrenr = 4711, nywebshop = '1', fra_postnr = NULL, "
                             "forcast = '2026-03-01 00:00:00'"),
              {QStringLiteral("Ærø Telt & Fest")});
    const SetupRow row = SetupRow::read(db());

    EXPECT_EQ(row.text(QStringLiteral("navn")), QStringLiteral("Ærø Telt & Fest"));
    EXPECT_EQ(row.text(QStringLiteral("NAVN")), QStringLiteral("Ærø Telt & Fest"));
    // The mixed-case "OrdreNr" still finds ordrenr, so case-free matching applies to integer() as
    // well as text().
    EXPECT_EQ(row.integer(QStringLiteral("OrdreNr")), 4711);
    EXPECT_EQ(row.text(QStringLiteral("nywebshop")), QStringLiteral("1"));
    // A text column holding "1" converts to integer 1, so integer() parses text rather than
    // requiring a numeric column.
    EXPECT_EQ(row.integer(QStringLiteral("nywebshop")), 1);
    EXPECT_EQ(row.dateTime(QStringLiteral("forcast")), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));

    // NULL and missing columns.
    EXPECT_TRUE(row.has(QStringLiteral("fra_postnr")));
    EXPECT_TRUE(row.value(QStringLiteral("fra_postnr")).isNull());
    EXPECT_EQ(row.text(QStringLiteral("fra_postnr")), QString());
    // A NULL column gives the supplied default, -1 here, not zero.
    EXPECT_EQ(row.integer(QStringLiteral("fra_postnr"), -1), -1);
    EXPECT_FALSE(row.has(QStringLiteral("findes_ikke")));
    EXPECT_FALSE(row.value(QStringLiteral("findes_ikke")).isValid());
    // navn holds a name that does not parse as a number, so integer() returns the default 7.
    EXPECT_EQ(row.integer(QStringLiteral("navn"), 7), 7);
}

TEST_F(SetupRowTest, WritingOneColumnLeavesWhatOthersChangedMeanwhile)
{
    // The snapshot is read before the order number advances, so it keeps the old ordrenr.
    const SetupRow stale = SetupRow::read(db());
    const qint64 ordersBefore = stale.integer(QStringLiteral("ordrenr"));

    // Another workstation takes an order number after the snapshot was read.
    auto other = testDb_.connect();
    // A second connection advances ordrenr in the database while the snapshot above stays
    // unchanged.
    const qint64 taken = takeNumber(*other, SetupSeries::OrderNumber);

    // Only navn is written. Writing back the whole snapshot would return ordrenr to ordersBefore
    // and fail the check below.
    setSetupValue(db(), QStringLiteral("navn"), QStringLiteral("Nyt navn"));

    const SetupRow now = SetupRow::read(db());
    EXPECT_EQ(now.text(QStringLiteral("navn")), QStringLiteral("Nyt navn"));
    EXPECT_EQ(now.integer(QStringLiteral("ordrenr")), taken);
    // The number taken is exactly one above what the snapshot read.
    EXPECT_EQ(taken, ordersBefore + 1);
}

TEST_F(SetupRowTest, SeveralColumnsInOneStatement)
{
    setSetupValues(db(), {{QStringLiteral("fra_postnr"), QStringLiteral("4000")},
                          {QStringLiteral("til_postnr"), QStringLiteral("4999")},
                          {QStringLiteral("returdage"), textOrNull(QString())}});
    const SetupRow row = SetupRow::read(db());
    EXPECT_EQ(row.text(QStringLiteral("fra_postnr")), QStringLiteral("4000"));
    EXPECT_EQ(row.text(QStringLiteral("til_postnr")), QStringLiteral("4999"));
    EXPECT_TRUE(row.value(QStringLiteral("returdage")).isNull());

    // Writing the same values again is no error.
    EXPECT_NO_THROW(setSetupValue(db(), QStringLiteral("fra_postnr"), QStringLiteral("4000")));
}

TEST_F(SetupRowTest, OnlyPlainIdentifiersAreAcceptedAsColumnNames)
{
    // The rejected names are an empty name, an injected assignment, a backtick, a semicolon, a
    // non-ASCII letter, a space and 65 letters; the accepted ones below show that letters, digits
    // and underscore pass.
    for (const QString& bad : {QString(), QStringLiteral("navn = 'x', ordrenr"), QStringLiteral("navn`"),
                               QStringLiteral("navn;"), QStringLiteral("nåvn"), QStringLiteral("a b"),
                               QString(65, QLatin1Char('a'))}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(isPlainIdentifier(bad));
        // The bad name throws std::invalid_argument, unlike the DbError the server gives for
        // unknown columns.
        EXPECT_THROW(setSetupValue(db(), bad, QStringLiteral("x")), std::invalid_argument);
    }
    for (const QString& good : {QStringLiteral("navn"), QStringLiteral("email_fak_em"), QStringLiteral("A1")})
        EXPECT_TRUE(isPlainIdentifier(good));
    // navn is still empty afterwards, so no rejected name, the injected assignment included, wrote
    // anything.
    EXPECT_EQ(SetupRow::read(db()).text(QStringLiteral("navn")), QString());
}

TEST_F(SetupRowTest, ServerErrorsAndAMissingRowAreDbErrors)
{
    // A well-formed but unknown column passes the identifier check; the server then rejects it,
    // giving DbError.
    EXPECT_THROW(setSetupValue(db(), QStringLiteral("findes_ikke"), 1), DbError);
    // Strict mode: too long for varchar(3).
    EXPECT_THROW(setSetupValue(db(), QStringLiteral("nywebshop"), QStringLiteral("1234")), DbError);

    // With the only row deleted, reading and writing both throw DbError rather than returning an
    // empty row or updating nothing.
    db().exec(QStringLiteral("DELETE FROM setup"));
    EXPECT_THROW(SetupRow::read(db()), DbError);
    EXPECT_THROW(setSetupValue(db(), QStringLiteral("navn"), QStringLiteral("x")), DbError);
}

} // namespace
