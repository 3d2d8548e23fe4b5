/*
 * Checks how a TZ value is derived from a local-time file, and that settleLocalTimeZone sets TZ
 * only when it is unset. timeZoneSetting turns a link into the zoneinfo folder into a zone name,
 * and turns anything else into ':' plus the path. The last test changes the process environment
 * and restores TZ at its end.
 */
#include "shell/LocalTimeZone.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace vardolin;

namespace {

TEST(LocalTimeZone, LinkIntoZoneFolderNamesTheZone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString zone = QStringLiteral("/usr/share/zoneinfo/Europe/Copenhagen");
    // The test is skipped where the zone file is absent, because the link must point at a real
    // file.
    if (!QFile::exists(zone))
        GTEST_SKIP() << "no zone files on this machine";
    const QString link = dir.filePath(QStringLiteral("localtime"));
    ASSERT_TRUE(QFile::link(zone, link));
    EXPECT_EQ(timeZoneSetting(link), QByteArray("Europe/Copenhagen"));
}

TEST(LocalTimeZone, AnythingElseIsReadFromItsPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QStringLiteral("localtime"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(timeZoneSetting(copy), QByteArray(":") + copy.toLocal8Bit());
    // A link whose target does not exist is not taken as a zone name, even though the target lies
    // in the zoneinfo folder.
    const QString dangling = dir.filePath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/No/Such_Zone"), dangling));
    EXPECT_EQ(timeZoneSetting(dangling), QByteArray(":") + dangling.toLocal8Bit());
    EXPECT_EQ(timeZoneSetting(dir.filePath(QStringLiteral("missing"))),
              QByteArray(":") + dir.filePath(QStringLiteral("missing")).toLocal8Bit());
}

// Local times read from the database mean the same instants once TZ is set.
TEST(LocalTimeZone, SettlingKeepsLocalTimes)
{
    const QByteArray before = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    qunsetenv("TZ");
    // tzset makes the C library read TZ again, so the epoch seconds below are computed with TZ
    // unset.
    tzset();
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0));
    const QDateTime winter(QDate(2026, 1, 15), QTime(8, 30));
    const qint64 summerSecs = summer.toSecsSinceEpoch();
    const qint64 winterSecs = winter.toSecsSinceEpoch();

    settleLocalTimeZone();
    EXPECT_TRUE(qEnvironmentVariableIsSet("TZ"));
    // After settling, a summer and a winter wall-clock time must still map to the same instants,
    // which covers both offsets of the year.
    EXPECT_EQ(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).toSecsSinceEpoch(), summerSecs);
    EXPECT_EQ(QDateTime(QDate(2026, 1, 15), QTime(8, 30)).toSecsSinceEpoch(), winterSecs);

    // A TZ already set stays.
    qputenv("TZ", "UTC");
    settleLocalTimeZone();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC"));

    if (wasSet)
        qputenv("TZ", before);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace
