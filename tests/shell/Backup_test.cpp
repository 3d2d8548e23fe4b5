/*
 * Tests the backup: how a time becomes the file name, and backupDatabase run against a test
 * database. A full backup of awkward rows must load into an empty database with equal table
 * checksums. Progress is reported once per table and once at the end, and the file is unreadable
 * to group and others. Failing to connect, to create the file or to write on a full disk must give
 * a Danish text and leave no file behind.
 */
#include "shell/Backup.h"

#include "support/Fixtures.h"
#include "support/LocalPeers.h"
#include "support/MariaDb.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace vardolin;
using namespace vardolin::test;

namespace {

TEST(BackupName, PackedFileDateTime)
{
    struct Case {
        QDateTime when;
        quint32 packed;
    };
    // The time packs as the year since 1980 from bit 25, the month from bit 21, the day from 16,
    // the hour from 11, the minute from 5 and half the seconds in the low five bits. For example,
    // 2024-03-14 13:45:31 gives a year field of 44 and a seconds field of 15.
    const Case cases[] = {
        {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), 0x00210000u},
        {QDateTime(QDate(2024, 3, 14), QTime(13, 45, 31)), (44u << 25) | (3u << 21) | (14u << 16) | (13u << 11)
                                                               | (45u << 5) | 15u},
        // Seconds count in twos: 58 and 59 pack alike.
        {QDateTime(QDate(2107, 12, 31), QTime(23, 59, 59)), (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11)
                                                                | (59u << 5) | 29u},
        {QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)), (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11)
                                                                | (59u << 5) | 29u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(packedFileDateTime(c.when), c.packed) << c.when.toString().toStdString();
    // The backup file is named after that packed number written in decimal, in the data folder
    // under the given program folder.
    EXPECT_EQ(backupFilePath(QStringLiteral("/prog/"), QDateTime(QDate(2024, 3, 14), QTime(13, 45, 31))),
              QStringLiteral("/prog/data/%1.sql").arg((44u << 25) | (3u << 21) | (14u << 16) | (13u << 11) | (45u << 5) | 15u));
}

class BackupTest : public DatabaseTest {
protected:
    QStringList tables()
    {
        QStringList names;
        QSqlQuery q = db().exec(QStringLiteral("SHOW TABLES"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    static QString checksum(Database& on, const QString& table)
    {
        QSqlQuery q = on.exec(QStringLiteral("CHECKSUM TABLE `%1`").arg(table));
        // Column 1 of the CHECKSUM TABLE row is the checksum; with no row a fixed text is
        // returned, so the two sides can still be compared.
        return q.next() ? q.value(1).toString() : QStringLiteral("ingen");
    }
    QTemporaryDir folder;
};

TEST_F(BackupTest, TheFileLoadsIntoAnEmptyDatabaseWithTheSameRows)
{
    // Text that needs escaping, NULL, Danish letters.
    insertRow(db(), QStringLiteral("cust"), {{"custnr", "1"}, {"navn", "O'Brien \"Fest\" \\ ÆØÅ æøå"},
                                             {"adresse", QString("Linje 1\nLinje 2\r\tfane\x1a;--")}, {"co", QVariant()},
                                             {"info", QString::fromUtf8("emoji 🎉 og nul: ") + QChar(0) + "x"}});
    // A second customer with empty texts next to a NULL, so empty and NULL must stay apart in the
    // file.
    insertRow(db(), QStringLiteral("cust"), {{"custnr", ""}, {"navn", ""}, {"rt", QVariant()}});
    // Binary columns with every byte value, and empty.
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    insertRow(db(), QStringLiteral("kalender"), {{"Caption", "Bryllup"}, {"RecurrenceInfo", bytes},
                                                 {"ResourceID", QByteArray()}, {"TaskLinksField", QVariant()},
                                                 {"Start", QDateTime(QDate(2024, 6, 1), QTime(14, 30, 15))}});
    // A forecast row with all 365 days.
    QStringList sets;
    QVariantList values;
    for (int day = 1; day <= 365; ++day) {
        sets << QStringLiteral("a%1 = ?").arg(day);
        // Every third day a small fraction, the next a large negative number, the next a value
        // near the smallest double, so the checksums only match if the file keeps the numbers at
        // full precision.
        values << (day % 3 == 0 ? 1.0 / day : day % 3 == 1 ? -day * 1234.5678 : 1e-300 * day);
    }
    const qint64 item = insertRow(db(), QStringLiteral("forcast"), {{"vnr", "10-100"}});
    values << item;
    db().exec(QStringLiteral("UPDATE forcast SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
    // Enough order lines for several slices.
    db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnr, vnavn, antal) "
                             "SELECT CONCAT('O', seq), '10-100', 'Tallerken', seq FROM seq_1_to_25000"));
    // The C++ literal doubles the backslash once for C++ and once for SQL, so one backslash is
    // stored; with the date in setup, this covers escaping and date values too.
    db().exec(QStringLiteral("UPDATE setup SET afhent = 'Hent\\\\her', forcast = '2024-01-01 00:00:00'"));

    const QString path = folder.path() + QStringLiteral("/data/backup.sql");
    QDir().mkpath(folder.path() + QStringLiteral("/data"));
    QStringList progress;
    const BackupResult result = backupDatabase(testDb_.config(), path, [&](int done, int total, const QString& table) {
        progress << QStringLiteral("%1/%2 %3").arg(done).arg(total).arg(table);
    });
    ASSERT_TRUE(result.ok) << result.errorText.toStdString();
    const QStringList names = tables();
    EXPECT_EQ(result.tables, names.size());
    // One report per table, then a last one with done equal to total and no table name.
    EXPECT_EQ(progress.size(), names.size() + 1);
    EXPECT_EQ(progress.back(), QStringLiteral("%1/%1 ").arg(names.size()));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                 | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Only the finished file stays in the folder; no working file is left over.
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/data")).entryList(QDir::Files), QStringList({"backup.sql"}));

    TestDatabase scratch(TestDatabase::Schema::Empty);
    ASSERT_NO_THROW(scratch.loadSqlFile(path));
    for (const QString& table : names)
        EXPECT_EQ(checksum(scratch.db(), table), checksum(db(), table)) << table.toStdString();
    EXPECT_EQ(scratch.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ordre")).toInt(), 25000);
    // All 256 byte values come back unchanged in the loaded copy.
    EXPECT_EQ(scratch.db().scalar(QStringLiteral("SELECT RecurrenceInfo FROM kalender")).toByteArray(), bytes);
}

TEST_F(BackupTest, AFailureIsReportedAndLeavesNoFile)
{
    DbConfig unreachable = testDb_.config();
    // A free port where nothing listens, with a short connect timeout so the failure comes
    // quickly.
    unreachable.port = freeTcpPort();
    unreachable.connectTimeoutSeconds = 2;
    const QString path = folder.path() + QStringLiteral("/backup.sql");
    const BackupResult result = backupDatabase(unreachable, path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.startsWith(QStringLiteral("Backup mislykkedes: "))) << result.errorText.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

    // A folder that cannot be written: told, nothing left.
    const BackupResult noFolder = backupDatabase(testDb_.config(), folder.path() + QStringLiteral("/mangler/b.sql"));
    // The folder mangler is never created, so the file's folder is missing and the backup is
    // expected to fail.
    EXPECT_FALSE(noFolder.ok);
    EXPECT_TRUE(noFolder.errorText.contains(QStringLiteral("kan ikke oprettes")));
}

TEST_F(BackupTest, ASecondBackupOfTheSameSecondReplacesTheFirst)
{
    const QString path = folder.path() + QStringLiteral("/same.sql");
    ASSERT_TRUE(backupDatabase(testDb_.config(), path).ok);
    // The second backup goes to the same path after a change, so the file must hold the new value,
    // not the first one.
    db().exec(QStringLiteral("UPDATE setup SET navn = 'Anden gang'"));
    ASSERT_TRUE(backupDatabase(testDb_.config(), path).ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Anden gang"));
}

} // namespace

namespace {

// A folder on a file system of its own with room for a few kilobytes,
// mounted for the test; nothing when this machine does not let the test
// mount one (it needs to run as root).
class SmallDisk {
public:
    SmallDisk()
    {
        if (!folder_.isValid())
            return;
        // A 64 KB tmpfs mounted on the temporary folder. When the mount command fails, mounted_
        // stays false and the test that needs the disk is skipped.
        mounted_ = QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("size=64k"), QStringLiteral("tmpfs"), folder_.path()})
            == 0;
    }
    // Unmounts only what this object mounted; the temporary folder itself is then removed by its
    // own destructor.
    ~SmallDisk()
    {
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {folder_.path()});
    }
    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

TEST_F(BackupTest, AFullDiskIsReportedInDanishAndLeavesNoFile)
{
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // 2000 rows of 200 characters each, far more than 64 KB, so writing the backup runs out of
    // room.
    for (int i = 0; i < 2000; ++i)
        db().exec(QStringLiteral("INSERT INTO ordre (ordrenr, vnavn) VALUES (?, REPEAT('x', 200))"), {i});

    const BackupResult result = backupDatabase(testDb_.config(), disk.path() + QStringLiteral("/backup.sql"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("Der er ikke plads til mere på disken")))
        << result.errorText.toStdString();
    // The text must name the lack of space in Danish, not fall back to a generic system error
    // text.
    EXPECT_FALSE(result.errorText.contains(QStringLiteral("Unknown error"))) << result.errorText.toStdString();
    EXPECT_TRUE(QDir(disk.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
